/*
 * Defines the engine's global variables and brings them to their start values. Start-up and
 * ResetFormulaState share InitFormulaUnit, which fills the token table but leaves the error flag
 * and the family constants alone.
 */
#include "formula/state.h"

#include "formula/formula.h"

namespace vdx::formula {

bool MathError = false;
std::array<Text10, kLastToken + 1> TokenTable;
std::uint8_t TokenCount = kBuiltinTokens;
std::array<std::unique_ptr<Formula>, kLastToken + 1> UserFormulas;
Real6 FamilyK;
Real6 FamilyL;
Real6 FamilyM;
bool UsesFamilyConstants = false;

namespace {

// The index is the token number, so this order and that of kBuiltins in maths.cpp must change
// together.
constexpr std::array<const char*, kBuiltinTokens + 1> kBuiltinNames = {
    "",        "X",       "E",       "PI",      "K",       "L",       "M",
    "ABS(",    "!(",      "SQRT(",   "SQR(",    "LOG(",    "LN(",     "SIN(",
    "ARCSIN(", "SINH(",   "ARSINH(", "COS(",    "ARCCOS(", "COSH(",   "ARCOSH(",
    "TAN(",    "ARCTAN(", "TANH(",   "ARTANH(", "COT(",    "ARCCOT(", "COTH(",
    "ARCOTH(", "SEK(",    "COSEK(",  "SIG(",    "("};

}  // namespace

// Also runs during static initialisation through kTableReady, so the variables it touches must
// stay defined above that constant.
void InitFormulaUnit() {
  for (auto& f : UserFormulas) f.reset();
  for (int i = 0; i <= kLastToken; ++i) TokenTable[i] = i <= kBuiltinTokens ? kBuiltinNames[i] : "";
  TokenCount = kBuiltinTokens;
}

void FreeFormulaUnit() {
  for (auto& f : UserFormulas) f.reset();
}

void ResetFormulaState() {
  InitFormulaUnit();
  MathError = false;
  UsesFamilyConstants = false;
  FamilyK = FamilyL = FamilyM = Real6();
}

namespace {
// The table must hold its names before any formula is compiled, also without an explicit
// start-up call (tests, the batch tool).
const bool kTableReady = (InitFormulaUnit(), true);
}  // namespace

}  // namespace vdx::formula

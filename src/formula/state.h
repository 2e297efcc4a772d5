#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "formula/real6.h"
#include "formula/text.h"

namespace vdx::formula {

class Formula;

// The formula engine's global state, one instance of each, kept here together.
inline constexpr int kBuiltinTokens = 32;
inline constexpr int kFirstUserToken = 33;
inline constexpr int kLastToken = 79;

// Set by any syntax, domain or range error; cleared only by callers (and by x^0).
extern bool MathError;
// Entries 1..79 (index 0 unused); 1..32 are the built-in names.
extern std::array<Text10, kLastToken + 1> TokenTable;
extern std::uint8_t TokenCount;
// Compiled user-defined functions for codes 33..79; empty where a definition failed.
extern std::array<std::unique_ptr<Formula>, kLastToken + 1> UserFormulas;
extern Real6 FamilyK;
extern Real6 FamilyL;
extern Real6 FamilyM;
extern bool UsesFamilyConstants;

// Start-up: empties the user-function table and restores the built-in names.
void InitFormulaUnit();
// Shutdown: disposes every user-defined function.
void FreeFormulaUnit();
// Everything back to the start-up state, flags and family constants included.
void ResetFormulaState();

}  // namespace vdx::formula

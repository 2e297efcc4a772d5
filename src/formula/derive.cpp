#include <string>

#include "formula/formula.h"
#include "formula/maths.h"
#include "formula/state.h"
#include "formula/syntax.h"

namespace vdx::formula {
namespace {

std::string WithoutLeadingProductOperator(std::string t) {
  if (!t.empty() && syntax::IsProductOperator(t[0])) t.erase(0, 1);
  return t;
}

std::string ZeroIfEmpty(std::string t) {
  return t.empty() ? "0" : t;
}

// op followed by a piece of a rule. A "-" may stand behind an operator only before a
// number, so a piece that begins with "-" goes in parentheses, unless it means the same
// without them: a plain number, or behind "*" a signed number that "*" or "/" follows
// (the product runs left to right either way).
std::string Behind(char op, const std::string& piece) {
  if (piece.empty() || piece[0] != '-') return op + piece;
  const std::size_t end = piece.find_first_of("+-*/^()", 1);
  Real6 ignored;
  const bool signed_number = ReadNumber(std::string_view(piece).substr(0, end), ignored);
  const bool bare = signed_number && (end == std::string::npos ||
                                      (op == '*' && (piece[end] == '*' || piece[end] == '/')));
  return bare ? op + piece : op + ("(" + piece + ")");
}

bool ContainsX(std::string_view t) {
  return t.find('X') != std::string_view::npos;
}

// The chain-rule factor of functions 7..30, with u written where "@" stands.
const char* RuleText(int token) {
  switch (token) {
    case 7:
      return "*SIG(@)";
    case 8:
      return "*!(@)";
    case 9:
      return "/(SQRT(@)*2)";
    case 10:
      return "*2*(@)";
    case 11:
      return "*1/(@*2.3025851)";
    case 12:
      return "*1/(@)";
    case 13:
      return "*COS(@)";
    case 14:
      return "*1/SQRT(1-SQR(@))";
    case 15:
      return "*COSH(@)";
    case 16:
      return "*1/SQRT(SQR(@)+1)";
    case 17:
      return "*(-SIN(@))";
    case 18:
      return "*(-1)/SQRT(1-SQR(@))";
    case 19:
      return "*SINH(@)";
    case 20:
      return "*1/SQRT(SQR(@)-1)";
    case 21:
      return "*1/(COS(@)^2)";
    case 22:
      return "*1/(1+SQR(@))";
    case 23:
      return "*1/SQR(COSH(@))";
    case 24:
      return "*1/(1-SQR(@))";
    case 25:
      return "*(-1)/SQR(SIN(@))";
    case 26:
      return "*(-1)/(1+SQR(@))";
    case 27:
      return "*(-1)/SQR(SINH(@))";
    case 28:
      return "*1/(1-SQR(@))";
    case 29:
      return "*(SIN(@)/SQR(COS(@)))";
    case 30:
      return "*(-COS(@)/SQR(SIN(@)))";
    default:
      return "";
  }
}

// Whether t joins terms by "+" or "-" outside parentheses (a leading sign and a sign
// right after an operator belong to an operand).
bool HoldsSum(std::string_view t) {
  int depth = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '(') ++depth;
    if (t[i] == ')') --depth;
    if (depth == 0 && i > 0 && syntax::IsSign(t[i]) && !syntax::IsOperator(t[i - 1])) return true;
  }
  return false;
}

std::string ExpandRule(const char* rule, const std::string& u) {
  std::string out;
  for (const char* p = rule; *p; ++p)
    out += *p == '@' ? std::string_view(u) : std::string_view(p, 1);
  return out;
}

std::string DerivedText(const Formula& n);

// The derivative of n's own operand, u the text of its argument; whole, as every piece of
// a derivative is until Derive judges the normalised text.
std::string OuterText(const Formula& n, const std::string& u) {
  const std::string du = n.Arg ? "(" + DerivedText(*n.Arg) + ")" : "0";
  if (n.Token == 1) return "1";
  if (n.Token <= 6) return n.Arg ? du : "0";
  if (n.Token >= 31) return du;
  // Only the LOG rule multiplies u itself; everywhere else u stands inside parentheses.
  const bool needs_group = n.Token == 11 && HoldsSum(u);
  return du + ExpandRule(RuleText(n.Token), needs_group ? "(" + u + ")" : u);
}

// Normalising is what costs, and a long chain of products or quotients makes pieces of
// many thousand characters: a piece four times as long as a text may be would not come
// back below 255 characters and is left as it is (so are the pieces that hold it).
constexpr std::size_t kLongestNormalised = 4 * Text255::kMax;

std::string Finished(const std::string& text) {
  return text.size() > kLongestNormalised ? text : NormalizeWhole(text);
}

// The derivative of the chain from n on, normalised, whole.
std::string DerivedText(const Formula& n) {
  const std::string res = n.Op == '+' || n.Op == '-' ? std::string(1, n.Op) : std::string();
  const std::string u =
      WithoutLeadingProductOperator((n.Arg ? n.Arg->ToText() : NumToText(n.NumberValue)).str());
  std::string own;
  if (n.Token > 6) {
    own = TokenTable[n.Token].str() + u + ")";
  } else if (n.Token >= 1) {
    own = TokenTable[n.Token].str();
  } else {
    own = u;
  }
  const std::string d = OuterText(n, u);
  const Formula* next = n.NextNode.get();
  if (!next) return Finished(res + d);
  if (syntax::IsSign(next->Op)) {
    std::string dn = DerivedText(*next);
    if (dn == "0") dn = "";
    if (!dn.empty() && !syntax::IsOperator(dn[0])) dn.insert(0, 1, '+');
    return Finished(res + d + dn);
  }
  const std::string v = ZeroIfEmpty(WithoutLeadingProductOperator(next->ToText().str()));
  const std::string dv = DerivedText(*next);
  const std::string o = ZeroIfEmpty(own);
  const std::string dd = ZeroIfEmpty(d);
  std::string rule;
  switch (next->Op) {
    case '*':
      rule = "(" + v + Behind('*', dd) + "+" + o + Behind('*', dv) + ")";
      break;
    case '/':
      rule = "(" + v + Behind('*', dd) + "-" + o + Behind('*', dv) + ")/SQR(" + v + ")";
      break;
    default:
      if (!ContainsX(v)) {
        rule = dd + Behind('*', v) + Behind('*', o) + "^(" + v + "-1)";
      } else if (n.Token == 0 && !n.Arg && n.NumberValue != Real6()) {
        rule = NumToText(SafeLn(n.NumberValue)).str() + Behind('*', dv) + Behind('*', o) +
               Behind('^', v);
      } else if (n.Token == 2) {
        rule = dv + "*E" + Behind('^', v);
      } else {
        rule = o + Behind('^', v) + "*(LN(" + o + ")" + Behind('*', dv) + "+" + dd +
               Behind('*', v) + Behind('/', o) + ")";
      }
  }
  return Finished(res + rule);
}

}  // namespace

Text255 Formula::OuterDerivative(const Text255& u) const {
  return OuterText(*this, u.str());
}

// A derivative whose normalised text is longer than 255 characters is refused. Cut, it
// might still compile (behind an operator the rest is ignored) to another function: the
// length is the error.
Text255 Formula::Derive() const {
  const std::string text = DerivedText(*this);
  if (text.size() > Text255::kMax) MathError = true;
  return text;
}

}  // namespace vdx::formula

#include <string>

#include "formula/formula.h"
#include "formula/maths.h"
#include "formula/state.h"
#include "formula/syntax.h"

namespace vdx::formula {
namespace {

Text255 WithoutLeadingProductOperator(Text255 t) {
  if (!t.empty() && syntax::IsProductOperator(t[0])) return t.view().substr(1);
  return t;
}

Text255 ZeroIfEmpty(Text255 t) {
  return t.empty() ? Text255("0") : t;
}

// A piece pasted behind "*", "/" or "^": a "-" may stand there only before a plain
// number, so any other piece that begins with one goes in parentheses.
std::string Factor(const std::string& piece) {
  Real6 ignored;
  const bool needs_group = !piece.empty() && piece[0] == '-' && !ReadNumber(piece, ignored);
  return needs_group ? "(" + piece + ")" : piece;
}

bool ContainsX(const Text255& t) {
  return t.view().find('X') != std::string_view::npos;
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

Text255 ExpandRule(const char* rule, const Text255& u) {
  Text255 out;
  for (const char* p = rule; *p; ++p) out += *p == '@' ? u.view() : std::string_view(p, 1);
  return out;
}

// The derivative as Derive returns it. A text that reached 255 characters has been cut,
// and a cut text may still compile (behind an operator the rest is ignored) to another
// function: the cut is the error.
Text255 Finished(const Text255& text) {
  if (text.size() >= Text255::kMax) MathError = true;
  return Normalize(text.view());
}

}  // namespace

Text255 Formula::OuterDerivative(const Text255& u) const {
  const Text255 du = Arg ? Text255("(") + Arg->Derive().view() + ")" : Text255("0");
  if (Token == 1) return "1";
  if (Token <= 6) return Arg ? du : Text255("0");
  if (Token >= 31) return du;
  // Only the LOG rule multiplies u itself; everywhere else u stands inside parentheses.
  const bool needs_group = Token == 11 && HoldsSum(u.view());
  return du + ExpandRule(RuleText(Token), needs_group ? Text255("(") + u.view() + ")" : u).view();
}

Text255 Formula::Derive() const {
  Text255 res = Op == '+' || Op == '-' ? Text255(std::string_view(&Op, 1)) : Text255();
  const Text255 u = WithoutLeadingProductOperator(Arg ? Arg->ToText() : NumToText(NumberValue));
  Text255 own;
  if (Token > 6) {
    own = TokenTable[Token].str() + u.str() + ")";
  } else if (Token >= 1) {
    own = TokenTable[Token].view();
  } else {
    own = u;
  }
  const Text255 d = OuterDerivative(u);
  if (!NextNode) return Finished(res + d.view());
  if (syntax::IsSign(NextNode->Op)) {
    Text255 dn = NextNode->Derive();
    if (dn == "0") dn = "";
    if (!dn.empty() && !syntax::IsOperator(dn[0])) dn = Text255("+") + dn.view();
    return Finished(res + d.view() + dn.view());
  }
  const std::string v = ZeroIfEmpty(WithoutLeadingProductOperator(NextNode->ToText())).str();
  const std::string dv = NextNode->Derive().str();
  const std::string o = ZeroIfEmpty(own).str();
  const std::string dd = ZeroIfEmpty(d).str();
  std::string rule;
  switch (NextNode->Op) {
    case '*':
      rule = "(" + v + "*" + Factor(dd) + "+" + o + "*" + Factor(dv) + ")";
      break;
    case '/':
      rule = "(" + v + "*" + Factor(dd) + "-" + o + "*" + Factor(dv) + ")/SQR(" + v + ")";
      break;
    default:
      if (!ContainsX(v)) {
        rule = dd + "*" + Factor(v) + "*" + Factor(o) + "^(" + v + "-1)";
      } else if (Token == 0 && !Arg && NumberValue != Real6()) {
        rule = NumToText(SafeLn(NumberValue)).str() + "*" + Factor(dv) + "*" + Factor(o) + "^" +
               Factor(v);
      } else if (Token == 2) {
        rule = dv + "*E^" + Factor(v);
      } else {
        rule = o + "^" + Factor(v) + "*(LN(" + o + ")*" + Factor(dv) + "+" + dd + "*" + Factor(v) +
               "/" + Factor(o) + ")";
      }
  }
  return Finished(res + rule);
}

}  // namespace vdx::formula

#include <algorithm>
#include <bitset>
#include <string>

#include "formula/formula.h"
#include "formula/state.h"
#include "formula/syntax.h"

namespace vdx::formula {

using syntax::IsOperator;
using syntax::IsProductOperator;
using syntax::IsSign;

namespace {

// The result is not null even for a bad text; failure shows only in MathError.
std::unique_ptr<Formula> Compiled(std::string_view s) {
  auto node = std::make_unique<Formula>();
  node->CompileText(s);
  return node;
}

// Index of the next "*" or "/" outside groups at or after from, or s.size().
std::size_t NextFactorBreak(std::string_view s, std::size_t from) {
  for (std::size_t k = from; k < s.size(); ++k) {
    if (s[k] == '(') {
      const std::size_t close = syntax::CloseOf(s, k);
      // An unclosed group counts as having no break after it.
      if (close == std::string::npos) return s.size();
      k = close;
    } else if (s[k] == '*' || s[k] == '/') {
      return k;
    }
  }
  return s.size();
}

// Index of the last "*" or "/" outside groups in s[from, end), npos if there is none.
std::size_t LastFactorBreak(std::string_view s, std::size_t from) {
  std::size_t last = std::string::npos;
  for (std::size_t k = NextFactorBreak(s, from); k < s.size(); k = NextFactorBreak(s, k + 1))
    last = k;
  return last;
}

// Whether f calls the user function code, directly or through the user functions it calls;
// seen marks the functions already looked into, so that the walk ends whatever the table.
bool Calls(const Formula& f, int code, std::bitset<kLastToken + 1>& seen) {
  for (const Formula* n = &f; n; n = n->NextNode.get()) {
    if (n->Arg && Calls(*n->Arg, code, seen)) return true;
    const int token = n->Token;
    if (token < kFirstUserToken || token > kLastToken) continue;
    if (token == code) return true;
    if (seen[token]) continue;
    seen[token] = true;
    if (UserFormulas[token] && Calls(*UserFormulas[token], code, seen)) return true;
  }
  return false;
}

// Code 0 means not found, so the search starts at 1; the lowest code wins if a name stands twice.
int LookUpToken(std::string_view name) {
  for (int code = 1; code <= TokenCount; ++code)
    if (TokenTable[code] == name) return code;
  return 0;
}

}  // namespace

// The second node's link is taken over before the first node is deleted, so each deletion finds an
// empty link. Arg is still freed by recursion, as deep as the groups nest.
Formula::~Formula() {
  // Unlink the chain iteratively so that a long chain cannot exhaust the stack.
  while (NextNode) NextNode = std::move(NextNode->NextNode);
}

std::size_t Formula::NodeCount() const {
  std::size_t count = 0;
  for (const Formula* n = this; n; n = n->NextNode.get())
    count += 1 + (n->Arg ? n->Arg->NodeCount() : 0);
  return count;
}

void Formula::CompileText(std::string_view text) {
  std::string s(text);
  std::size_t start = 0;
  if (!s.empty() && IsOperator(s[0])) {
    Op = s[0];
    start = 1;
  }
  const std::size_t n = s.size();
  const bool signed_start = n > 0 && IsSign(s[0]);
  bool product = false;
  bool split = false;
  // A signed product is pushed down whole, so that the sign applies to all of it.
  const auto wraps_signed_product = [&](std::size_t i) {
    // For "-X*2" the last character triggers this: Op stays "-" and Arg becomes the whole of
    // "X*2".
    if (i + 1 != n || !signed_start || !product) return false;
    Arg = Compiled(std::string_view(s).substr(start));
    return true;
  };
  for (std::size_t i = start; i < n && !MathError && !split; ++i) {
    if (wraps_signed_product(i)) {
      split = true;
      break;
    }
    const char c = s[i];
    if (c == '(') {
      const std::size_t close = syntax::CloseOf(s, i);
      if (close == std::string::npos) break;
      i = close;
      // The closing parenthesis may be the last character, and the loop's own test would then
      // never see it.
      split = wraps_signed_product(i);
    } else if (IsProductOperator(c)) {
      product = true;
    } else if (IsSign(c) && !IsOperator(s[i - 1])) {
      // Only a sign that joins terms gets here; the one in "2*-3" follows an operator and stays
      // with its operand.
      const std::string_view operand = std::string_view(s).substr(start, i - start);
      if (product) {
        Arg = Compiled(operand);
      } else {
        ParseOperand(operand);
      }
      // The rest keeps its sign as its Op. Since each node negates its own value and signs join by
      // adding, 9-4-3 gives 9+(-4+(-3)) = 2 without regrouping.
      if (i + 1 != n) NextNode = Compiled(std::string_view(s).substr(i));
      split = true;
    }
  }
  if (!split && !MathError) {
    if (product) {
      CompileProduct(s, start);
    } else {
      ParseOperand(std::string_view(s).substr(start));
    }
  }
  // Nested nodes copy the flags as they finish, so only the outermost node, which finishes last,
  // covers the whole text.
  CompileError = MathError;
  UsesFamily = UsesFamilyConstants;
}

// Takes s by reference because RunExponent may rewrite it; start is 1 when a leading operator was
// already taken as Op, else 0.
void Formula::CompileProduct(std::string& s, std::size_t start) {
  for (std::size_t i = start; i < s.size();) {
    const char c = s[i];
    if (c == '*') {
      ParseOperand(std::string_view(s).substr(start, i - start));
      if (i + 1 < s.size()) NextNode = Compiled(std::string_view(s).substr(i));
      return;
    }
    if (c == '/') {
      const std::size_t j = NextFactorBreak(s, i + 1);
      if (start > 0 || j < s.size()) return SplitProduct(s, start, j);
      return OperandThenRest(s, start, i);
    }
    if (c == '^') {
      const std::size_t j = RunExponent(s, i);
      // The power must be grouped before a further factor: in 2^2*3 the rest "^2*3" would
      // otherwise make the exponent 6 and give 64, not 12.
      if (j < s.size() && (s[j] == '*' || s[j] == '/')) return SplitProduct(s, start, j);
      return OperandThenRest(s, start, i);
    }
    if (c == '(') {
      const std::size_t close = syntax::CloseOf(s, i);
      if (close == std::string::npos) return;
      i = close + 1;
      // The branches above must see these operators, since they decide how far the group reaches.
      if (i < s.size() && (s[i] == '/' || s[i] == '^')) continue;
      // Nothing but an operator may follow a group: (X)X is no product.
      if (i < s.size() && !IsOperator(s[i])) {
        MathError = true;
        return;
      }
      return OperandThenRest(s, start, i);
    }
    ++i;
  }
  ParseOperand(std::string_view(s).substr(start));
}

void Formula::OperandThenRest(const std::string& s, std::size_t start, std::size_t i) {
  ParseOperand(std::string_view(s).substr(start, i - start));
  if (i + 1 < s.size()) NextNode = Compiled(std::string_view(s).substr(i));
}

void Formula::SplitProduct(const std::string& s, std::size_t start, std::size_t j) {
  // "*" and "/" apply left to right: a rest "/a*b" must not become a chain of its own,
  // so everything before the last factor goes into the group.
  if (j < s.size() && s[j] == '/' && NextFactorBreak(s, j + 1) < s.size())
    j = LastFactorBreak(s, j + 1);
  // In 8/4/2*3 the split moves to the "*", giving (8/4/2)*3 = 3; splitting at the second "/" would
  // divide 2 by 2*3.
  Arg = Compiled(std::string_view(s).substr(start, j - start));
  if (j + 1 < s.size()) NextNode = Compiled(std::string_view(s).substr(j));
}

// Finds where the exponent after the "^" at i ends, turning chained powers into a product on the
// way: "2^X^3" becomes "2^(X*3)". The index returned refers to the changed s.
std::size_t Formula::RunExponent(std::string& s, std::size_t i) {
  std::size_t j = i + 1;
  while (j < s.size() && s[j] != '*' && s[j] != '/') {
    if (s[j] == '(') {
      const std::size_t close = syntax::CloseOf(s, j);
      if (close == std::string::npos) return s.size();
      j = close + 1;
      continue;
    }
    if (s[j] == '^') {
      // A^B^C is A^(B*C).
      if (s[i + 1] != '(') {
        syntax::InsertCut(s, i + 1, "(");
        ++j;
      }
      if (j < s.size()) s[j] = '*';
    }
    ++j;
  }
  j = std::min(j, s.size());
  const bool grouped = i + 1 < s.size() && s[i + 1] == '(';
  const bool closed = (j < s.size() && s[j] == ')') || s[j - 1] == ')';
  if (grouped && !closed) {
    syntax::InsertCut(s, j, ")");
    ++j;
  }
  return j;
}

// Fills this node from one operand: a number, a constant, or a function or group whose inside
// becomes Arg. A function's name includes its opening parenthesis, so "SIN(" is looked up.
void Formula::ParseOperand(std::string_view s) {
  std::string name;
  if (!s.empty() && ((s[0] >= 'A' && s[0] <= 'Z') || s[0] == '!')) {
    const std::size_t end = s.find_first_of("(+-.");
    name = s.substr(0, end);
    if (end != std::string_view::npos && s[end] == '(') name += '(';
  } else if (!s.empty() && s[0] == '(') {
    name = "(";
  }
  if (name.empty()) {
    if (!ReadNumber(s, NumberValue)) MathError = true;
    return;
  }
  const int code = LookUpToken(name);
  if (code == 0) {
    MathError = true;
    return;
  }
  Token = static_cast<std::uint8_t>(code);
  if (code >= 4 && code <= 6) UsesFamilyConstants = true;
  if (code <= 6) {
    // A constant's name followed by anything (X.5) is no operand.
    if (name.size() != s.size()) MathError = true;
    return;
  }
  const std::size_t close = MatchParen(s.substr(name.size()));
  if (close == 0) return;
  // The position is counted from 1 after the name: for "SIN(X)" the remainder is "X)", close is 2
  // and Arg gets "X". Text beyond the parenthesis is an error.
  Arg = Compiled(s.substr(name.size(), close - 1));
  if (name.size() + close < s.size()) MathError = true;
}

// Groups made by splitting have no token and are written without parentheses; they hold products,
// which compiling groups again.
Text255 Formula::ToText() const {
  Text255 t;
  for (const Formula* n = this; n; n = n->NextNode.get()) {
    t += std::string_view(&n->Op, 1);
    if (n->Token != 0) t += TokenTable[n->Token].view();
    if (n->Arg) t += n->Arg->ToText().view();
    if (n->Token > 6) t += ")";
    // A number node writes its number even when it is 0; other nodes hold 0 there.
    const bool number_node = n->Token == 0 && !n->Arg;
    if (number_node || n->NumberValue != Real6()) t += NumToText(n->NumberValue).view();
  }
  return t;
}

// The first parenthesis must close at the very end, so "(X)+(2)" stays as it is.
Text255 StripEnclosingParens(std::string_view text) {
  const bool earlier = MathError;
  while (text.size() >= 2 && text.front() == '(' && syntax::CloseOf(text, 0) == text.size() - 1)
    text = text.substr(1, text.size() - 2);
  MathError = earlier;  // an unbalanced text is the compiler's to report
  return text;
}

std::unique_ptr<Formula> CompileFormula(std::string_view text) {
  const Text255 normalized = Normalize(text);
  return Compiled(normalized.view());
}

void DefineFunction(std::string_view name, std::string_view text) {
  std::string key = RemoveBlanks(UpperCase(name).view()).str();
  if (key.empty() || key.back() != '(') key += '(';
  int code = 0;
  for (int c = kFirstUserToken; c <= TokenCount; ++c)
    if (TokenTable[c] == key) {
      code = c;
      break;
    }
  const bool added = code == 0;
  if (added) {
    if (TokenCount == kLastToken) {
      MathError = true;
      return;
    }
    code = ++TokenCount;
    TokenTable[code] = key;
  }
  auto formula = CompileFormula(text);
  const bool compiled = !MathError;
  std::bitset<kLastToken + 1> seen;
  if (compiled && !Calls(*formula, code, seen)) {
    UserFormulas[code] = std::move(formula);
    return;
  }
  // A definition that would call itself could never be evaluated: it is refused and the
  // old one stays. One that does not compile leaves a redefined name without a definition.
  MathError = true;
  if (!compiled) UserFormulas[code].reset();
  if (added) {
    TokenTable[code] = "";
    --TokenCount;
  }
}

}  // namespace vdx::formula

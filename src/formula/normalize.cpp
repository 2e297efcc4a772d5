/*
 * Rewrites formula text by editing strings: signs are merged, neutral factors dropped, constant
 * products and powers folded, and plain numbers summed. NormalizeWhole runs the steps in a fixed
 * order, and several of them tidy up what an earlier one leaves behind. TermPass walks the text,
 * hands each product to FoldTerm and each group to NormalizeGroup, which calls NormalizeWhole on
 * the content, so inner groups are finished before the text around them. Because edits shift the
 * text, the helpers that change it return the index where the walk goes on. A missing parenthesis
 * or a failed constant sets MathError, which stops that walk.
 */
#include <string>

#include "formula/formula.h"
#include "formula/maths.h"
#include "formula/state.h"
#include "formula/syntax.h"

namespace vdx::formula {

using syntax::IsOperator;
using syntax::IsProductOperator;
using syntax::IsSign;

namespace {

bool IsNumberText(std::string_view t) {
  Real6 ignored;
  return ReadNumber(t, ignored);
}

// The result counts only where IsNumberText holds for the same text, as the success of ReadNumber
// is not looked at here.
Real6 NumberOf(std::string_view t) {
  Real6 v;
  ReadNumber(t, v);
  return v;
}

// The stripped text serves for the number test and for comparing operands; it is not written back
// into the formula.
std::string_view StripParens(std::string_view t) {
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') return t.substr(1, t.size() - 2);
  return t;
}

// Start of the operand that ends just before pos: the nearest "*", "/" or "^" outside
// parentheses to the left, or an unmatched "(".
std::size_t OperandStart(std::string_view t, std::size_t pos) {
  // Signs do not end an operand, so in 2*-3 the right one is -3. Operators inside a group are
  // passed over: in 2*(A/B)^3 the operand before "^" starts at the "(".
  int depth = 0;
  for (std::size_t k = pos; k > 0; --k) {
    const char c = t[k - 1];
    if (c == ')') ++depth;
    // The test also lowers the depth, so a matched "(" closes its group here and an unmatched one
    // ends the scan.
    if (c == '(' && depth-- == 0) return k;
    if (depth == 0 && IsProductOperator(c)) return k;
  }
  return 0;
}

// End (exclusive) of the operand that starts at pos, found the same way to the right.
std::size_t OperandEnd(std::string_view t, std::size_t pos) {
  int depth = 0;
  for (std::size_t k = pos; k < t.size(); ++k) {
    const char c = t[k];
    if (c == '(') ++depth;
    if (c == ')' && depth-- == 0) return k;
    if (depth == 0 && IsProductOperator(c)) return k;
  }
  return t.size();
}

// Runs a constant computation; false (and MathError kept set) if it failed.
template <typename Compute>
bool Computes(Compute compute, Real6& result) {
  // The flag is cleared so that a failure of this computation can be told from an earlier one.
  // Saving it also matters because Power clears MathError for an exponent of 0, which would
  // otherwise lose the earlier error.
  const bool earlier = MathError;
  MathError = false;
  result = compute();
  const bool failed = MathError;
  MathError = earlier || failed;
  return !failed;
}

// The folded value of one occurrence of op, or false if it stays as it is.
bool FoldOccurrence(char op, std::string_view left, std::string_view right, char before, char after,
                    Real6& result) {
  const bool numbers = IsNumberText(left) && IsNumberText(right);
  const Real6 a = NumberOf(left);
  const Real6 b = NumberOf(right);
  switch (op) {
    case '^':
      if (numbers) return Computes([&] { return Power(a, b); }, result);
      // X^0 becomes 1 for an operand that is not a number; with two numbers, Power has already
      // decided above.
      if (!IsNumberText(left) && IsNumberText(right) && b == Real6()) {
        result = 1.0;
        return true;
      }
      return false;
    case '*':
      // The neighbours matter because the two numbers may not belong together: folding 2*3 in
      // 6/2*3 would give 6/6, and in 2*3^X it would give 6^X.
      if (!numbers || before == '/' || before == '^' || after == '/' || after == '^') return false;
      return Computes(
          [&] {
            const Real6 product = a * b;
            // A product that reaches ConstMaxInt in size is an error, and the text then stays
            // unfolded.
            if (!(Abs(product) < ConstMaxInt())) MathError = true;
            return product;
          },
          result);
    case '/':
      // A quotient that follows "/" or "^", or is raised to a power, is not the whole
      // operand of this "/": folding it would change the value.
      if (before == '/' || before == '^' || after == '^') return false;
      if (numbers) return Computes([&] { return SafeDivide(a, b); }, result);
      // Operands are compared as text: X/X becomes 1, but (X+1)/(1+X) stays. The test for empty
      // text keeps a "/" with nothing on either side from becoming 1.
      if (!left.empty() && left == right) {
        result = 1.0;
        return true;
      }
      return false;
    default:
      return false;
  }
}

// True where pattern occurs with an operator or the end right after it.
bool HasWithOperatorOrEnd(std::string_view t, std::string_view pattern) {
  for (std::size_t p = t.find(pattern); p != std::string_view::npos; p = t.find(pattern, p + 1)) {
    const std::size_t next = p + pattern.size();
    // The character after the pattern tells a plain 0 from the start of a longer number: X/0*2
    // matches "/0", X/0.5 does not.
    if (next == t.size() || IsOperator(t[next])) return true;
  }
  return false;
}

// Folds the term s[start, end); returns where the character that stood at end now is.
std::size_t FoldTerm(std::string& s, std::size_t start, std::size_t end) {
  std::string term = s.substr(start, end - start);
  // Powers go first, as they bind tightest: 2*3^2 becomes 2*9 and then 18. Division goes before
  // multiplication because FoldOccurrence leaves a product beside "/" alone: 2*6/3 becomes 2*2 and
  // then 4, but would stop at 2*2 the other way round.
  for (char op : {'^', '/', '*'}) term = FoldOperator(op, term);
  if (term.empty()) term = "0";
  if (HasWithOperatorOrEnd(term, "/0")) MathError = true;
  if (HasWithOperatorOrEnd(term, "*0")) {
    // The term goes together with its sign: A+X*0-B becomes A-B, and the index returned is that of
    // the "-".
    const std::size_t from = start > 0 && IsSign(s[start - 1]) ? start - 1 : start;
    s.erase(from, end - from);
    return from;
  }
  s.replace(start, end - start, term);
  return start + term.size();
}

// Normalises a group's content in place; returns the index just after the group.
std::size_t NormalizeGroup(std::string& s, std::size_t open) {
  const std::size_t close = syntax::CloseOf(s, open);
  if (close == std::string::npos) return s.size();
  const std::string inner = NormalizeWhole(std::string_view(s).substr(open + 1, close - open - 1));
  s.replace(open + 1, close - open - 1, inner);
  const std::size_t new_close = open + 1 + inner.size();
  if (new_close >= s.size()) return s.size();
  const bool at_operand_start = open == 0 || IsOperator(s[open - 1]);
  const bool powered = new_close + 1 < s.size() && s[new_close + 1] == '^';
  // The parentheses stay after a function name, as in SIN(2), and before "^", since (-2)^2 is not
  // -2^2.
  if (IsNumberText(inner) && at_operand_start && !powered) {
    // The ")" is erased first, so that open still points at its "(".
    s.erase(new_close, 1);
    s.erase(open, 1);
    return open + inner.size();
  }
  return new_close + 1;
}

void TermPass(std::string& s) {
  std::size_t i = !s.empty() && IsOperator(s[0]) ? 1 : 0;
  std::size_t term_start = i;
  bool product = false;
  while (i < s.size() && !MathError) {
    const char c = s[i];
    if (c == '(') {
      i = NormalizeGroup(s, i);
      // The index already points just past the group, so the increment below must not skip that
      // character.
      continue;
    }
    if (IsProductOperator(c)) {
      product = true;
    } else if (IsSign(c) && i > 0 && !IsOperator(s[i - 1])) {
      // Folding changes the length of the text, so the index moves to where this sign now stands;
      // the next term starts after it.
      if (product) i = FoldTerm(s, term_start, i);
      product = false;
      term_start = i + 1;
    }
    ++i;
  }
  // No sign follows the last term, so it is folded here. The bound keeps substr from throwing when
  // the term start lies past the end.
  if (product && term_start <= s.size()) FoldTerm(s, term_start, s.size());
}

// Removes doubled parentheses and parentheses around a plain number.
void ParenthesesPass(std::string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '(') continue;
    std::size_t close = syntax::CloseOf(s, i);
    if (close == std::string::npos) continue;  // unmatched: the groups after it still count
    // The inner pair goes only if it closes right before the outer one: ((X)) becomes (X), while
    // ((A)+(B)) stays.
    while (i + 1 < close && s[i + 1] == '(' && syntax::CloseOf(s, i + 1) == close - 1) {
      s.erase(close - 1, 1);
      s.erase(i + 1, 1);
      close -= 2;
    }
    const std::string_view content = std::string_view(s).substr(i + 1, close - i - 1);
    const bool at_operand_start = i == 0 || IsOperator(s[i - 1]);
    const bool powered = close + 1 < s.size() && s[close + 1] == '^';
    // The content is a view into s, so it must not be read after the first erase.
    if (IsNumberText(content) && at_operand_start && !powered) {
      s.erase(close, 1);
      s.erase(i, 1);
    }
  }
}

std::string ReplacePairs(std::string s,
                         std::initializer_list<std::pair<const char*, const char*>> pairs) {
  // Each pair is used up before the next one starts, so their order counts: A---B becomes A+-B by
  // the first pair and A-B by a later one.
  for (const auto& [pattern, replacement] : pairs) s = ReplaceAll(pattern, replacement, s);
  return s;
}

}  // namespace

std::size_t syntax::CloseOf(std::string_view s, std::size_t open) {
  const std::size_t rel = MatchParen(s.substr(open + 1));
  // MatchParen counts from 1 in the text after the "(", so adding open gives the index in s: for
  // (AB) that is 0 + 3.
  return rel == 0 ? std::string::npos : open + rel;
}

std::size_t MatchParen(std::string_view t) {
  int depth = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '(') {
      ++depth;
    } else if (t[i] == ')') {
      if (depth == 0) return i + 1;
      --depth;
    }
  }
  MathError = true;
  return 0;
}

std::string ReplaceAll(std::string_view pattern, std::string_view replacement,
                       std::string_view text) {
  std::string s(text);
  // Searching from the start again also catches matches that a replacement creates, as +++ becomes
  // ++ and then +. The pattern must not be empty or occur in its replacement, or the loop would
  // not end.
  for (std::size_t p = s.find(pattern); p != std::string::npos; p = s.find(pattern))
    s.replace(p, pattern.size(), replacement);
  return s;
}

std::string RemoveNeutral(std::string_view pattern, std::string_view text) {
  std::string s(text);
  // The first occurrence that has to stay ends the loop: the search restarts at the beginning and
  // would find the same one forever.
  for (std::size_t p = s.find(pattern); p != std::string::npos; p = s.find(pattern)) {
    if (pattern == "1*") {
      // Not after "/": X/1*2 is X*2, not X/2. Nor after a sign that follows "*", "/" or
      // "^": that sign needs the number (X*-1*X is not X*-X).
      if (p != 0 && s[p - 1] != '*' && s[p - 1] != '+' && s[p - 1] != '-') break;
      if (p >= 2 && IsSign(s[p - 1]) && IsProductOperator(s[p - 2])) break;
      s.erase(p, 2);
    } else if (pattern == "0*") {
      // After a digit the 0 is part of a longer number, as in 10*X.
      if (p != 0 && !IsOperator(s[p - 1])) break;
      int depth = 0;
      std::size_t end = p + 1;
      for (; end < s.size(); ++end) {
        const char c = s[end];
        // What the 0 multiplies is removed up to the end of the term or of the enclosing group:
        // 0*X*(A+1)+B becomes 0+B.
        if (depth == 0 && (IsSign(c) || c == '^' || c == ')')) break;
        if (c == '(') ++depth;
        if (c == ')') --depth;
      }
      s.erase(p + 1, end - p - 1);
    } else {
      const std::size_t next = p + 2;
      // The follower shows that the 1 is the whole number, not the start of 12 or 1.5. "^" is
      // allowed only after "^1": dropping *1 from X*1^2 would leave X^2.
      const std::string_view followers = pattern == "^1" ? "+-*/^" : "*+-/";
      if (next != s.size() && followers.find(s[next]) == std::string_view::npos) break;
      s.erase(p, 2);
    }
  }
  return s;
}

std::string FoldOperator(char op, std::string_view term) {
  std::string t(term);
  for (std::size_t p = t.find(op); p != std::string::npos;) {
    const std::size_t left_start = OperandStart(t, p);
    const std::size_t right_end = OperandEnd(t, p + 1);
    const std::string_view left =
        StripParens(std::string_view(t).substr(left_start, p - left_start));
    const std::string_view right =
        StripParens(std::string_view(t).substr(p + 1, right_end - p - 1));
    const char before = left_start > 0 ? t[left_start - 1] : '\0';
    const char after = right_end < t.size() ? t[right_end] : '\0';
    Real6 result;
    if (FoldOccurrence(op, left, right, before, after, result)) {
      const std::string text = NumToText(result).str();
      t.replace(left_start, right_end - left_start, text);
      // The search goes on right after the result, which can then be the left operand of the next
      // fold: 2*3*4 becomes 6*4 and then 24.
      p = t.find(op, left_start + text.size());
    } else {
      p = t.find(op, p + 1);
    }
  }
  return t;
}

// Moves the plain numbers to the end as one sum: 2+X becomes +X+2, and NormalizeWhole drops the
// leading "+". Parentheses are not counted, so groups must already be normalised: (X+2+Y) arrives
// as (X+Y+2), where the ")" keeps the 2 from being taken out of its group.
std::string SumConstants(std::string_view text) {
  const std::string s(text);
  const auto is_product_at = [&](std::ptrdiff_t k) {
    return k >= 0 && k < static_cast<std::ptrdiff_t>(s.size()) && IsProductOperator(s[k]);
  };
  std::string kept;
  Real6 total;
  std::size_t term_begin = 0;
  const std::size_t first = !s.empty() && IsSign(s[0]) ? 1 : 0;
  for (std::size_t p = first; p <= s.size(); ++p) {
    const auto q = static_cast<std::ptrdiff_t>(p);
    // A sign with a product operator within two places on either side does not end a term. The
    // longer piece is then kept whole, so X*2+3+4 comes out unchanged.
    const bool ends_term =
        p == s.size() || (IsSign(s[p]) && !is_product_at(q - 1) && !is_product_at(q + 1) &&
                          !is_product_at(q + 2) && !(p >= 2 && is_product_at(q - 2)));
    if (!ends_term) continue;
    const std::string_view term = std::string_view(s).substr(term_begin, p - term_begin);
    Real6 value;
    if (ReadNumber(term, value)) {
      total = SafeAdd(total, value);
    } else {
      kept += term;
    }
    // The next term starts at its own sign, so kept terms can simply be strung together.
    term_begin = p;
  }
  if (total > Real6()) kept += '+';
  if (total != Real6()) {
    std::string number = NumToText(total).str();
    // A negative total that prints as 0 still needs its sign: X-0, not X0.
    if (total < Real6() && number.front() != '-') number.insert(0, 1, '-');
    kept += number;
  }
  return kept;
}

std::string NormalizeWhole(std::string_view text) {
  UsesFamilyConstants = false;
  std::string s = InUpperCase(WithoutBlanks(text));
  s = ReplacePairs(
      s,
      {{"--", "+"}, {"-+", "-"}, {"+-", "-"}, {"++", "+"}, {"*+", "*"}, {"/+", "/"}, {"^+", "^"}});
  for (const char* pattern : {"^1", "*1", "1*", "/1"}) s = RemoveNeutral(pattern, s);
  TermPass(s);
  s = ReplaceAll("(+", "(", s);
  ParenthesesPass(s);
  // Dropping parentheses around negative numbers makes new double signs: A-(-2) has become A--2
  // and now turns into A+2. This must happen before SumConstants splits the text at its signs.
  s = ReplacePairs(s, {{"--", "+"}, {"-+", "-"}, {"+-", "-"}, {"++", "+"}});
  s = SumConstants(s);
  // Merging signs can leave a "+" behind an operator: X*-(-2) went through X*--2 to X*+2 and ends
  // as X*2.
  s = ReplacePairs(s, {{"*+", "*"}, {"/+", "/"}, {"^+", "^"}, {"(+", "("}});
  s = RemoveNeutral("0*", s);
  // Every term may have vanished, as in X*0, but the result must still be a formula.
  if (s.empty() || s == "+") return "0";
  if (s[0] == '+') s.erase(0, 1);
  return s;
}

// A typed text counts with its first 255 characters that are not blanks.
Text255 Normalize(std::string_view text) {
  return NormalizeWhole(RemoveBlanks(text).view());
}

}  // namespace vdx::formula

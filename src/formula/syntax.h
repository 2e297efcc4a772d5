#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Character classes shared by the normaliser and the compiler, and the compiler's bounded
// text edits.
namespace vdx::formula::syntax {

inline bool IsOperator(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}
inline bool IsProductOperator(char c) {
  return c == '*' || c == '/' || c == '^';
}
inline bool IsSign(char c) {
  return c == '+' || c == '-';
}

// Cuts a working text to the 255 characters every text of the system may hold.
inline void Cut(std::string& s) {
  if (s.size() > 255) s.resize(255);
}

inline void InsertCut(std::string& s, std::size_t pos, std::string_view what) {
  s.insert(pos, what);
  Cut(s);
}

// Index of the ")" closing the group whose "(" stands at open; npos (and MathError) if none.
std::size_t CloseOf(std::string_view s, std::size_t open);

}  // namespace vdx::formula::syntax

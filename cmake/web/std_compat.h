// The parts of C++20 that emscripten's older libc++ lacks, forced into every unit of the
// web build. Each falls back to what the standard library has where it has it.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstring>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

// printf's conversions round the exact binary value to nearest, ties to even, as
// to_chars with a precision does.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  const char* conversion = format == chars_format::scientific ? "%.*e" : "%.*f";
  const int size = std::snprintf(nullptr, 0, conversion, precision, value);
  if (size < 0 || size > last - first) return {last, errc::value_too_large};
  char buffer[400];
  if (size >= static_cast<int>(sizeof buffer)) return {last, errc::value_too_large};
  std::snprintf(buffer, sizeof buffer, conversion, precision, value);
  std::memcpy(first, buffer, static_cast<size_t>(size));
  return {first + size, errc()};
}

}  // namespace std
#endif

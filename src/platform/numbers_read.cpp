// Reading a number in the PC's form ("-12", ".5", "1.983333", "1.5E+08"), the same in every
// locale: a library that sets the process's locale (a toolkit, an input method) must not make
// "2.222838" read as 2.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "platform/numbers.h"

#if !defined(__cpp_lib_to_chars)
// A standard library without from_chars for reals (the browser build's): the C library's
// reading in a "C" locale of its own, made once, whatever the process's locale is.
#include <locale.h>

#include <cstdlib>
#endif

namespace zf {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Sign, digits with at most one point, an optional exponent of E or D; `mantissaEnd` is where
// the exponent letter stands (or the end).
bool numberSyntax(std::string_view t, std::size_t& mantissaEnd) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
    ++i;
  }
  int digits = 0;
  for (; i < t.size() && isDigit(t[i]); ++i) {
    ++digits;
  }
  if (i < t.size() && t[i] == '.') {
    for (++i; i < t.size() && isDigit(t[i]); ++i) {
      ++digits;
    }
  }
  if (digits == 0) {
    return false;
  }
  mantissaEnd = i;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
      ++i;
    }
    int exponentDigits = 0;
    for (; i < t.size() && isDigit(t[i]); ++i) {
      ++exponentDigits;
    }
    if (exponentDigits == 0) {
      return false;
    }
  }
  return i == t.size();
}

#if defined(__cpp_lib_to_chars)
// Beyond the range of a double: whether the number is huge (infinite) or tiny (0), from the
// place of its first significant digit and its exponent.
double outOfRange(const std::string& text) {
  long place = 0;  // the power of ten of the first significant digit
  bool seen = false, afterPoint = false;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    const char c = text[i];
    if (c == '.') {
      afterPoint = true;
    } else if (isDigit(c)) {
      if (!seen && c != '0') {
        seen = true;
        place = afterPoint ? place - 1 : 0;
      } else if (!seen && afterPoint) {
        --place;
      } else if (seen && !afterPoint) {
        ++place;
      }
    }
  }
  long exponent = 0;
  if (i < text.size()) {
    const std::string digits = text.substr(text[i + 1] == '+' ? i + 2 : i + 1);
    const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    if (read.ec == std::errc::result_out_of_range) {
      // An exponent beyond a long's range: as far that way as a long goes.
      exponent = !digits.empty() && digits[0] == '-' ? std::numeric_limits<long>::min()
                                                     : std::numeric_limits<long>::max();
    }
  }
  // place + exponent > 0, asked without the sum (which a huge exponent overflows); the place
  // is at most the text's length either way.
  const double magnitude =
      seen && exponent > -place ? std::numeric_limits<double>::infinity() : 0.0;
  return text[0] == '-' ? -magnitude : magnitude;
}
#endif

}  // namespace

std::optional<double> decimalValue(std::string_view written) {
  std::size_t mantissaEnd = 0;
  if (!numberSyntax(written, mantissaEnd)) {
    return std::nullopt;
  }
  // The double-precision exponent letter reads as any other; a "+" sign is the number itself.
  std::string text(written.substr(written[0] == '+' ? 1 : 0));
  if (mantissaEnd < written.size()) {
    text[mantissaEnd - (written[0] == '+' ? 1 : 0)] = 'e';
  }
#if defined(__cpp_lib_to_chars)
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    return outOfRange(text);
  }
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
#else
  static const locale_t plain = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  char* end = nullptr;
  const double value = strtod_l(text.c_str(), &end, plain);
  if (end != text.c_str() + text.size()) {
    return std::nullopt;
  }
  return value;
#endif
}

}  // namespace zf

// The printed forms of numbers, made digit by digit from the exact binary value, so that they
// are the same in every locale and with every C library.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/failure.h"
#include "platform/numbers.h"

namespace zf {
namespace {

constexpr int kSignificant = 7;       // a single-precision real prints with at most 7 digits
constexpr int kMostLeadingZeros = 7;  // zeros after the point a plain form may show

// A real's digits rounded to 7 significant places, halves away from zero: value =
// 0.d1d2...d7 x 10^(exponent + 1), i.e. d1 stands at the place 10^exponent.
struct Decimal {
  char digits[kSignificant + 1] = {};
  int count = 0;  // significant digits left after dropping trailing zeros
  int exponent = 0;
};

// Every finite float is m x 2^e with a whole m below 2^24, so its decimal expansion is finite:
// the digits of m, doubled e times or halved -e times (each halving adds one digit).
Decimal sevenDigits(float value) {
  int binaryExponent = 0;
  const double fraction = std::frexp(std::fabs(static_cast<double>(value)), &binaryExponent);
  const auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
  int shift = binaryExponent - 24;
  std::vector<std::uint8_t> digits;  // most significant first
  char text[12];
  const char* end = std::to_chars(text, text + sizeof text, mantissa).ptr;
  for (const char* c = text; c != end; ++c) {
    digits.push_back(static_cast<std::uint8_t>(*c - '0'));
  }
  int wholeDigits = static_cast<int>(digits.size());  // digits before the point
  for (; shift > 0; --shift) {
    int carry = 0;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
      const int v = *d * 2 + carry;
      *d = static_cast<std::uint8_t>(v % 10);
      carry = v / 10;
    }
    if (carry > 0) {
      digits.insert(digits.begin(), static_cast<std::uint8_t>(carry));
      ++wholeDigits;
    }
  }
  for (; shift < 0; ++shift) {
    int carry = 0;
    for (std::uint8_t& d : digits) {
      const int v = carry * 10 + d;
      d = static_cast<std::uint8_t>(v / 2);
      carry = v % 2;
    }
    if (carry > 0) {
      digits.push_back(5);
    }
  }
  std::size_t first = 0;
  while (digits[first] == 0) {
    ++first;
  }
  Decimal d;
  d.exponent = wholeDigits - 1 - static_cast<int>(first);
  char kept[kSignificant];
  for (int i = 0; i < kSignificant; ++i) {
    const std::size_t at = first + static_cast<std::size_t>(i);
    kept[i] = static_cast<char>('0' + (at < digits.size() ? digits[at] : 0));
  }
  // The expansion is exact: the eighth digit alone says whether the rest is half or more.
  const std::size_t eighth = first + kSignificant;
  if (eighth < digits.size() && digits[eighth] >= 5) {
    int i = kSignificant - 1;
    while (i >= 0 && kept[i] == '9') {
      kept[i--] = '0';
    }
    if (i < 0) {
      kept[0] = '1';  // 9999999.5 becomes 1000000 at the next power of ten
      ++d.exponent;
    } else {
      ++kept[i];
    }
  }
  d.count = kSignificant;
  while (d.count > 1 && kept[d.count - 1] == '0') {
    --d.count;
  }
  for (int i = 0; i < d.count; ++i) {
    d.digits[i] = kept[i];
  }
  return d;
}

// The digits of the number's printed form without its blanks, from `out` on; the end.
char* writeText(char* out, std::int16_t value) {
  return std::to_chars(out, out + 8, static_cast<int>(value)).ptr;
}

char* writeText(char* out, float value) {
  if (!std::isfinite(value)) {
    fail(failure::kOverflow);  // the PC stops before a real can become infinite
  }
  if (value == 0) {
    *out++ = '0';
    return out;
  }
  // A whole number below 10^7 shows all its digits and nothing else, exactly as its seven
  // digits below would make it: the common case (counts, prices, the timer) made directly.
  if (std::fabs(value) < 1e7f) {
    const auto whole = static_cast<std::int32_t>(value);
    if (static_cast<float>(whole) == value) {
      return std::to_chars(out, out + 9, whole).ptr;
    }
  }
  const Decimal d = sevenDigits(value);
  if (value < 0) {
    *out++ = '-';
  }
  // The exponent form takes over from 10^7 up, where the plain form would need an eighth
  // digit before the point, and below 1 only once more than 7 zeros would stand between the
  // point and the first digit: .03333334 and .00000001 stay plain, .000000001 does not.
  const int leadingZeros = -d.exponent - 1;  // zeros between the point and the first digit
  if (d.exponent >= kSignificant || leadingZeros > kMostLeadingZeros) {
    *out++ = d.digits[0];
    if (d.count > 1) {
      *out++ = '.';
      out = std::copy(d.digits + 1, d.digits + d.count, out);
    }
    *out++ = 'E';
    *out++ = d.exponent < 0 ? '-' : '+';
    const int e = std::abs(d.exponent);
    *out++ = static_cast<char>('0' + e / 10 % 10);
    *out++ = static_cast<char>('0' + e % 10);
  } else if (d.exponent >= 0) {
    const int whole = d.exponent + 1;
    for (int i = 0; i < whole; ++i) {
      *out++ = i < d.count ? d.digits[i] : '0';
    }
    if (d.count > whole) {
      *out++ = '.';
      out = std::copy(d.digits + whole, d.digits + d.count, out);
    }
  } else {
    *out++ = '.';
    out = std::fill_n(out, leadingZeros, '0');
    out = std::copy(d.digits, d.digits + d.count, out);
  }
  return out;
}

// The sign position (blank for a number that is not negative), the digits, a blank.
template <typename T>
NumberChars printed(T value) {
  NumberChars n;
  char* const end = writeText(n.text + 1, value);
  char* start = n.text + 1;
  if (*start != '-') {
    *--start = ' ';
  }
  *end = ' ';
  n.start = static_cast<std::uint8_t>(start - n.text);
  n.length = static_cast<std::uint8_t>(end + 1 - start);
  return n;
}

}  // namespace

std::string numberText(std::int16_t value) {
  char text[8];
  return std::string(text, writeText(text, value));
}

std::string numberText(float value) {
  char text[NumberChars::kRoom];
  return std::string(text, writeText(text, value));
}

NumberChars printedChars(std::int16_t value) { return printed(value); }
NumberChars printedChars(float value) { return printed(value); }

std::string printedForm(std::int16_t value) { return std::string(printedChars(value).view()); }
std::string printedForm(float value) { return std::string(printedChars(value).view()); }

}  // namespace zf

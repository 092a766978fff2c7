// The printed forms of numbers, made digit by digit from the exact binary value, so that they
// are the same in every locale and with every C library.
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

std::string twoDigits(int n) {
  return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

std::string numberText(std::int16_t value) {
  char text[8];
  const auto end = std::to_chars(text, text + sizeof text, static_cast<int>(value)).ptr;
  return std::string(text, end);
}

std::string numberText(float value) {
  if (!std::isfinite(value)) {
    fail(failure::kOverflow);  // the PC stops before a real can become infinite
  }
  if (value == 0) {
    return "0";
  }
  const Decimal d = sevenDigits(value);
  std::string out;
  out.reserve(16);
  if (value < 0) {
    out += '-';
  }
  // The exponent form takes over from 10^7 up, where the plain form would need an eighth
  // digit before the point, and below 1 only once more than 7 zeros would stand between the
  // point and the first digit: .03333334 and .00000001 stay plain, .000000001 does not.
  const int leadingZeros = -d.exponent - 1;  // zeros between the point and the first digit
  if (d.exponent >= kSignificant || leadingZeros > kMostLeadingZeros) {
    out += d.digits[0];
    if (d.count > 1) {
      out += '.';
      out.append(d.digits + 1, d.count - 1);
    }
    out += d.exponent < 0 ? "E-" : "E+";
    out += twoDigits(std::abs(d.exponent));
  } else if (d.exponent >= 0) {
    const int whole = d.exponent + 1;
    for (int i = 0; i < whole; ++i) {
      out += i < d.count ? d.digits[i] : '0';
    }
    if (d.count > whole) {
      out += '.';
      out.append(d.digits + whole, d.count - whole);
    }
  } else {
    out += '.';
    out.append(leadingZeros, '0');
    out.append(d.digits, d.count);
  }
  return out;
}

std::string printedForm(std::int16_t value) {
  return (value < 0 ? "" : " ") + numberText(value) + " ";
}

std::string printedForm(float value) {
  const std::string text = numberText(value);
  return (text[0] == '-' ? "" : " ") + text + " ";
}

}  // namespace zf

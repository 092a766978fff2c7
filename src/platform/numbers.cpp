// The number services: rounding, integer division, power, the printed forms and the generator.
#include "platform/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/failure.h"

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

Decimal sevenDigits(float value) {
  const double exact = std::fabs(static_cast<double>(value));  // every float is a double
  char buf[32];
  // The C library rounds the exact binary value, ties to even; a tie is only possible when
  // the value has exactly eight significant digits, and then it must round upward.
  std::snprintf(buf, sizeof buf, "%.*e", kSignificant, exact);
  const bool tie = buf[kSignificant + 1] == '5' && std::strtod(buf, nullptr) == exact;
  int exponent = std::atoi(buf + kSignificant + 3);
  char digits[kSignificant + 1];
  if (tie) {
    digits[0] = buf[0];
    for (int i = 1; i < kSignificant; ++i) {
      digits[i] = buf[i + 1];
    }
    int i = kSignificant - 1;
    while (i >= 0 && digits[i] == '9') {
      digits[i--] = '0';
    }
    if (i < 0) {
      digits[0] = '1';  // 9999999.5 becomes 1000000 at the next power of ten
      ++exponent;
    } else {
      ++digits[i];
    }
  } else {
    std::snprintf(buf, sizeof buf, "%.*e", kSignificant - 1, exact);
    exponent = std::atoi(buf + kSignificant + 2);
    digits[0] = buf[0];
    for (int i = 1; i < kSignificant; ++i) {
      digits[i] = buf[i + 1];
    }
  }
  Decimal d;
  d.exponent = exponent;
  d.count = kSignificant;
  while (d.count > 1 && digits[d.count - 1] == '0') {
    --d.count;
  }
  for (int i = 0; i < d.count; ++i) {
    d.digits[i] = digits[i];
  }
  return d;
}

}  // namespace

std::int16_t roundToInt(double value) {
  const double r = std::round(value);  // halves away from zero
  if (!(r >= -32768.0 && r <= 32767.0)) {
    fail(failure::kOverflow);
  }
  return static_cast<std::int16_t>(r);
}

std::int16_t intDivide(std::int16_t a, std::int16_t b) {
  if (b == 0) {
    fail(failure::kDivisionByZero);
  }
  return static_cast<std::int16_t>(a / b);  // C++ truncates toward zero; -32768 \ -1 wraps
}

float power(float x, float y) {
  // The PC's BASIC has no complex results and no infinities: a negative base needs a whole
  // exponent, a zero base a non-negative one, and a result beyond the real range overflows.
  if (x < 0 && y != std::floor(y)) {
    fail(failure::kIllegalFunctionCall);
  }
  if (x == 0 && y < 0) {
    fail(failure::kDivisionByZero);
  }
  const float r = std::pow(x, y);
  if (!std::isfinite(r)) {
    fail(failure::kOverflow);
  }
  return r;
}

std::string numberText(std::int16_t value) { return std::to_string(value); }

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
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    out += e;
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

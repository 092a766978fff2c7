// The number services of the modelled PC: 16-bit integers, single-precision reals, the
// printed forms, rounding with its Overflow check, and the one random generator.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace zf {

// Rounds a real to the nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
// "Overflow" when the result lies outside -32768..32767. Used wherever a real is stored
// into an integer.
std::int16_t roundToInt(double value);

// The largest integer not above the value (INT), as a real. (This and the other helpers the
// tick loop calls in every pass are inline.)
inline float floorReal(float value) { return std::floor(value); }

// Integer division truncating toward zero; "Division by zero" for a zero divisor. The
// quotient wraps as every 16-bit result does (-32768 \ -1 gives -32768).
std::int16_t intDivide(std::int16_t dividend, std::int16_t divisor);
// MOD: the remainder takes the sign of the dividend; "Division by zero" for a zero divisor.
inline std::int16_t intMod(std::int16_t dividend, std::int16_t divisor) {
  if (divisor == 0) [[unlikely]] {
    fail(failure::kDivisionByZero);
  }
  return static_cast<std::int16_t>(dividend % divisor);  // keeps the dividend's sign
}

// x raised to y in single precision.
float power(float x, float y);

// The printed form of a number without its sign blank and trailing blank: "15", "-12",
// "1.5", ".5", "-.25", ".03333334", "1.5E+08", "1E-09". This is also the form written to files.
// Made from the exact binary value, never through the C library, so the same in every locale.
std::string numberText(std::int16_t value);
std::string numberText(float value);
// The value of a number written in the PC's form: an optional sign, digits with at most one
// point, an optional exponent after E or D ("-12", ".5", "1.983333", "1.5E+08", "2D3"). Nothing
// for any other text (blanks, "nan", "inf", "1,5"); an infinity beyond the range of a double,
// 0 below it. The same in every locale: no C library call that reads LC_NUMERIC.
std::optional<double> decimalValue(std::string_view text);
// The printed form on the screen: sign position (blank or "-"), digits, one trailing blank.
std::string printedForm(std::int16_t value);
std::string printedForm(float value);
// The printed form as characters held in place, for the screen's printing, which then makes
// no string of it at every print.
struct NumberChars {
  static constexpr int kRoom = 24;  // the longest form is "-.00000001234568" and a blank
  char text[kRoom];
  std::uint8_t start = 0, length = 0;
  std::string_view view() const { return {text + start, length}; }
};
NumberChars printedChars(std::int16_t value);
NumberChars printedChars(float value);

// The 24-bit generator: s = (214013 s + 1744579) mod 2^24, starting at s = 5 at every
// program start and never reseeded.
class Random {
 public:
  // The next value, a real in [0, 1).
  float next() {
    // 214013 x s overflows 32 bits, but only the low 24 bits are kept, which unsigned
    // arithmetic modulo 2^32 leaves exact.
    s_ = (214013u * s_ + 1744579u) & 0xFFFFFFu;
    return static_cast<float>(s_) / 16777216.0f;
  }
  std::uint32_t seed() const { return s_; }

 private:
  std::uint32_t s_ = 5;
};

}  // namespace zf

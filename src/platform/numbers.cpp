// The number services: rounding, integer division, power and the generator.
#include "platform/numbers.h"

#include <cmath>

#include "platform/failure.h"

namespace zf {

std::int16_t roundToInt(double value) {
  const double r = std::round(value);  // halves away from zero
  if (!(r >= -32768.0 && r <= 32767.0)) {
    fail(failure::kOverflow);
  }
  return static_cast<std::int16_t>(r);
}

float floorReal(float value) { return std::floor(value); }

std::int16_t intDivide(std::int16_t a, std::int16_t b) {
  if (b == 0) {
    fail(failure::kDivisionByZero);
  }
  return static_cast<std::int16_t>(a / b);  // C++ truncates toward zero; -32768 \ -1 wraps
}

std::int16_t intMod(std::int16_t a, std::int16_t b) {
  if (b == 0) {
    fail(failure::kDivisionByZero);
  }
  return static_cast<std::int16_t>(a % b);  // the remainder keeps the dividend's sign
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

float Random::next() {
  // 214013 x s overflows 32 bits, but only the low 24 bits are kept, which unsigned
  // arithmetic modulo 2^32 leaves exact.
  s_ = (214013u * s_ + 1744579u) & 0xFFFFFFu;
  return static_cast<float>(s_) / 16777216.0f;
}

}  // namespace zf

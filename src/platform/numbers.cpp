// The number services (to be built in full).
#include "platform/numbers.h"

#include <cmath>

#include "platform/failure.h"

namespace zf {

std::int16_t roundToInt(double value) {
  const double r = std::round(value);
  if (r < -32768.0 || r > 32767.0) fail(failure::kOverflow);
  return static_cast<std::int16_t>(r);
}
float floorReal(float value) { return std::floor(value); }
std::int16_t intDivide(std::int16_t a, std::int16_t b) {
  if (b == 0) fail(failure::kDivisionByZero);
  return static_cast<std::int16_t>(a / b);
}
std::int16_t intMod(std::int16_t a, std::int16_t b) {
  if (b == 0) fail(failure::kDivisionByZero);
  return static_cast<std::int16_t>(a % b);
}
float power(float x, float y) { return std::pow(x, y); }
std::string numberText(std::int16_t value) { return std::to_string(value); }
std::string numberText(float value) { return std::to_string(value); }
std::string printedForm(std::int16_t value) {
  return (value < 0 ? "" : " ") + numberText(value) + " ";
}
std::string printedForm(float value) { return (value < 0 ? "" : " ") + numberText(value) + " "; }

float Random::next() {
  s_ = (214013u * s_ + 1744579u) & 0xFFFFFFu;
  return static_cast<float>(s_) / 16777216.0f;
}

}  // namespace zf

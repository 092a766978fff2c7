// The number services: rounding, 16-bit wrap, division, power, printed forms, the generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "support/machine_failures.h"

namespace zf {
namespace {

using test::expectFailure;

TEST(RoundToInt, HalvesGoAwayFromZero) {
  struct Case {
    double in;
    int out;
  } cases[] = {{2.5, 3},
               {-2.5, -3},
               {0.5, 1},
               {-0.5, -1},
               {1.49999, 1},
               {-1.49999, -1},
               {2.4999999, 2},
               {0, 0},
               {32767.4, 32767},
               {-32768.4, -32768},
               {32766.5, 32767},
               {-32767.5, -32768},
               {1.983333f * 60, 119}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(roundToInt(c.in), c.out);
  }
}

TEST(RoundToInt, OverflowOutsideTheIntegerRange) {
  for (double v : {32767.5, -32768.5, 40000.0, -1e9, 1e30, static_cast<double>(NAN)}) {
    SCOPED_TRACE(v);
    expectFailure(failure::kOverflow, [v] { roundToInt(v); });
  }
}

TEST(IntegerArithmetic, SixteenBitResultsWrap) {
  // The game's values are int16_t: a store of an out-of-range result wraps silently.
  std::int16_t a = 32767;
  a = static_cast<std::int16_t>(a + 1);
  EXPECT_EQ(a, -32768);
  std::int16_t b = -32768;
  b = static_cast<std::int16_t>(b - 1);
  EXPECT_EQ(b, 32767);
  std::int16_t c = 300;
  c = static_cast<std::int16_t>(c * 200);  // 60000
  EXPECT_EQ(c, 60000 - 65536);
}

TEST(IntegerArithmetic, DivisionTruncatesAndModKeepsTheDividendsSign) {
  struct Case {
    int a, b, quotient, remainder;
  } cases[] = {{7, 2, 3, 1},        {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1},
               {0, 5, 0, 0},        {1, 3, 0, 1},    {-1, 3, 0, -1}, {-32768, -1, -32768, 0},
               {32767, 32767, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
    EXPECT_EQ(intDivide(static_cast<std::int16_t>(c.a), static_cast<std::int16_t>(c.b)),
              c.quotient);
    EXPECT_EQ(intMod(static_cast<std::int16_t>(c.a), static_cast<std::int16_t>(c.b)), c.remainder);
  }
  expectFailure(failure::kDivisionByZero, [] { intDivide(5, 0); });
  expectFailure(failure::kDivisionByZero, [] { intMod(5, 0); });
}

TEST(Floor, TakesTheLargestIntegerNotAbove) {
  EXPECT_EQ(floorReal(2.7f), 2.0f);
  EXPECT_EQ(floorReal(-2.1f), -3.0f);
  EXPECT_EQ(floorReal(-2.0f), -2.0f);
  EXPECT_EQ(floorReal(0.999f), 0.0f);
}

TEST(Power, IsSinglePrecisionAndRefusesWhatTheMachineRefuses) {
  EXPECT_EQ(power(2.0f, 10.0f), 1024.0f);
  EXPECT_EQ(power(-2.0f, 3.0f), -8.0f);
  EXPECT_EQ(power(1.5f, 3.1f), std::pow(1.5f, 3.1f));
  EXPECT_NEAR(power(1.5f, 3.1f), 3.5141, 1e-3);
  expectFailure(failure::kIllegalFunctionCall, [] { power(-1.5f, 3.1f); });
  expectFailure(failure::kDivisionByZero, [] { power(0.0f, -1.0f); });
  expectFailure(failure::kOverflow, [] { power(1e20f, 3.1f); });
}

TEST(NumberText, IntegersShowAllTheirDigits) {
  struct Case {
    int in;
    const char* text;
    const char* printed;
  } cases[] = {{7, "7", " 7 "},    {-12, "-12", "-12 "},        {0, "0", " 0 "},
               {40, "40", " 40 "}, {32767, "32767", " 32767 "}, {-32768, "-32768", "-32768 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(numberText(static_cast<std::int16_t>(c.in)), c.text);
    EXPECT_EQ(printedForm(static_cast<std::int16_t>(c.in)), c.printed);
  }
}

TEST(NumberText, RealsShowSevenSignificantDigits) {
  struct Case {
    float in;
    const char* text;
  } cases[] = {
      {15.0f, "15"},
      {1.5f, "1.5"},
      {0.5f, ".5"},
      {-0.25f, "-.25"},
      {2.0f, "2"},
      {119.0f / 60.0f, "1.983333"},
      {1.0f / 3.0f, ".3333333"},
      {2.0f / 3.0f, ".6666667"},  // the 7th digit rounded
      {-2.0f / 3.0f, "-.6666667"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {100.0f, "100"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {123.4567f, "123.4567"},
      {0.1f, ".1"},  // 0.100000001490116... shows as its 7 digits
      {3.14159265f, "3.141593"},
      {1e7f, "1E+07"},  // 10^7 and more: mantissa and exponent
      {1.5e8f, "1.5E+08"},
      {-1.5e8f, "-1.5E+08"},
      {12345678.0f, "1.234568E+07"},
      {9999999.5f, "1E+07"},  // rounds up to the next power of ten
      {3.4028235e38f, "3.402823E+38"},
      // Below 1 the plain form stays while at most 7 zeros stand after the point, however
      // many digits follow them; an eighth zero brings the exponent form.
      {0.05f, ".05"},
      {0.01234568f, ".01234568"},
      {1.0f / 30.0f, ".03333334"},  // 0.033333335 in single precision
      {-1.0f / 81.0f, "-.01234568"},
      {0.0000001f, ".0000001"},
      {0.0000012f, ".0000012"},
      {0.00000015f, ".00000015"},
      {0.00000001f, ".00000001"},
      {1.5e-8f, ".000000015"},
      {-1.2345678e-8f, "-.00000001234568"},
      {0.00123f, ".00123"},
      {0.0125f, ".0125"},
      {1e-9f, "1E-09"},
      {9.999999e-10f, "9.999999E-10"},
      {1.25e-9f, "1.25E-09"},
      {-2.5e-10f, "-2.5E-10"},
      {1e-30f, "1E-30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(numberText(c.in), c.text);
  }
}

TEST(NumberText, WholeRealsBelowTenMillionShowTheirIntegerDigits) {
  // Made without the seven-digit rounding; the same as the integer's own digits.
  for (int n = -2000; n <= 2000; ++n) {
    ASSERT_EQ(numberText(static_cast<float>(n)), std::to_string(n));
  }
  for (const int n : {8388607, 8388608, 8388609, 9999998, 9999999, -9999999, 1048576, 4000000}) {
    EXPECT_EQ(numberText(static_cast<float>(n)), std::to_string(n));
    EXPECT_EQ(printedForm(static_cast<float>(n)), (n < 0 ? "" : " ") + std::to_string(n) + " ");
  }
  // At 10^7 and beyond, and for any fraction, the seven digits decide.
  EXPECT_EQ(numberText(10000001.0f), "1E+07");
  EXPECT_EQ(numberText(16777216.0f), "1.677722E+07");
  EXPECT_EQ(numberText(8388607.5f), "8388608");  // an eighth digit rounds the seventh up
  EXPECT_EQ(numberText(-1234.5f), "-1234.5");
}

TEST(NumberText, ExactHalvesAtTheEighthDigitRoundAwayFromZero) {
  // 12345675 and 12345685 are exact in single precision: both halves round up in size.
  EXPECT_EQ(numberText(12345675.0f), "1.234568E+07");
  EXPECT_EQ(numberText(12345685.0f), "1.234569E+07");
  EXPECT_EQ(numberText(-12345685.0f), "-1.234569E+07");
  // Just under a half stays down.
  EXPECT_EQ(numberText(12345684.0f), "1.234568E+07");
}

TEST(PrintedForm, RealsHaveASignPositionAndATrailingBlank) {
  EXPECT_EQ(printedForm(1.5f), " 1.5 ");
  EXPECT_EQ(printedForm(-0.25f), "-.25 ");
  EXPECT_EQ(printedForm(15.0f), " 15 ");
  EXPECT_EQ(printedForm(1.5e8f), " 1.5E+08 ");
  EXPECT_EQ(printedForm(-0.0f), " 0 ");
  expectFailure(failure::kOverflow, [] { numberText(INFINITY); });
}

TEST(Random, FirstValuesAfterStartAreTheMachinesOwn) {
  Random rng;
  EXPECT_EQ(rng.seed(), 5u);
  const std::uint32_t expected[] = {2814644, 2987687, 9123534};
  for (std::uint32_t s : expected) {
    const float v = rng.next();
    EXPECT_EQ(rng.seed(), s);
    EXPECT_EQ(v, static_cast<float>(s) / 16777216.0f);
  }
  Random again;
  EXPECT_NEAR(again.next(), 0.1678, 1e-4);
  EXPECT_NEAR(again.next(), 0.1781, 1e-4);
  EXPECT_NEAR(again.next(), 0.5438, 1e-4);
}

TEST(Random, GoesThroughEverySeedOnceAndSpreadsItsValuesEvenly) {
  // The machine's generator has 2^24 states: it meets each once before it comes back to its
  // start, so over that period every sixteenth of [0, 1) gets exactly as many values.
  constexpr std::uint32_t kStates = 1u << 24;
  Random rng;
  const std::uint32_t start = rng.seed();
  std::vector<std::uint32_t> perSixteenth(16, 0);
  std::uint32_t steps = 0;
  do {
    const float v = rng.next();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    ++perSixteenth[static_cast<std::size_t>(v * 16.0f)];
    ++steps;
  } while (rng.seed() != start && steps <= kStates);
  EXPECT_EQ(steps, kStates);
  EXPECT_EQ(perSixteenth, std::vector<std::uint32_t>(16, kStates / 16));
}

TEST(Random, ACopyDrawsTheSameValuesAsTheGeneratorItCameFrom) {
  Random rng;
  for (int i = 0; i < 1000; ++i) {
    rng.next();
  }
  Random copy = rng;
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(copy.next(), rng.next());
  }
}

TEST(DecimalValue, ExponentsBeyondAnyRangeGoAllTheWayAndNeverOverflow) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* written;
    double value;
  };
  // The exponent's sum with the digits' place would overflow, or the exponent alone is no
  // long at all.
  const Case cases[] = {{"53d000000000000009223372036854775807", inf},
                        {"1e99999999999999999999", inf},
                        {"-1e99999999999999999999", -inf},
                        {"1e-99999999999999999999", 0.0},
                        {"0.001e-9223372036854775808", 0.0},
                        {"1e400", inf},
                        {"1e-400", 0.0}};
  for (const Case& c : cases) {
    const auto value = decimalValue(c.written);
    ASSERT_TRUE(value) << c.written;
    EXPECT_EQ(*value, c.value) << c.written;
  }
}

}  // namespace
}  // namespace zf

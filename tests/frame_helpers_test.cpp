// FNR, FNDX and FNDY: the random integer of the game and the piece's one-axis distances;
// the tick loop's running remainders.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "frame/helpers.h"
#include "frame/running_remainder.h"
#include "platform/failure.h"
#include "support/machine_failures.h"
#include "support/test_host.h"

namespace zf {
namespace {

TEST(Fnr, FirstDrawsOfEveryRunAndTheirArgument) {
  test::Rig rig;
  // The generator's first values are 2814644, 2987687 and 9123534 over 2^24.
  EXPECT_EQ(FNR(rig.g, 370), 63);      // 0.16776.. x 370 = 62.07
  EXPECT_EQ(FNR(rig.g, 2400), 428);    // 0.17808.. x 2400 = 427.4
  EXPECT_EQ(FNR(rig.g, 12000), 6526);  // 0.54380.. x 12000 = 6525.6
  EXPECT_EQ(rig.g.s.fnrN, 12000);
}

TEST(Fnr, CoversOneToNAndNothingElse) {
  test::Rig rig;
  for (int n : {1, 2, 18, 60}) {
    SCOPED_TRACE(n);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
      const int v = FNR(rig.g, n);
      ASSERT_GE(v, 1);
      ASSERT_LE(v, n);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), n);
    EXPECT_EQ(rig.g.s.fnrN, n);
  }
}

TEST(Fnr, EveryDrawIsTheFloorOfTheProductPlusOne) {
  test::Rig rig;
  for (const int n : {370, 1, 0, -5, -370}) {
    SCOPED_TRACE(n);
    for (int i = 0; i < 2000; ++i) {
      Random copy = rig.m.rng;
      const float product = copy.next() * static_cast<float>(n);
      ASSERT_EQ(FNR(rig.g, n), static_cast<int>(std::floor(product)) + 1) << product;
    }
  }
}

TEST(RunningRemainder, GivesWhatModGivesHoweverTheValuesCome) {
  // (value, divisor) as the loop may ask them: counting on, standing still, back to 0 at a
  // week's end, jumps, negative counts, a new interval mid-count.
  std::vector<std::pair<int, int>> asked;
  for (int v = 0; v <= 40; ++v) {
    asked.push_back({v, 7});
    asked.push_back({v, 7});
  }
  for (const auto& p : std::vector<std::pair<int, int>>{
           {0, 7},  {1, 7},  {5, 7},  {6, 7},  {7, 7},     {3, 7},     {4, 5},  {5, 5},
           {6, 5},  {-3, 5}, {-2, 5}, {-1, 5}, {0, 5},     {1, 5},     {-1, 1}, {0, 1},
           {1, 1},  {2, 1},  {-2, 4}, {-1, 4}, {0, 4},     {1, 4},     {5, -3}, {6, -3},
           {7, -3}, {8, -3}, {8, 9},  {9, 9},  {32766, 2}, {32767, 2}, {0, 2},  {1, 2}}) {
    asked.push_back(p);
  }
  RunningRemainder running;
  for (const auto& [value, divisor] : asked) {
    ASSERT_EQ(running.of(static_cast<Int>(value), static_cast<Int>(divisor)), value % divisor)
        << value << " MOD " << divisor;
  }
  // A zero interval fails as MOD does, however the remainder stood before.
  for (const int value : {0, 2, 3}) {
    test::expectFailure(failure::kDivisionByZero, [&] { running.of(static_cast<Int>(value), 0); });
  }
  RunningRemainder fresh;
  test::expectFailure(failure::kDivisionByZero, [&] { fresh.of(0, 0); });
}

TEST(Fnd, DistancesOfTheCurrentCompanysPiece) {
  test::Rig rig;
  State& s = rig.g.s;
  s.pieceX[1] = 137;
  s.pieceY[1] = 86;
  s.pieceX[2] = 10;
  s.pieceY[2] = 163;
  struct Case {
    Int co, x, y, dx, dy;
  };
  const Case cases[] = {
      {1, 172, 86, 35, 0}, {1, 100, 90, 37, 4}, {2, 172, 86, 162, 77}, {2, 10, 170, 0, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.co << ": " << c.x << "," << c.y);
    s.co = c.co;
    EXPECT_EQ(FNDX(rig.g, c.x), c.dx);
    EXPECT_EQ(FNDY(rig.g, c.y), c.dy);
    EXPECT_EQ(s.fnX, c.x);
    EXPECT_EQ(s.fnY, c.y);
  }
}

}  // namespace
}  // namespace zf

// FNR, FNDX and FNDY: the random integer of the game and the piece's one-axis distances.
#include <gtest/gtest.h>

#include <set>

#include "frame/helpers.h"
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
    // With the bounds checked above, n distinct values mean that none of 1 to n was missed.
    EXPECT_EQ(static_cast<int>(seen.size()), n);
    EXPECT_EQ(rig.g.s.fnrN, n);
  }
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
  // Distances carry no sign: company 1's piece at x 137 is 35 from 172 and 37 from 100.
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

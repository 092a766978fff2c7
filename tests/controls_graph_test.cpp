// The week-end profit graph: its frame, the tallies and dots, the counted profit and its bar.
#include <gtest/gtest.h>

#include <string>

#include "controls/graph.h"
#include "support/test_host.h"

namespace zf {
namespace {

std::string cells(const Screen& screen, int row, int column, int length) {
  const std::string grid = screen.textGrid();
  return grid.substr(static_cast<std::size_t>((row - 1) * 41 + column - 1),
                     static_cast<std::size_t>(length));
}

class Graph : public ::testing::Test {
 protected:
  Graph() {
    const char* labels[7] = {"",           "Your price",  "Units Sold", "Rufs bought",
                             "Cost per Ruf", "Advertising", "Profit"};
    for (int k = 1; k <= 6; ++k) {
      s.figureLabel[k] = labels[k];
    }
    for (int co = 1; co <= 2; ++co) {
      s.unitFactor(co) = 1;
      s.price(co) = 40;
      s.realProfit(co) = 555;  // left from the award; the graph counts afresh
    }
  }
  void setWeek(int co, int price, int units, int rufs, int cost, int advertising) {
    s.price(co) = static_cast<Int>(price);
    s.unitsSold(co) = static_cast<Int>(units);
    s.rufsBought(co) = static_cast<Int>(rufs);
    s.costPerRuf(co) = static_cast<Int>(cost);
    s.advertising(co) = static_cast<Int>(advertising);
  }
  int point(int x, int y) { return rig.m.screen.pointColour(x, y); }

  test::Rig rig;
  State& s = rig.g.s;
};

TEST_F(Graph, AWeekWithSalesRufsAndAdvertisingIsCountedOff) {
  setWeek(1, 12, 5, 3, 4, 7);  // 60 - 12 - 7 = 41
  setWeek(2, 40, 0, 0, 0, 0);
  profitGraph(rig.g);
  EXPECT_EQ(s.realProfit(1), 41);
  EXPECT_EQ(s.realProfit(2), 0);
  EXPECT_EQ(cells(rig.m.screen, 23, 2, 16), "Profit: 41      ");
  EXPECT_EQ(cells(rig.m.screen, 23, 22, 16), "Profit: 0       ");
  EXPECT_EQ(cells(rig.m.screen, 2, 3, 6), "Profit");
  EXPECT_EQ(cells(rig.m.screen, 2, 23, 6), "Profit");

  // Five units and three Rufs as 2 x 2 tally marks, four pixels apart from y 166 up.
  for (int i = 1; i <= 5; ++i) {
    const int y = 170 - 4 * i;
    EXPECT_EQ(point(76, y), 3) << i;
    EXPECT_EQ(point(77, y - 1), 3) << i;
  }
  EXPECT_EQ(point(76, 146), 0);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(point(67, 170 - 4 * i), 3) << i;
  }
  EXPECT_EQ(point(67, 154), 0);
  // Every dot has been counted off.
  EXPECT_EQ(point(78, 166), 0);
  EXPECT_EQ(point(89, 150), 0);
  EXPECT_EQ(point(66, 166), 0);
  EXPECT_EQ(point(59, 166), 0);
  // The bar rose to 60 (y 140) in colour 1 and was wiped down to 41 (y 150) in colour 0.
  EXPECT_EQ(point(72, 140), 1);
  EXPECT_EQ(point(72, 145), 0);
  EXPECT_EQ(point(74, 150), 0);
  EXPECT_EQ(point(70, 151), 1);
  EXPECT_EQ(point(72, 170), 1);
  EXPECT_EQ(point(72, 139), 0);
  // Company 2's bar stays empty.
  EXPECT_EQ(point(232, 169), 0);
  EXPECT_EQ(point(229, 170), 3);
}

TEST_F(Graph, AnEmptyWeekDrawsOnlyTheFramesAndCountsNothing) {
  profitGraph(rig.g);
  const Screen& screen = rig.m.screen;
  ASSERT_TRUE(screen.graphicsMode());
  EXPECT_EQ(s.realProfit(1), 0);
  EXPECT_EQ(s.realProfit(2), 0);
  EXPECT_EQ(cells(screen, 23, 2, 16), "Profit: 0       ");
  EXPECT_EQ(cells(screen, 23, 22, 16), "Profit: 0       ");

  // Frames in colour 3, the margin filled with colour 2, the panels left black.
  for (int p : {0, 160}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(point(p + 69, 8), 3);
    EXPECT_EQ(point(p + 75, 170), 3);
    EXPECT_EQ(point(p + 7, 100), 3);
    EXPECT_EQ(point(p + 144, 188), 3);
    EXPECT_EQ(point(p + 8, 172), 3);
    EXPECT_EQ(point(p + 72, 100), 0);
    EXPECT_EQ(point(p + 100, 100), 0);
    EXPECT_EQ(point(p + 76, 166), 0);
    EXPECT_EQ(point(p + 3, 100), 2);
  }
  EXPECT_EQ(point(0, 0), 3);
  EXPECT_EQ(point(314, 192), 3);
  EXPECT_EQ(point(152, 100), 2);
  EXPECT_EQ(point(1, 91), 2);
  EXPECT_EQ(point(316, 100), 0);

  // Six captions at 800 Hz and no counting tone.
  int captions = 0;
  for (const ToneSpan& t : rig.host.timeline()) {
    if (t.frequency != 0) {
      EXPECT_EQ(t.frequency, 800);
      ++captions;
    }
  }
  EXPECT_EQ(captions, 6);
  EXPECT_FALSE(rig.m.speaker.foreground());
}

TEST_F(Graph, TheCountingToneFollowsTheProfitBeforeEachDot) {
  setWeek(1, 3, 1, 1, 2, 0);  // takings 3, then Ruf costs 2
  setWeek(2, 1, 0, 0, 0, 0);
  profitGraph(rig.g);
  std::string tones;
  for (const ToneSpan& t : rig.host.timeline()) {
    if (t.frequency != 0 && t.frequency != 800) {
      tones += std::to_string(t.frequency) + " ";
    }
  }
  // Tally notes are n60 (1976 Hz); counting tones are 3000 + profit / 2, halves rounded up.
  EXPECT_EQ(tones, "1976 3000 3001 3001 1976 3002 3001 ");
  EXPECT_EQ(s.realProfit(1), 1);
}

TEST_F(Graph, AHeavyLossHoldsItsToneAtTheLowestTheSpeakerMakes) {
  setWeek(1, 0, 0, 100, 60, 0);  // a loss of 6000
  setWeek(2, 0, 0, 0, 0, 0);
  ASSERT_NO_THROW(profitGraph(rig.g));
  EXPECT_EQ(s.realProfit(1), -6000);
  int lowest = 0;
  for (const ToneSpan& t : rig.host.timeline()) {
    if (t.frequency != 0) {
      EXPECT_GE(t.frequency, 37);
      if (t.frequency == 37) {
        ++lowest;
      }
    }
  }
  // At -5926 and -5927 the tone comes to 37 Hz by itself; from -5928 down to -5999 it
  // would lie under it and is held there.
  EXPECT_EQ(lowest, 2 + 72);
  EXPECT_EQ(cells(rig.m.screen, 23, 2, 16), "Profit:-6000    ");
}

TEST_F(Graph, TheFigureLinePrintsEachCompanysCaptionOverSixteenBlanks) {
  rig.m.screen.enterGraphicsMode();
  s.advertising(1) = 12345;
  s.advertising(2) = 7;
  showFigureLine(rig.g, 5, kAdvertising);
  EXPECT_EQ(cells(rig.m.screen, 23, 2, 19), "Advertising: 12345 ");
  s.unitsSold(1) = 3;
  showFigureLine(rig.g, 2, kUnitsSold);
  // The sixteen blanks do not reach the end of a longer caption.
  EXPECT_EQ(cells(rig.m.screen, 23, 2, 20), "Units Sold: 3   45  ");
  EXPECT_EQ(cells(rig.m.screen, 23, 22, 17), "Units Sold: 0    ");
}

}  // namespace
}  // namespace zf

// The WHAT IF prediction machine: its screen, the selection, the edits, the profit and leaving.
#include <gtest/gtest.h>

#include <string>

#include "controls/whatif.h"
#include "support/screen_cells.h"
#include "support/test_host.h"

namespace zf {
namespace {

using test::cells;

constexpr std::uint8_t kNormal = 0x07;        // 7 on 0
// The same two colours as kNormal with foreground and background swapped, so a highlighted label
// can be told from a plain one by its attribute alone.
constexpr std::uint8_t kHighlighted = 0x70;   // 0 on 7
constexpr std::uint8_t kProfitColour = 0x01;  // 1 on 0

// Each test starts on a fresh rig with labels and figures filled in but the machine not yet
// opened, so a test can still change figures, counters or old predictions before calling
// whatIfOpen.
class WhatIf : public ::testing::Test {
 protected:
  WhatIf() {
    const char* labels[7] = {
        "", "Your price", "Units Sold", "Rufs bought", "Cost per Ruf", "Advertising", "Profit"};
    // Labels are numbered from 1 like the panel rows, so slot 0 of the table only pads the index.
    for (int k = 1; k <= 6; ++k) {
      s.figureLabel[k] = labels[k];
    }
    setFigures(1, 40, 10, 5, 12, 20);  // profit 400 - 60 - 20 = 320
    setFigures(2, 30, 6, 8, 10, 0);    // profit 180 - 80 = 100
  }
  void setFigures(int co, int price, int units, int rufs, int cost, int advertising) {
    s.price(co) = static_cast<Int>(price);
    s.unitsSold(co) = static_cast<Int>(units);
    s.rufsBought(co) = static_cast<Int>(rufs);
    s.costPerRuf(co) = static_cast<Int>(cost);
    s.advertising(co) = static_cast<Int>(advertising);
  }
  // The panel rows 1..5 whose label shows highlighted.
  std::string highlightedRows(int co) {
    // Labels stand on every second screen row, 6 to 14, starting in column 3 for company 1 and
    // column 22 for company 2. The digits of all highlighted rows are joined, so comparing with
    // "3" also proves that the row left behind went back to normal; two lit rows would give
    // something like "23".
    std::string rows;
    for (int k = 1; k <= 5; ++k) {
      if (screen().cellAttribute(2 * k + 4, 19 * co - 16) == kHighlighted) {
        rows += std::to_string(k);
      }
    }
    return rows;
  }
  Screen& screen() { return rig.m.screen; }

  test::Rig rig;
  // Refers into rig, so it has to be declared after it.
  State& s = rig.g.s;
};

TEST_F(WhatIf, OpenDrawsTheFrameBothPanelsAndTheTexts) {
  whatIfOpen(rig.g);
  ASSERT_FALSE(screen().graphicsMode());

  // The shaded frame: light shade down columns 1, 20 and 39, medium shade along rows 4 and
  // 20, the crossings medium.
  for (int row : {5, 12, 19}) {
    for (int column : {1, 20, 39}) {
      EXPECT_EQ(screen().cellCharacter(row, column), 176) << row << "," << column;
    }
    // Column 2 is panel space just inside the frame and column 40 lies beyond its right side; both
    // must stay blank between the two bands.
    EXPECT_EQ(screen().cellCharacter(row, 2), ' ');
    EXPECT_EQ(screen().cellCharacter(row, 40), ' ');
  }
  for (int column : {1, 2, 20, 38, 39}) {
    EXPECT_EQ(screen().cellCharacter(4, column), 177) << column;
    EXPECT_EQ(screen().cellCharacter(20, column), 177) << column;
  }
  EXPECT_EQ(screen().cellCharacter(4, 40), ' ');
  EXPECT_EQ(screen().cellAttribute(4, 1), kNormal);

  // A figure prints with a place for its sign in front and a blank behind, so 40 takes columns 15
  // to 18 and its digits start in column 16.
  EXPECT_EQ(cells(screen(), 6, 3, 16), "Your price   40 ");
  EXPECT_EQ(cells(screen(), 8, 3, 16), "Units Sold   10 ");
  EXPECT_EQ(cells(screen(), 10, 3, 16), "Rufs bought  5  ");
  EXPECT_EQ(cells(screen(), 12, 3, 16), "Cost per Ruf 12 ");
  EXPECT_EQ(cells(screen(), 14, 3, 16), "Advertising  20 ");
  EXPECT_EQ(cells(screen(), 6, 22, 16), "Your price   30 ");
  EXPECT_EQ(cells(screen(), 14, 22, 16), "Advertising  0  ");
  EXPECT_EQ(highlightedRows(1), "");
  EXPECT_EQ(highlightedRows(2), "");
  EXPECT_EQ(screen().cellAttribute(6, 15), kNormal);

  EXPECT_EQ(cells(screen(), 18, 4, 13), "PROFIT = 320 ");
  EXPECT_EQ(cells(screen(), 18, 23, 13), "PROFIT = 100 ");
  EXPECT_EQ(screen().cellAttribute(18, 4), kProfitColour);

  // The three texts come out in the profit lines' colour.
  EXPECT_EQ(cells(screen(), 1, 7, 27), "WHAT IF  Prediction Machine");
  EXPECT_EQ(cells(screen(), 24, 8, 23), "Press PLUNGERS to leave");
  EXPECT_EQ(cells(screen(), 22, 3, 36), "Use direction keys to change numbers");
  for (auto [row, column] : {std::pair{1, 7}, {24, 8}, {22, 3}}) {
    EXPECT_EQ(screen().cellAttribute(row, column), kProfitColour) << row;
  }
}

TEST_F(WhatIf, OpeningRecordsTheWeeksProfitAsThePredictionAndDropsTypedKeys) {
  // Stale predictions are planted for both companies, so the checks below pass only if opening
  // overwrites them with the profit it has just worked out.
  s.predictedProfit(1) = 999;
  s.predictedProfit(2) = -7;
  rig.m.keyboard.press(Keystroke::character('d'));
  whatIfOpen(rig.g);
  EXPECT_EQ(s.realProfit(1), 320);
  EXPECT_EQ(s.predictedProfit(1), 320);
  EXPECT_EQ(s.realProfit(2), 100);
  EXPECT_EQ(s.predictedProfit(2), 100);
  EXPECT_FALSE(rig.m.keyboard.hasWaiting());
  EXPECT_EQ(s.price(1), 40);
}

// The counter picks a row by its remainder: row = counter mod 5 + 1, so 7 means row 3 and 14 means
// row 5. It is kept as a running count and not reduced to 0..4, which is why selAfter can be 8.
struct FirstKeyCase {
  const char* name;
  int sel;     // the counter left from earlier weeks
  int action;  // 0: adjust by step; 1: select by step
  int step;
  int selAfter;
  const char* highlighted;  // rows of company 1 shown highlighted afterwards
  int figureRow;            // the figure expected to change, 0 for none
  int figureAfter;
};

TEST_F(WhatIf, FirstKeyHighlightsTheRememberedRow) {
  // Going down from row 5 takes the counter from 4 to 5, which is row 1 again. Going up from 5
  // gives 4, row 5, but at 0 the counter stays put, so the wrap upwards works only once the
  // counter has passed a full round.
  const FirstKeyCase cases[] = {
      {"raise on row 1", 0, 0, +1, 0, "1", 1, 41},
      {"raise on remembered row 3", 7, 0, +1, 7, "3", 3, 6},
      {"lower on remembered row 5", 14, 0, -1, 14, "5", 5, 19},
      {"down from remembered row 3", 7, 1, +1, 8, "4", 0, 0},
      {"up from remembered row 3", 7, 1, -1, 6, "2", 0, 0},
      {"down from row 5 wraps to row 1", 4, 1, +1, 5, "1", 0, 0},
      {"up on row 1 with counter 0 stays", 0, 1, -1, 0, "1", 0, 0},
      {"up on row 1 with counter 5 wraps to row 5", 5, 1, -1, 4, "5", 0, 0},
  };
  for (const FirstKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::Rig fresh;
    State& st = fresh.g.s;
    for (int k = 1; k <= 5; ++k) {
      st.figureLabel[k] = s.figureLabel[k];
      // Only company 1's figures are copied. The fixture's own machine is never opened in this
      // test, so its figures stay the untouched baseline for the comparison below.
      st.figure[1][k] = s.figure[1][k];
    }
    // Set before opening, because the point is that whatIfOpen keeps the counter yet shows no
    // highlight until the first key.
    st.whatIfSel[1] = static_cast<Int>(c.sel);
    whatIfOpen(fresh.g);
    if (c.action == 0) {
      // Adjusting and selecting take their company from s.co, so it must be set before either
      // call.
      fresh.g.s.co = 1;
      whatIfAdjust(fresh.g, c.step);
    } else {
      fresh.g.s.co = 1;
      whatIfSelectRow(fresh.g, c.step);
    }
    EXPECT_EQ(st.whatIfSel[1], c.selAfter);
    std::string rows;
    for (int k = 1; k <= 5; ++k) {
      // highlightedRows reads the fixture's screen, so the scan is repeated here on the fresh one.
      if (fresh.m.screen.cellAttribute(2 * k + 4, 3) == kHighlighted) {
        rows += std::to_string(k);
      }
    }
    EXPECT_EQ(rows, c.highlighted);
    for (int k = 1; k <= 5; ++k) {
      // Just the named row may differ from the baseline; with figureRow 0 no row matches and all
      // five must be unchanged, as a selection edits nothing.
      const int expected = k == c.figureRow ? c.figureAfter : s.figure[1][k];
      EXPECT_EQ(st.figure[1][k], expected) << "row " << k;
    }
    // Company 2's panel is untouched.
    EXPECT_EQ(st.whatIfSel[2], 0);
    EXPECT_EQ(fresh.m.screen.cellAttribute(6, 22), kNormal);
  }
}

TEST_F(WhatIf, MovingOnRedrawsTheOldRowNormalAndTheFigureKeepsItsEdit) {
  whatIfOpen(rig.g);
  rig.g.s.co = 2;
  whatIfAdjust(rig.g, +1);  // price of company 2: 31
  // Two steps take the counter from 0 to 2, row 3. The edit made on row 1 must survive both moves,
  // and its label must be redrawn unhighlighted.
  whatIfSelectRow(rig.g, +1);
  whatIfSelectRow(rig.g, +1);
  EXPECT_EQ(highlightedRows(2), "3");
  EXPECT_EQ(cells(screen(), 6, 22, 16), "Your price   31 ");
  EXPECT_EQ(s.price(2), 31);
  EXPECT_EQ(s.predictedProfit(2), 31 * 6 - 80);
  EXPECT_EQ(cells(screen(), 18, 23, 13), "PROFIT = 106 ");
  EXPECT_EQ(highlightedRows(1), "");
}

TEST_F(WhatIf, DecreasingZeroKeepsZeroHighlightsAndRecordsAgain) {
  setFigures(1, 40, 10, 0, 0, 0);
  s.whatIfSel[1] = 4;  // advertising
  whatIfOpen(rig.g);
  // The figure and the profit do not change on this press, so without a false value here a skipped
  // record would go unnoticed. The press must put back 40 * 10 = 400.
  s.predictedProfit(1) = 12345;  // so that the record shows
  rig.g.s.co = 1;
  whatIfAdjust(rig.g, -1);
  EXPECT_EQ(s.advertising(1), 0);
  EXPECT_EQ(highlightedRows(1), "5");
  EXPECT_EQ(s.predictedProfit(1), 400);
  EXPECT_EQ(s.realProfit(1), 400);
}

TEST_F(WhatIf, NoFigureGoesBelowZeroAndNoneHasAnUpperLimit) {
  setFigures(1, 1, 0, 0, 0, 32767);
  whatIfOpen(rig.g);
  rig.g.s.co = 1;
  whatIfAdjust(rig.g, -1);
  EXPECT_EQ(s.price(1), 0);
  whatIfAdjust(rig.g, -1);
  EXPECT_EQ(s.price(1), 0);
  // The counter is moved directly to advertising while the machine is open; whatIfAdjust looks it
  // up on each press.
  s.whatIfSel[1] = 4;
  // The biggest figure wraps on a raise and the floor catches it.
  whatIfAdjust(rig.g, +1);
  EXPECT_EQ(s.advertising(1), 0);
}

TEST_F(WhatIf, AShorterProfitLeavesTheOldTailOnScreen) {
  setFigures(1, 100, 1, 0, 0, 0);
  s.whatIfSel[1] = 1;  // units sold
  whatIfOpen(rig.g);
  EXPECT_EQ(cells(screen(), 18, 4, 14), "PROFIT = 100  ");
  rig.g.s.co = 1;
  whatIfAdjust(rig.g, -1);
  EXPECT_EQ(s.realProfit(1), 0);
  // The new " 0 " covers only the first three characters of the old " 100 ": the sign place, the 1
  // and the first 0. The last 0 stays, which reads as "0 0".
  EXPECT_EQ(cells(screen(), 18, 4, 14), "PROFIT = 0 0  ");
}

struct ProfitCase {
  int price, units, rufs, cost, advertising;
  int profit;
};

TEST(ComputeProfit, WorksInSixteenBits) {
  // Results outside -32768..32767 come back shifted by 65536: 200 * 200 = 40000 gives -25536. In
  // the last row the full sum is 1073741824 + 1073709056 + 32768 = 2147483648, one more than a
  // 32-bit int holds, and its low sixteen bits are 0.
  const ProfitCase cases[] = {
      {40, 10, 5, 12, 20, 320},
      {0, 0, 0, 0, 0, 0},
      {0, 0, 100, 50, 0, -5000},
      {200, 200, 0, 0, 0, -25536},      // 40000 wraps round
      {200, 200, 10, 10, 100, -25736},  // 39800 wraps round
      {181, 181, 0, 0, 0, 32761},
      {0, 0, 200, 200, 0, 25536},  // -40000 wraps round
      // Figures no week reaches but a saved file can hold: still 16-bit, never past an int.
      {-32768, -32768, -32768, 32767, -32768, 0},
  };
  for (const ProfitCase& c : cases) {
    SCOPED_TRACE(c.price * c.units);
    test::Rig rig;
    State& s = rig.g.s;
    s.price(2) = static_cast<Int>(c.price);
    s.unitsSold(2) = static_cast<Int>(c.units);
    s.rufsBought(2) = static_cast<Int>(c.rufs);
    s.costPerRuf(2) = static_cast<Int>(c.cost);
    s.advertising(2) = static_cast<Int>(c.advertising);
    // A marker in the other company's profit, to show that computeProfit writes only the company
    // it is given.
    s.realProfit(1) = 77;
    computeProfit(rig.g, 2);
    EXPECT_EQ(s.realProfit(2), c.profit);
    EXPECT_EQ(s.realProfit(1), 77);
  }
}

TEST_F(WhatIf, TheWrappedProfitShowsAndIsPredicted) {
  setFigures(1, 200, 200, 0, 0, 0);
  whatIfOpen(rig.g);
  EXPECT_EQ(s.predictedProfit(1), -25536);
  // The minus sign fills the place that is blank before a positive profit, so nothing separates it
  // from the equals sign.
  EXPECT_EQ(cells(screen(), 18, 4, 15), "PROFIT =-25536 ");
}

TEST_F(WhatIf, BothMustLeaveBeforeTheMachineCloses) {
  whatIfOpen(rig.g);
  rig.g.s.co = 2;
  whatIfLeave(rig.g);
  EXPECT_EQ(s.whatIfLeft[2], 1);
  EXPECT_EQ(s.whatIfLeft[1], 0);
  EXPECT_EQ(s.whatIfDone, 0);
  EXPECT_EQ(cells(screen(), 3, 27, 5), "Leave");
  EXPECT_EQ(screen().cellAttribute(3, 27), 0x89);  // light blue, blinking, on black
  EXPECT_EQ(cells(screen(), 3, 8, 5), "     ");

  // Company 2 leaving twice must not count as both companies having left, so the machine stays
  // open until company 1 presses too.
  whatIfLeave(rig.g);  // a second press only shows Leave again
  EXPECT_EQ(s.whatIfDone, 0);

  rig.g.s.co = 1;
  whatIfLeave(rig.g);
  EXPECT_EQ(cells(screen(), 3, 8, 5), "Leave");
  EXPECT_EQ(s.whatIfDone, 1);

  // Each press plays n40 (622 Hz) and n44 (784 Hz).
  std::string tune;
  for (const ToneSpan& t : rig.host.timeline()) {
    // Spans of frequency 0 are silence and carry no note. Three presses give three pairs, the
    // repeated one by company 2 included.
    if (t.frequency != 0) {
      tune += std::to_string(t.frequency) + " ";
    }
  }
  EXPECT_EQ(tune, "622 784 622 784 622 784 ");
}

}  // namespace
}  // namespace zf

// Easy's painting, a row at a time: where it climbs into its shield, the row it turns into,
// and the way back below the shield, on small views.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "computer/decisions.h"
#include "support/computer_views.h"
#include "support/test_host.h"

namespace zf::computer {
namespace {

using namespace test;

void bare(View& v, int row, int firstColumn, int lastColumn) {
  for (int c = firstColumn; c <= lastColumn; ++c) {
    v.shield.bare[static_cast<std::size_t>(row * ShieldView::kMaxColumns + c)] = true;
  }
}

View at(View v, int x, int y, int dirX, int dirY) {
  v.own = {x, y, dirX, dirY};
  return v;
}

TEST(ComputerPaintSweep, EasyClimbsInAtTheEdgeAndTurnsIntoTheRowItWants) {
  // Company 2, its piece on x 172 + 6n: over the shield (x 210..280) its steps reach x 214
  // and x 280. Row 5 (y 66) is bare all along, row 2 (y 60) at its left end.
  View v = calmField(2);
  v.paint = 100;
  bare(v, 5, 0, 33);
  bare(v, 2, 0, 4);
  View fewBelow = v;
  bare(fewBelow, 9, 10, 12);
  View first = calmField(1);  // company 1, after a sweep to the right (x 105 + 6n)
  first.paint = 100;
  bare(first, 3, 0, 20);
  expectCases({
      // From x 280 a sweep to the left covers every column, from x 214 not the first two.
      {"climbing at the right edge into the bare row: along it to the left", kEasy,
       at(v, 280, 66, 0, -1), '4'},
      {"climbing through a painted row: on up", kEasy, at(v, 280, 70, 0, -1), {}},
      {"three bare cells here, a bare row above: on up to it",
       kEasy,
       at(fewBelow, 280, 74, 0, -1),
       {}},
      {"along the row: across to the far side", kEasy, at(v, 250, 66, -1, 0), {}},
      {"climbing in elsewhere: turns the way with more bare cells", kEasy, at(first, 39, 62, 0, -1),
       'd'},
      {"company 1 at its right edge: to the left, where the first columns are", kEasy,
       at(first, 99, 62, 0, -1), 'a'},
  });
}

TEST(ComputerPaintSweep, EasyGoesBackBelowTheShieldFarEnoughToTypeOnTheWay) {
  View v = calmField(2);
  v.paint = 100;
  bare(v, 5, 0, 33);
  View normal = at(v, 268, 110, 0, 0);
  expectCases({
      {"past the shield's side: down", kEasy, at(v, 208, 66, -1, 0), '2'},
      {"going down beside it: on down to the lane (y 104)", kEasy, at(v, 208, 90, 0, 1), {}},
      {"in the lane at the edge: up", kEasy, at(v, 280, 110, 1, 0), '8'},
      {"in the lane on its way to the edge: the key kept for there",
       kEasy,
       at(v, 232, 110, 1, 0),
       {}},
      {"standing far from the edge: toward it", kEasy, at(v, 202, 110, 0, 0), '6'},
      {"standing two steps from it: no time to stop there, farther off first", kEasy,
       at(v, 268, 110, 0, 0), '4'},
      {"near it at the field's edge, no room to go farther off: toward it", kEasy,
       at(v, 304, 110, 0, 0), '4'},
      {"climbing under the shield: the key kept for the turn", kEasy, at(v, 280, 92, 0, -1), {}},
      {"above the shield: out past its far side, not down through it", kEasy, at(v, 250, 48, 0, 0),
       '6'},
      {"normal steers within the shield: straight up under the bare row", kNormal, normal, '8'},
      {"no paint: easy waits at the bid spot", kEasy,
       [&] {
         View dry = at(v, 280, 110, 1, 0);
         dry.paint = 0;
         return dry;
       }(),
       '4'},
  });
}

// The table's row of one level: its cells between the bars.
std::vector<std::string> rowOf(const std::string& table, const std::string& level) {
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| " + level + " |", 0) == 0) {
      std::vector<std::string> cells;
      std::istringstream parts(line.substr(1));
      for (std::string cell; std::getline(parts, cell, '|');) {
        cells.push_back(cell.substr(1, cell.size() - 2));
      }
      return cells;
    }
  }
  return {};
}

TEST(ComputerPaintSweep, AtTycoonEasyBeatsAnIdleCompanyWithinTwelveWeeks) {
  // At Tycoon the piece crosses its shield faster than easy types; steering within the shield,
  // easy needed 13 to 21 weeks in some of these games.
  const zf::test::ProgramRun run = zf::test::runProgram(
      std::string(ZIMBRO_TOURNAMENT) +
      " --games-vs-idle 8 --games-vs-random 0 --games-per-side 0 --threads 2 --game-level tycoon");
  ASSERT_EQ(run.status, 0) << run.out;
  const std::vector<std::string> easy = rowOf(run.out, "easy");
  ASSERT_EQ(easy.size(), 9u) << run.out;
  EXPECT_EQ(easy[1], "8/8") << "wins";
  EXPECT_EQ(easy[8], "8/8") << "within 12 weeks";
}

}  // namespace
}  // namespace zf::computer

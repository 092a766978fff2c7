// The page a network game's window shows while it waits for the other machine: the join code
// and the whole command to join, wrapped at spaces to the text screen's 40 columns.
#include <gtest/gtest.h>

#include <sstream>

#include "host/present/waiting_screen.h"

namespace zf {
namespace {

// The page's non-blank rows, trailing blanks cut.
std::vector<std::string> rowsOf(const Screen& page) {
  std::vector<std::string> rows;
  std::istringstream grid(page.textGrid());
  std::string row;
  while (std::getline(grid, row)) {
    row.erase(row.find_last_not_of(' ') + 1);
    const auto first = row.find_first_not_of(' ');
    if (first != std::string::npos) {
      rows.push_back(row.substr(first));
    }
  }
  return rows;
}

TEST(WaitingPage, ShowsTheCodeAndTheJoinCommandWrappedAtSpaces) {
  Screen page;
  const std::string command =
      "zimbro --join a-rather-long-machine-name.example:27090 --code 7KQ-M3X";
  drawWaitingPage(page, {"The join code is 7KQ-M3X.", command});
  EXPECT_FALSE(page.graphicsMode());
  const auto rows = rowsOf(page);
  ASSERT_EQ(rows.size(), 4u) << page.textGrid();
  EXPECT_EQ(rows[0], "The join code is 7KQ-M3X.");
  // The command reads back whole when its rows are joined at the spaces they broke.
  EXPECT_EQ(rows[1], "zimbro --join");
  EXPECT_EQ(rows[2] + " " + rows[3], "a-rather-long-machine-name.example:27090 --code 7KQ-M3X");
  for (const auto& row : rows) {
    EXPECT_LE(row.size(), 40u);
  }
}

TEST(WaitingPage, CutsAWordWiderThanARowAndNeverScrolls) {
  Screen page;
  const std::string wide(50, 'x');
  std::vector<std::string> lines(30, "line");
  lines.insert(lines.begin(), wide);
  drawWaitingPage(page, lines);
  const auto rows = rowsOf(page);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], std::string(40, 'x'));
  EXPECT_EQ(rows[1], std::string(10, 'x'));
  // The first row printed stays where it was put: the page did not scroll.
  EXPECT_EQ(page.cellCharacter(kTextRows / 3, 1), 'x');
  EXPECT_EQ(page.cellCharacter(kTextRows, 1), ' ');
}

TEST(WaitingPage, DrawnAgainShowsOnlyTheNewLines) {
  Screen page;
  drawWaitingPage(page, {"Joining 192.0.2.7."});
  drawWaitingPage(page, {"Waiting for the other player."});
  EXPECT_EQ(rowsOf(page), std::vector<std::string>{"Waiting for the other player."});
}

}  // namespace
}  // namespace zf

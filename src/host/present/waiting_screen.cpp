// The waiting page: the lines wrapped to 40 columns and printed on a text screen of the
// host's own.
#include "host/present/waiting_screen.h"

namespace zf {
namespace {

// The rows of one line, broken at spaces; a word wider than a row is cut.
std::vector<std::string> wrapped(const std::string& line) {
  std::vector<std::string> rows;
  std::string row;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t space = line.find(' ', at);
    std::string word = line.substr(at, space == std::string::npos ? std::string::npos : space - at);
    at = space == std::string::npos ? line.size() : space + 1;
    while (word.size() > static_cast<std::size_t>(kTextColumns)) {
      if (!row.empty()) {
        rows.push_back(row);
        row.clear();
      }
      rows.push_back(word.substr(0, kTextColumns));
      word.erase(0, kTextColumns);
    }
    if (word.empty()) {
      continue;
    }
    if (!row.empty() && row.size() + 1 + word.size() > static_cast<std::size_t>(kTextColumns)) {
      rows.push_back(row);
      row.clear();
    }
    row += row.empty() ? word : " " + word;
  }
  if (!row.empty()) {
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

void drawWaitingPage(Screen& page, const std::vector<std::string>& lines) {
  page.enterTextMode();
  page.setColours(7, 0, 0);
  page.clearScreen();
  page.hideCursor();
  int rowNumber = kTextRows / 3;
  for (const std::string& line : lines) {
    for (const std::string& row : wrapped(line)) {
      if (rowNumber > kTextRows - 1) {
        return;  // the last row would scroll the page
      }
      page.locate(rowNumber++, 1 + (kTextColumns - static_cast<int>(row.size())) / 2);
      page.printItems({row});
    }
    ++rowNumber;
  }
}

}  // namespace zf

// A screen of the tutorial's text in the game's own font, and the keys that answer it.
#include "tutorial/text_screen.h"

#include <string>

namespace zf {
namespace {

constexpr int kTitleRow = 2, kFirstLine = 4, kPromptRow = 22, kColumn = 2;
// A minute without an answer and the screen goes on (a menu-like wait of 50 ms a pass).
constexpr int kLongWait = 1200;

void printAt(Screen& screen, int row, std::string_view text) {
  screen.locate(row, kColumn);
  screen.printItems({std::string(text.substr(0, kLineLength))});
}

}  // namespace

TextAnswer showTextScreen(Game& g, std::string_view title, const TextScreen& lines,
                          ScreenKind kind) {
  const bool lesson = kind == ScreenKind::kLesson;
  Screen& screen = g.m.screen;
  screen.enterGraphicsMode();
  screen.clearScreen();
  if (!title.empty()) {
    printAt(screen, kTitleRow, title);
  }
  int row = kFirstLine;
  for (std::string_view line : lines) {
    if (row >= kFirstLine + kScreenLines) {
      break;
    }
    printAt(screen, row++, line);
  }
  printAt(screen, kPromptRow,
          lesson                         ? kPromptKeys
          : kind == ScreenKind::kWelcome ? kPromptWelcome
                                         : kPromptGoodbye);
  printAt(screen, kPromptRow + 1, kPromptLeave);
  g.m.keyboard.flushKeyboard();
  for (int pass = 0; pass < kLongWait; ++pass) {
    const std::string key = g.m.keyboard.pollKey();
    if (key == " " || key == "\r") {
      return TextAnswer::kGoOn;
    }
    if (lesson && key == "?") {
      return TextAnswer::kShowMe;
    }
    if (lesson && key == "n") {
      return TextAnswer::kSkip;
    }
    if (key == "_") {
      leaveTutorial(g);
    }
    g.m.pace(Pace::KeyWait);
  }
  return TextAnswer::kGoOn;
}

void leaveTutorial(Game& g) { g.m.runProgram("main"); }

}  // namespace zf

// The tutorial pupil: what it reads on the screen and the keys those words ask for.
#include "support/tutorial_pupil.h"

#include <algorithm>
#include <cstdlib>

#include "tutorial/lesson_texts.h"
#include "tutorial/lessons.h"

namespace zf::test {
namespace {

// A person takes a moment to read a line and press: a fifth of a second.
constexpr std::uint64_t kReaction = 40;

std::string gridRow(const Game& g, int row) {
  return g.m.screen.textGrid().substr(static_cast<std::size_t>(row - 1) * 41, 40);
}

bool startsWith(const std::string& text, std::string_view start) {
  return text.compare(0, start.size(), start) == 0;
}

// The tutorial's line: the row's first 39 columns (the game's own mark stands in the last).
std::string trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  return line;
}

Keystroke key(char c) { return Keystroke::character(c); }

}  // namespace

void TutorialPupil::keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) {
  if (!game_) {
    return;
  }
  const Game& g = *game_;
  if (gamesStarted_ > 1) {
    if (handedBackAt_ == 0 &&
        g.m.screen.textGrid().find("T = Tutorial Game") != std::string::npos) {
      handedBackAt_ = poll;
    }
    return;  // the game has its own players
  }
  if (startsWith(gridRow(g, 22), " Space:")) {
    std::vector<Keystroke> answer;
    onTextScreen(gridRow(g, 2), answer);
    if (way_ != Way::kReads) {
      out.insert(out.end(), answer.begin(), answer.end());
    }
    return;
  }
  onField(g, poll, out);
}

void TutorialPupil::onTextScreen(const std::string& title, std::vector<Keystroke>& out) {
  const int number = std::atoi(title.c_str());
  if (number > 0 && number != lesson_) {
    lesson_ = number;
    lessonsSeen_.push_back(number);
    askedThisLesson_ = false;
    machinePresses_ = 0;
    weekEndPlan_.clear();
  }
  if (onlyLesson_ != 0 && number > 0 && number != onlyLesson_) {
    out.push_back(key('n'));
    return;
  }
  if ((way_ == Way::kAsksToShow || way_ == Way::kOnlyAsks) && number > 0 && !askedThisLesson_) {
    askedThisLesson_ = true;
    out.push_back(key('?'));
    return;
  }
  out.push_back(key(' '));
}

void TutorialPupil::onField(const Game& g, std::uint64_t poll, std::vector<Keystroke>& out) {
  const State& s = g.s;
  if (lesson_ == onlyLesson_ && onlyLesson_ != 0 && !atStart_) {
    atStart_ = s;
  }
  std::string line =
      s.whatIfMode == 0 && g.m.screen.graphicsMode() ? trimmed(gridRow(g, 25).substr(0, 39)) : "";
  if (!line.empty() && line != lastLine_) {
    if (std::find(linesSeen_.begin(), linesSeen_.end(), line) == linesSeen_.end()) {
      linesSeen_.push_back(line);
    }
    if (lesson_ >= 1 && lesson_ <= kLessonCount &&
        line == lessonText(lessons()[lesson_ - 1].id).done &&
        std::find(lessonsDone_.begin(), lessonsDone_.end(), lesson_) == lessonsDone_.end()) {
      lessonsDone_.push_back(lesson_);
    }
    if (line == kShown && lesson_ == onlyLesson_ && !atShown_) {
      atShown_ = s;
    }
    lastLine_ = line;
    lastRead_ = poll;  // a new line takes a moment to read
  }
  if (way_ == Way::kReads || way_ == Way::kOnlyAsks) {
    return;
  }
  if (way_ == Way::kFollows) {
    followHint(g, line, poll, out);
  }
  if (poll < std::max(lastAction_, lastRead_) + kReaction) {
    return;
  }
  if (way_ == Way::kAsksToShow) {
    if (line == kYourTurn) {
      out.push_back(key(' '));
      lastAction_ = poll;
    }
    return;
  }
  // The week's end lessons: what their last line said, done where it says.
  if (startsWith(line, "Wait. In the machine") || startsWith(line, "Wait. Machine")) {
    weekEndPlan_ = line;  // kept through the week end's other screens
  }
  if (!weekEndPlan_.empty()) {
    if (s.whatIfMode == 1 && machinePresses_ < 2) {
      out.push_back(key(machinePresses_ == 0 ? 's' : '5'));
      ++machinePresses_;
      lastAction_ = poll;
    } else if (s.whatIfMode == 0) {
      machinePresses_ = 0;
    }
    if (g.m.screen.textGrid().find("To launch, press button.") != std::string::npos &&
        startsWith(weekEndPlan_, "Wait. Machine")) {
      out.push_back(key('s'));
      lastAction_ = poll;
    }
  }
}

// What the pupil sees for the signs that the hints name, as a player judges them from the
// pictures: the piece touching a Ruf of its own, its top beside a lamp, its middle over a
// stall's middle, and so on.
bool TutorialPupil::sees(const Game& g, const std::string& line) const {
  const State& s = g.s;
  const int x = s.pieceX[1], y = s.pieceY[1], middle = x + 5;
  // The Ruf under the tutorial's arrow: the leftmost of the pupil's own.
  auto ownRufs = [&](auto test) {
    int marked = 0;
    for (int i = 1; i <= 5; ++i) {
      if (s.rufX[i] != 0 && (marked == 0 || s.rufX[i] < s.rufX[marked])) {
        marked = i;
      }
    }
    return marked != 0 && test(s.rufX[marked], s.rufY[marked]);
  };
  auto has = [&](std::string_view words) { return line.find(words) != std::string::npos; };
  if (has("touch the Ruf")) {
    return ownRufs(
        [&](int rx, int ry) { return x < rx + 5 && rx < x + 11 && y < ry + 5 && ry < y + 15; });
  }
  if (has("level with the Ruf")) {
    return ownRufs([&](int, int ry) { return y < ry + 5 && ry < y + 15; });
  }
  if (has("middle of a stall") || has("stall's middle")) {
    for (int k = 1; k <= 6; ++k) {
      const int stallMiddle = 18 + 48 * (k - 1) + 16;
      if (s.rufPrice[k] != 0 && std::abs(middle - stallMiddle) <= 8) {
        return true;
      }
    }
    return false;
  }
  if (has("top is by the lamp")) {
    return y >= 64 && y <= 79;  // the lamps stand at y 64..79
  }
  if (has("under the lamp")) {
    return middle >= 135 && middle <= 142;  // the advertising lamp, x 134..143
  }
  const int arrowX = s.auctioneerX + 8, arrowY = 96;  // the marker at Hyam Mighty's board
  if (has("over the arrow")) {
    return x < arrowX + 5 && arrowX < x + 11;
  }
  if (has("level with the arrow")) {
    return y < arrowY + 3 && arrowY < y + 15;
  }
  if (has("under your shield")) {
    return middle >= 39 && middle <= 109;  // the shield's panel
  }
  return false;
}

// "Tap K: ..." types K; "Press s now: ..." types s; "Tap K; tap L <sign>" and "Tap K; s
// <sign>" type K, then L (or s) once the sign shows; "Tap L <sign>" and "Press s when
// <sign>" wait for the sign; "Wait..." types nothing.
void TutorialPupil::followHint(const Game& g, const std::string& line, std::uint64_t poll,
                               std::vector<Keystroke>& out) {
  if (line != hintLine_) {
    hintLine_ = line;
    firstDone_ = false;
    secondDone_ = false;
  }
  if (startsWith(line, "Wait") || line.empty()) {
    return;
  }
  const bool readIt = poll >= std::max(lastAction_, lastRead_) + kReaction;
  const auto semicolon = line.find("; ");
  const bool signed_ = line.find(" when ") != std::string::npos ||
                       line.find(" over ") != std::string::npos ||
                       line.find(" level with ") != std::string::npos;
  if (startsWith(line, "Press s now")) {
    if (readIt) {
      out.push_back(key('s'));
      lastAction_ = poll;
    }
    return;
  }
  char first = 0, second = 0;
  if (startsWith(line, "Tap ")) {
    if (semicolon != std::string::npos) {
      first = line[4];
      const std::string rest = line.substr(semicolon + 2);
      second = startsWith(rest, "tap ") ? rest[4] : 's';
    } else if (signed_) {
      second = line[4];
    } else {
      first = line[4];
    }
  } else if (startsWith(line, "Press s when")) {
    second = 's';
  } else if (line.find("Tap w") != std::string::npos) {
    first = 'w';  // "The seller closed. Tap w: walk out."
  }
  if (first != 0 && !firstDone_) {
    if (readIt) {
      out.push_back(key(first));
      firstDone_ = true;
      lastAction_ = poll;
    }
    return;
  }
  if (second != 0 && !secondDone_ && sees(g, line)) {
    out.push_back(key(second));
    secondDone_ = true;
    lastAction_ = poll;
  }
}

}  // namespace zf::test

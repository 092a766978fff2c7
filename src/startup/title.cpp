// The title screen: "Zimbro Fandle" slid in letter by letter, one note of the title tune a
// step, while buyers walk in along the top and stop in a row.
#include "startup/title.h"

#include "economy/market.h"

namespace zf {
namespace {

constexpr const char* kTitleLine1 = "  Zimbro ";
constexpr const char* kTitleLine2 = "  Fandle ";
constexpr int kLetters = 9;
constexpr int kWalkFrames = 7;
constexpr int kBuyerStart = 80;

// The notice under the picture: the keys of both companies and the keys they share.
constexpr const char* kNotice1 = "Company 1: w a d x move, button s";
constexpr const char* kNotice2 = "Company 2: keypad 8 4 6 2, button 5";
constexpr const char* kNotice3 = "Both: p pause, ( or F1 save, _ stop";

}  // namespace

void titleStep(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;
  ++s.slideStepIn;
  const int n = s.slideStepIn;
  g.m.speaker.playMusic("n" + s.titleTune.substr(2 * n - 2, 2));
  // The blank in front wipes the letter's last place: the letter moves one column a step.
  const int letter = 10 - s.tmpB - 1;
  screen.locate(5, s.loopJ + 14);
  screen.printItems({std::string(" ") + kTitleLine1[letter]});
  screen.locate(7, s.loopJ + 14);
  screen.printItems({std::string(" ") + kTitleLine2[letter]}, true);
}

void showTitle(Game& g) {
  State& s = g.s;
  Screen& screen = g.m.screen;
  screen.clearScreen();
  s.slideStepIn = 0;
  screen.fillBox(84, 0, 226, 68, 3);
  g.m.speaker.playMusic("mbl36");
  screen.putImage(94, 80, s.store2Picture, PutAction::Xor);
  screen.locate(21, 4);
  screen.printItems({kNotice1}, true);
  screen.locate(22, 3);
  screen.printItems({kNotice2}, true);
  screen.locate(23, 3);
  screen.printItems({kNotice3});
  g.m.speaker.playMusic("mb");
  s.buyerX = kBuyerStart;
  s.buyerOldX = kBuyerStart;
  for (s.tmpB = 1; s.tmpB <= kLetters; ++s.tmpB) {
    screen.putImage(s.buyerX, 0, s.buyerWalk0, PutAction::Xor);
    s.titleSlideLen = static_cast<Int>(10 - s.tmpB);
    for (s.loopJ = 1; s.loopJ <= s.titleSlideLen; ++s.loopJ) {
      for (s.loopI = 1; s.loopI <= kWalkFrames; ++s.loopI) {
        s.buyerX += 2;
        drawBuyerFrame(g, s.loopI);
        s.buyerOldX = s.buyerX;
        // A short fixed pause per frame sets the walk's pace.
        g.m.pace(Pace::TitleFrame);
      }
      titleStep(g);
    }
    // This buyer stays where it stopped; the next one starts at the left again.
    s.buyerX = kBuyerStart;
    s.buyerOldX = kBuyerStart;
  }
  g.m.speaker.playMusic("mfp1p1p1mb");
}

}  // namespace zf

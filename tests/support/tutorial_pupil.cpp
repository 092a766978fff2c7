// The tutorial pupil: what it reads on the screen and which keys it types for each lesson.
#include "support/tutorial_pupil.h"

#include <cstdlib>

namespace zf::test {
namespace {

constexpr Int kDocked = 163;
constexpr Int kDockRow = 122;  // where a piece driven down from its start stops

std::string gridRow(const Game& g, int row) {
  return g.m.screen.textGrid().substr(static_cast<std::size_t>(row - 1) * 41, 40);
}

Keystroke key(char c) { return Keystroke::character(c); }

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

void TutorialPupil::keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) {
  if (!game_ || gamesStarted_ > 1) {
    return;  // the game has its own players
  }
  const Game& g = *game_;
  if (gridRow(g, 22).find("Space: go on") != std::string::npos) {
    const std::string title = gridRow(g, 2);
    const int number = std::atoi(title.c_str());
    if (number > 0 && number != lesson_) {
      lesson_ = number;
      lessonsSeen_.push_back(number);
    }
    if (types_) {
      ++screensRead_;
      out.push_back(key(' '));
    }
    return;
  }
  if (types_) {
    onField(g.s, poll, out);
  }
}

void TutorialPupil::steer(const State& s, int wantX, int wantY, std::vector<Keystroke>& out) {
  const int dx = s.dirX[1], dy = s.dirY[1];
  if (dx == wantX && dy == wantY) {
    return;
  }
  if (wantX == 0 && wantY == 0) {
    out.push_back(key(dx > 0 ? 'a' : dx < 0 ? 'd' : dy > 0 ? 'w' : 'x'));
  } else if (wantY != 0) {
    out.push_back(key(wantY > 0 ? 'x' : 'w'));
  } else {
    out.push_back(key(wantX > 0 ? 'd' : 'a'));
  }
}

bool TutorialPupil::goTo(const State& s, int x, int y, int tolX, int tolY,
                         std::vector<Keystroke>& out) {
  const int ex = x - s.pieceX[1], ey = y - s.pieceY[1];
  int wantX = 0, wantY = 0;
  if (std::abs(ex) >= tolX) {
    wantX = sign(ex);
  } else if (std::abs(ey) >= tolY) {
    wantY = sign(ey);
  }
  steer(s, wantX, wantY, out);
  return wantX == 0 && wantY == 0 && s.dirX[1] == 0 && s.dirY[1] == 0;
}

void TutorialPupil::onField(const State& s, std::uint64_t poll, std::vector<Keystroke>& out) {
  // The plunger now and then, not at every poll: a press a second at most.
  const bool mayPress = poll >= lastPress_ + 200;
  auto press = [&](char c) {
    if (mayPress) {
      out.push_back(key(c));
      lastPress_ = poll;
    }
  };
  switch (lesson_) {
    case 1:
      steer(s, 1, 0, out);
      break;
    case 2:
      steer(s, -1, 0, out);
      break;
    case 3:
      if (s.pieceY[1] == kDocked) {
        if (s.sellerOf[1] == 0) {
          out.push_back(key('w'));  // the seller closed: out, and to another one
        } else if (s.rufPrice[s.sellerOf[1]] < dockPrice_) {
          press('s');
        }
        break;
      }
      for (int k = 3; k >= 1; --k) {
        if (s.rufPrice[k] != 0 && s.sellerOf[2] != k) {
          if (goTo(s, s.rufSellerX[k], kDockRow, 6, 6, out)) {
            dockPrice_ = s.rufPrice[k];
            press('s');
          }
          break;
        }
      }
      break;
    case 4:
      for (int i = 1; i <= 5; ++i) {
        if (s.rufX[i] != 0) {
          if (goTo(s, s.rufX[i] - 3, s.rufY[i] - 6, 6, 8, out)) {
            press('s');
          }
          break;
        }
      }
      break;
    case 5:
      if (s.conveyorOn[1] == 0 && goTo(s, s.targetX[1], s.targetY[1], 6, 8, out)) {
        press('s');
      }
      break;
    case 6:
      if (s.advertising(1) < 3 && goTo(s, s.targetX[2], s.targetY[2], 6, 8, out)) {
        press('s');
      }
      break;
    case 7:
      if (s.auctionActive == 1 && s.highBidder != 1 && goTo(s, s.auctioneerX + 5, 90, 6, 6, out)) {
        press('s');
      }
      break;
    case 8:
    case 9:
      if (s.pieceY[1] > 70) {
        goTo(s, 40, 68, 6, 4, out);
      } else {
        steer(s, s.pieceX[1] > 100 ? -1 : (s.dirX[1] == 0 ? 1 : s.dirX[1]), 0, out);
      }
      break;
    case 10:
    case 11:
      if (s.whatIfMode == 1) {
        if (s.whatIfLeft[1] == 0) {
          press('s');
        } else if (s.whatIfLeft[2] == 0) {
          out.push_back(key('5'));
        }
      } else if (lesson_ == 11) {
        press('s');  // ready for the launch offer, harmless on the field
      }
      break;
    default:
      break;
  }
}

}  // namespace zf::test

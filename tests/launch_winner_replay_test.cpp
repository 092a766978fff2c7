// A whole game to a winner: a player buys paint at Hyam Mighty's auctions, paints the shield,
// saves, launches and wins; the keys it pressed, replayed, give the same game and the fresh
// start at the title.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "frame/startup.h"
#include "host/headless/headless_host.h"
#include "host/run_game.h"
#include "platform/failure.h"
#include "startup/saved_game.h"
#include "support/test_host.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// A headless host that lets a player decide a key before each poll.
class PlayerHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  void attach(const Screen& screen, Keyboard& keyboard) override {
    HeadlessHost::attach(screen, keyboard);
    keyboard_ = &keyboard;
    ++attaches;
  }
  void beforePoll() override {
    HeadlessHost::beforePoll();
    if (player && keyboard_ && !keyboard_->hasWaiting()) {
      if (const char key = player()) {
        keyboard_->press(Keystroke::character(key));
      }
    }
  }
  std::function<char()> player;
  int attaches = 0;

 private:
  Keyboard* keyboard_ = nullptr;
};

// Company 1's player: bids whenever an auction is open and it does not hold the bid, paints
// every bare pixel of its shield, saves and ends the week when the shield is whole, leaves the
// prediction machine for both, and launches when offered. Company 2 stands still.
class Player {
 public:
  explicit Player(Game& g) : g_(g) {}

  char next() {
    State& s = g_.s;
    ++polls_;
    if (polls_ == 1) {
      return 'p';
    }
    if (polls_ == 2) {
      return '1';
    }
    if (s.paint(1) == lastPaint_ + 150) {
      ++auctionsWon;
    }
    lastPaint_ = s.paint(1);
    if (s.whatIfMode == 1) {
      betweenWeeks_ = true;
      if (!left1_) {
        left1_ = true;
        return 's';
      }
      if (!left2_) {
        left2_ = true;
        return '5';
      }
      return 0;
    }
    if (betweenWeeks_) {
      // The launch offer puts both ships on the ground; the price entry and the survey come
      // before it with the pieces still where the week end left them.
      if (s.pieceY[1] == 120 && s.pieceY[2] == 120 && s.rocketVY[1] == 0) {
        ++launches;
        return 's';
      }
      if (s.pieceY[2] != 86) {
        return 0;
      }
      betweenWeeks_ = left1_ = left2_ = false;
    }
    return play();
  }

  int auctionsWon = 0;
  int launches = 0;
  int saves = 0;

 private:
  char play() {
    State& s = g_.s;
    const int px = s.pieceX[1];
    const int py = s.pieceY[1];
    int tx = 0, ty = 0;
    const bool bare = firstBare(tx, ty);
    if (bare && s.paint(1) > 0) {
      return steer(tx, ty, 0);
    }
    if (bare) {
      // Out of paint: an auction waits, can in the middle, until somebody bids.
      const bool holdingBid = s.bidTimer > 0 && s.highBidder == 1;
      if (s.auctionActive == 1 && !holdingBid && s.cash(1) >= s.paintPrice + 5) {
        const int bx = s.auctioneerX + 5;
        if (std::abs(px - bx) < 9 && std::abs(py - 90) < 9) {
          return 's';
        }
        return steer(bx, 90, 8);
      }
      return stop();
    }
    // Off the shield, so that nothing bare hides under the piece, and then the save.
    if (std::abs(px - 137) > 6 || std::abs(py - 100) > 6) {
      return steer(137, 100, 6);
    }
    if (s.dirX[1] != 0 || s.dirY[1] != 0) {
      return stop();
    }
    if (s.saveRequested == 0) {
      ++saves;
      return '(';
    }
    return 0;
  }

  // The piece position whose paint dot covers the first bare pixel of the shield, row by row:
  // driven there upright first, the piece paints the rows in a serpentine.
  bool firstBare(int& tx, int& ty) const {
    const State& s = g_.s;
    for (int y = 54; y <= 76; ++y) {
      for (int x = 41; x <= 108; ++x) {
        if (underPiece(x, y) || g_.m.screen.pointColour(x, y) != 0) {
          continue;
        }
        // The dot lands at (x + 5, y - 2) of the piece; x stays odd and y even all week.
        const int cx = (x - 5) % 2 != 0 ? x - 5 : x - 6;
        const int cy = (y + 2) % 2 == 0 ? y + 2 : y + 1;
        if (cx != s.pieceX[1] || cy != s.pieceY[1]) {
          tx = cx;
          ty = cy;
          return true;
        }
      }
    }
    return false;
  }

  bool underPiece(int x, int y) const {
    const State& s = g_.s;
    for (int c = 1; c <= 2; ++c) {
      if (x >= s.pieceX[c] && x <= s.pieceX[c] + 10 && y >= s.pieceY[c] && y <= s.pieceY[c] + 14) {
        return true;
      }
    }
    return false;
  }

  // The key that turns the piece toward the target, one axis at a time.
  char steer(int tx, int ty, int tolerance) {
    const State& s = g_.s;
    const int dx = tx - s.pieceX[1];
    const int dy = ty - s.pieceY[1];
    int wantX = 0, wantY = 0;
    const bool needX = std::abs(dx) > tolerance;
    const bool needY = std::abs(dy) > tolerance;
    if (needY) {
      wantY = dy > 0 ? 1 : -1;
    } else if (needX) {
      wantX = dx > 0 ? 1 : -1;
    }
    if (wantX == 0 && wantY == 0) {
      return stop();
    }
    if (s.dirX[1] == wantX && s.dirY[1] == wantY) {
      return 0;
    }
    if (wantX != 0) {
      return wantX > 0 ? 'd' : 'a';
    }
    return wantY > 0 ? 'x' : 'w';
  }

  char stop() const {
    const State& s = g_.s;
    if (s.dirX[1] != 0) {
      return s.dirX[1] > 0 ? 'a' : 'd';
    }
    if (s.dirY[1] != 0) {
      return s.dirY[1] > 0 ? 'w' : 'x';
    }
    return 0;
  }

  Game& g_;
  std::uint64_t polls_ = 0;
  Int lastPaint_ = 0;
  bool betweenWeeks_ = false, left1_ = false, left2_ = false;
};

std::string textRow(const Screen& screen, int row) {
  return screen.textGrid().substr((row - 1) * 41, 40);
}

TEST(WholeGame, PaintBoughtTheShieldPaintedALaunchAWinnerAndAFreshStart) {
  test::TempFolder played;
  const fs::path record = played.path() / "keys.txt";
  std::uint64_t pollsPlayed = 0;
  {
    HeadlessOptions options;
    options.gameFolder = played.path();
    options.programFolder = played.path();
    options.record = record;
    options.polls = 2'000'000;  // a game that went wrong ends the test instead of running on
    PlayerHost host(options);
    Machine m(host);
    Game g(m);
    Player player(g);
    host.player = [&] { return player.next(); };
    try {
      startUp(g);
      FAIL() << "the start-up came back";
    } catch (const ProgramRun& run) {
      EXPECT_EQ(run.name, "main");
    } catch (const HostEndsRun&) {
      FAIL() << "no winner in " << host.polls() << " polls; paint " << g.s.paint(1)
             << ", auctions won " << player.auctionsWon << ", week " << g.s.weekNumber;
    }
    pollsPlayed = host.polls();
    EXPECT_GE(player.auctionsWon, 1);
    EXPECT_GE(player.saves, 1);
    EXPECT_GE(player.launches, 1);
    EXPECT_EQ(g.s.pieceY[1], 1) << "ship 1 reached the top";
    EXPECT_EQ(textRow(m.screen, 6).substr(6, 6), "Winner");
    EXPECT_EQ(g.s.weekNumber % 2, 1) << "launches follow odd weeks";
    ASSERT_TRUE(fs::exists(played.path() / "data"));
    // The save made on the way reads back as a good saved game.
    test::Rig reader;
    test::writeFile(reader.folder.path() / "data", test::readFile(played.path() / "data"));
    EXPECT_EQ(loadGame(reader.g), std::nullopt);
    EXPECT_EQ(reader.g.s.weekTicks, 15250);
  }

  // The same keys on a fresh machine: the same game, the restart, and the title and the menu
  // of the new run.
  test::TempFolder replayed;
  HeadlessOptions options;
  options.keys = KeyScript::load(record);
  options.gameFolder = replayed.path();
  options.programFolder = replayed.path();
  options.polls = pollsPlayed + 1;  // the first poll of the new run's menu
  PlayerHost host(options);
  bool endedInMenu = false;
  const RunResult result = runGame(host, [&](const Game& g) {
    endedInMenu = textRow(g.m.screen, 8).substr(11, 17) == "P = Play new game";
    EXPECT_EQ(g.s.weekNumber, 0);
    EXPECT_EQ(g.s.cash(1), 1200);
    EXPECT_EQ(g.s.slideStepIn, 45) << "the new run showed the title";
  });
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(host.attaches, 2) << "the game started afresh once";
  EXPECT_TRUE(endedInMenu);
  EXPECT_EQ(test::readFile(replayed.path() / "data"), test::readFile(played.path() / "data"));
}

}  // namespace
}  // namespace zf

// The computer player sees what the screen shows and nothing else: its readings equal the
// figures the screen shows, the same screen with other hidden values gives the same key at
// every screen, and it reads the screen again only when the screen has changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <memory>

#include "computer/computer_player.h"
#include "computer/decisions.h"
#include "computer/memory.h"
#include "computer/screen_text.h"
#include "computer/sight.h"
#include "economy/price_entry.h"
#include "frame/startup.h"
#include "frame/status.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "support/computer_games.h"
#include "support/test_host.h"

namespace zf::computer {
namespace {

using test::viewOf;

// Looks at the game before every poll of a computer game and checks what each company's view
// says against the game; with `fairness` it also asks each level for its key, changes what
// no screen shows, and asks again.
class Inspector : public KeySource {
 public:
  explicit Inspector(Game*& game) : game_(game) {}
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>&) override {
    Game& g = *game_;
    const State& s = g.s;
    for (int co = 1; co <= 2; ++co) {
      // The view as a player builds it: the screen, then its memory of what is hidden now.
      View v = viewOf(g, co, seen_[co]);
      remember(seen_[co], v, last_[co]);
      recall(v, seen_[co]);
      last_[co] = v;
      ++phases[v.phase];
      if (v.phase == Phase::kField) {
        checkField(g, v, co);
      }
      if (v.phase == Phase::kWhatIf) {
        for (int k = 1; k <= 5; ++k) {
          ASSERT_EQ(v.figures[k], s.figure[co][k]) << "row " << k << " poll " << poll;
        }
        ASSERT_EQ(v.leftMachine, s.whatIfLeft[co] == 1);
      }
      if (poll % 7 == 0 && v.phase != Phase::kNothing) {
        checkFairness(g, co, poll);
      }
    }
    // The game's passes of play run only where the view sees the field.
    if (s.whatIfMode == 0 && s.tick != lastTick_ && s.tick > 1 && s.pieceX[1] != 0 &&
        s.rocketVY[1] == 0 && s.rocketVY[2] == 0 && g.m.screen.graphicsMode()) {
      ASSERT_EQ(viewOf(g, 1, {}).phase, Phase::kField) << "poll " << poll;
    }
    lastTick_ = s.tick;
  }

  std::map<Phase, int> phases;
  std::map<Phase, int> fairChecks;
  int paintPricesRead = 0, paintPricesHidden = 0;

 private:
  void checkField(const Game& g, const View& v, int co) {
    const State& s = g.s;
    const int other = 3 - co;
    ASSERT_EQ(v.cash, s.cash(co));
    ASSERT_EQ(v.otherCash, s.cash(other));
    ASSERT_EQ(v.price, s.price(co)) << "as the price entry showed it";
    ASSERT_EQ(v.otherPrice, s.price(other));
    ASSERT_EQ(v.stock, std::min<int>(59, s.stock(co))) << "the grid shows 59 at most";
    ASSERT_EQ(v.otherStock, std::min<int>(59, s.stock(other)));
    ASSERT_EQ(v.rufsHeld, std::min<int>(59, s.rufsHeld(co)));
    ASSERT_EQ(v.weekParity, s.weekParity) << g.m.screen.textGrid() << s.tick;
    // The paint price is read where no piece stands over it, and then it is the game's.
    if (const auto shown = numberAt(g.m.screen, 14, 22 * s.weekParity + 7, 3); shown) {
      ASSERT_EQ(*shown, s.paintPrice);
      ASSERT_EQ(v.paintPrice, s.paintPrice);
      ++paintPricesRead;
    } else {
      ++paintPricesHidden;
    }
    for (int k = 1; k <= 6; ++k) {
      ASSERT_EQ(v.sellerPrice[k], s.rufPrice[k]) << "seller " << k;
    }
    if (v.rufsHeld > 0) {
      ASSERT_GE(v.newestRufMark, 1) << "the top mark's shape is a Ruf's quality";
      ASSERT_LE(v.newestRufMark, 3);
    }
  }

  // What no screen shows: both companies' quality and paint, Synannas above the grid, the
  // sellers' qualities, the random generator, the buyers to come and the fail heights.
  void checkFairness(Game& g, int co, std::uint64_t poll) {
    const Recollection memory;
    Key before[3];
    for (int l = 0; l < 3; ++l) {
      before[l] = decide(viewOf(g, co, memory), skillOf(static_cast<ComputerLevel>(l)), true, 2);
    }
    const State saved = g.s;
    const Random savedRandom = g.m.rng;
    State& s = g.s;
    for (int c = 1; c <= 2; ++c) {
      s.quality[c] = c == co ? 0.4f : 2.9f;
      s.paint(c) = static_cast<Int>(c == co ? 0 : 900);
      if (s.stock(c) >= 59) {
        s.stock(c) = static_cast<Int>(s.stock(c) + 40);
      }
      s.failHeight[c] = 1;
    }
    for (int k = 1; k <= 6; ++k) {
      s.rufSellerQuality[k] = static_cast<Int>(4 - s.rufSellerQuality[k]);
    }
    s.buyersPerWeek = 3;
    for (int i = 0; i < 17; ++i) {
      g.m.rng.next();
    }
    for (int l = 0; l < 3; ++l) {
      const Key after =
          decide(viewOf(g, co, memory), skillOf(static_cast<ComputerLevel>(l)), true, 2);
      EXPECT_EQ(after, before[l]) << "level " << l << " company " << co << " poll " << poll;
    }
    ++fairChecks[viewOf(g, co, memory).phase];
    g.s = saved;
    g.m.rng = savedRandom;
  }

  Game*& game_;
  Int lastTick_ = -1;
  Recollection seen_[3];
  View last_[3];
};

// A game of two computers at Tycoon for `polls` polls, with the inspector looking on.
struct InspectedGame {
  explicit InspectedGame(std::uint64_t polls, ComputerLevel one, ComputerLevel two)
      : inspector(std::make_shared<Inspector>(game)),
        played(test::playComputers(polls, one, two, inspector, game)) {}
  Game* game = nullptr;
  std::shared_ptr<Inspector> inspector;
  test::ComputerGame played;
};

TEST(ComputerScreen, WhatItReadsIsWhatTheScreenShowsAndHiddenValuesChangeNoKey) {
  const InspectedGame game(90'000, ComputerLevel::kHard, ComputerLevel::kEasy);
  const auto& in = *game.inspector;
  EXPECT_GT(in.phases.at(Phase::kField), 50'000);
  EXPECT_GT(in.phases.at(Phase::kWhatIf), 100);
  EXPECT_GT(in.phases.at(Phase::kPriceEntry), 100);
  EXPECT_GT(in.phases.at(Phase::kLaunchOffer), 10);
  for (Phase p : {Phase::kField, Phase::kWhatIf, Phase::kPriceEntry, Phase::kLaunchOffer,
                  Phase::kLevelChoice}) {
    EXPECT_GT(in.fairChecks.count(p), 0u) << "the fairness was tried at phase " << int(p);
  }
  EXPECT_GT(in.paintPricesRead, 10'000) << "hidden " << in.paintPricesHidden;
  // The players looked only when the screen had changed: far fewer looks than polls.
  EXPECT_LT(game.played.looks[1], game.played.polled * 3 / 4);
  EXPECT_GT(game.played.looks[1], 1000u);
}

TEST(ComputerScreen, ItReadsAgainOnlyWhenTheScreenChanged) {
  // A game started by the first player, stopped at its field; the second player is then
  // shown the same screen, a change it does not read, and a change where it reads.
  test::TempFolder folder;
  HeadlessOptions o;
  o.gameFolder = folder.path();
  o.programFolder = folder.path();
  o.polls = 1500;
  auto starter = std::make_shared<ComputerPlayer>(1, ComputerLevel::kNormal, true, 1);
  auto idle = std::make_shared<ComputerPlayer>(2, ComputerLevel::kHard);
  idle->setActive(false);
  o.sources = {starter, idle};
  HeadlessHost host(std::move(o));
  Machine machine(host);
  Game g(machine);
  starter->watch(g);
  idle->watch(g);
  try {
    startUp(g);
  } catch (const HostEndsRun&) {
  }
  EXPECT_EQ(idle->looks(), 0u) << "a seat the person plays reads nothing";
  EXPECT_GT(starter->looks(), 0u);

  ComputerPlayer player(2, ComputerLevel::kHard);
  player.watch(g);
  std::vector<Keystroke> keys;
  player.keysBefore(1, keys);
  ASSERT_EQ(player.lastLook().phase, Phase::kField);
  struct Change {
    const char* what;
    std::function<void()> change;
    bool looksAgain;
    int cashReads, sellerReads;  // its cash line and seller 3's price read afresh
    int cashSeen;
  };
  const int cash = g.s.cash(2);
  const std::vector<Change> table = {
      {"unchanged", [] {}, false, 0, 0, cash},
      {"changed elsewhere", [&] { g.m.screen.plot(160, 150, 3); }, true, 0, 0, cash},
      {"unchanged again", [] {}, false, 0, 0, cash},
      {"changed where it reads",
       [&] {
         g.s.cash(2) = static_cast<Int>(cash - 321);
         showCash(g, 2);
       },
       true, 1, 0, cash - 321},
      {"drawn over with the same pixels", [&] { showCash(g, 2); }, true, 1, 0, cash - 321},
      {"another figure changed",
       [&] {
         g.m.screen.locate(20, 16);
         g.m.screen.printItems({"77"});
       },
       true, 0, 1, cash - 321},
      {"the other company's cash line", [&] { showCash(g, 1); }, true, 0, 0, cash - 321},
  };
  const computer::Readings& kept = player.readings();
  for (const Change& c : table) {
    const std::uint64_t before = player.looks();
    const std::uint64_t cashReads = kept.cash[2].reads();
    const std::uint64_t sellerReads = kept.sellers[3].reads();
    c.change();
    player.keysBefore(2, keys);
    EXPECT_EQ(player.looks() - before, c.looksAgain ? 1u : 0u) << c.what;
    EXPECT_EQ(kept.cash[2].reads() - cashReads, static_cast<std::uint64_t>(c.cashReads)) << c.what;
    EXPECT_EQ(kept.sellers[3].reads() - sellerReads, static_cast<std::uint64_t>(c.sellerReads))
        << c.what;
    EXPECT_EQ(player.lastLook().cash, c.cashSeen) << c.what;
    // What it sees is what a fresh look sees.
    const View fresh = buildView(g.m.screen, sightOf(g, 2), 2, false);
    EXPECT_EQ(player.lastLook().cash, fresh.cash) << c.what;
    EXPECT_EQ(player.lastLook().sellerPrice, fresh.sellerPrice) << c.what;
    EXPECT_EQ(player.lastLook().own.x, fresh.own.x) << c.what;
  }
  EXPECT_EQ(player.lastLook().sellerPrice[3], 77) << "seller 3's new price, read afresh";
}

struct AtThePriceEntry {};

// Stops the run once the price entry's countdown has run a few passes.
class StopInThePriceEntry : public KeySource {
 public:
  explicit StopInThePriceEntry(Game*& game) : game_(game) {}
  void keysBefore(std::uint64_t, std::vector<Keystroke>&) override {
    if (viewOf(*game_, 2).phase == Phase::kPriceEntry && game_->s.priceTimer < 55.0f) {
      throw AtThePriceEntry{};
    }
  }

 private:
  Game*& game_;
};

TEST(ComputerScreen, InThePriceEntryTheCountdownAloneLeavesItsViewAndEveryOtherChangeIsSeen) {
  test::TempFolder folder;
  HeadlessOptions o;
  o.gameFolder = folder.path();
  o.programFolder = folder.path();
  Game* game = nullptr;
  auto starter = std::make_shared<ComputerPlayer>(1, ComputerLevel::kNormal, true, 1);
  auto player = std::make_shared<ComputerPlayer>(2, ComputerLevel::kHard);
  o.sources = {starter, player, std::make_shared<StopInThePriceEntry>(game)};
  HeadlessHost host(std::move(o));
  Machine machine(host);
  Game g(machine);
  game = &g;
  starter->watch(g);
  player->watch(g);
  try {
    startUp(g);
  } catch (const AtThePriceEntry&) {
  }
  ASSERT_EQ(player->lastLook().phase, Phase::kPriceEntry);
  State& s = g.s;
  Screen& screen = g.m.screen;
  const auto countdown = [&] {
    s.priceTimer = s.priceTimer - 0.1f;
    screen.locate(21, 21);
    screen.printItems({floorReal(s.priceTimer)});
  };
  const auto priceStep = [&](int co, int step) {
    return [&g, &s, co, step] {
      s.co = static_cast<Int>(co);
      s.tmpB = static_cast<Int>(step);
      showPrice(g);
    };
  };
  struct Change {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Change> table = {
      {"the countdown", countdown},
      {"the countdown again", countdown},
      {"the other company's price up", priceStep(1, 1)},
      {"the countdown after it", countdown},
      {"its own price down", priceStep(2, -1)},
      {"the countdown once more", countdown},
      {"its own price up again", priceStep(2, 1)},
  };
  std::vector<Keystroke> keys;
  std::uint64_t poll = 1'000'000;
  for (const Change& c : table) {
    const std::uint64_t looks = player->looks();
    c.change();
    player->keysBefore(++poll, keys);
    EXPECT_EQ(player->looks() - looks, 1u) << c.what << ": the screen changed";
    const View& seen = player->lastLook();
    const View fresh = buildView(screen, sightOf(g, 2), 2, false);
    EXPECT_EQ(seen.phase, Phase::kPriceEntry) << c.what;
    EXPECT_EQ(seen.price, s.price(2)) << c.what;
    EXPECT_EQ(seen.otherPrice, s.price(1)) << c.what;
    EXPECT_EQ(seen.price, fresh.price) << c.what;
    EXPECT_EQ(seen.otherPrice, fresh.otherPrice) << c.what;
    EXPECT_EQ(seen.stock, fresh.stock) << c.what;
  }
}

}  // namespace
}  // namespace zf::computer

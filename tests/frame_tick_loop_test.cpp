// One pass of the tick loop at a time, with watchers in place of the other groups' routines:
// the order of the steps, their conditions, the week's ends and starts, and the draws.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "frame/startup.h"
#include "frame/tick_loop.h"
#include "startup/tables.h"
#include "support/test_host.h"

namespace zf {
namespace {

// What a watched routine saw when the pass called it.
struct Call {
  // Values are copied at the moment of the call, so what later steps of the same pass change does
  // not reach an earlier record.
  std::string routine;
  Int tick, co, itemIndex, whatIfMode, baseStep;
};

// The watchers are plain functions that receive only the Game, so they find the record through a
// global. The fixture points it at its own vector, and outside a TickPass it is null and must not
// be used.
std::vector<Call>* gCalls = nullptr;
// What the dispatcher does in step 1 of the next passes (a key's effect, set by the test).
std::function<void(State&)>* gDispatch = nullptr;

void note(const char* routine, Game& g) {
  const State& s = g.s;
  gCalls->push_back({routine, s.tick, s.co, s.itemIndex, s.whatIfMode, s.baseStep});
}

void watchDispatch(Game& g) {
  // Noted before the effect runs, so this record shows the state as the pass began, untouched by
  // the simulated key.
  note("dispatchTick", g);
  // An empty function stands for a pass without a key; calling it unchecked would throw.
  if (*gDispatch) {
    (*gDispatch)(g.s);
  }
}
void watchHaggle(Game& g) { note("haggle", g); }
void watchConveyors(Game& g) { note("stepConveyors", g); }
// The week end opens the prediction machine, as the real one does.
void watchWeekEnd(Game& g) {
  note("weekEnd", g);
  // The steps after the week end depend on this flag, so a watcher that only took notes would let
  // the rest of the pass run as if play went on.
  g.s.whatIfMode = 1;
}
void watchNewWeek(Game& g) { note("newWeek", g); }
void watchStartBuyer(Game& g) { note("startBuyer", g); }
void watchStepCan(Game& g) { note("stepCan", g); }
void watchOpenAuction(Game& g) { note("openAuction", g); }
void watchStepBuyer(Game& g) { note("stepBuyer", g); }

// The entries are matched by position, so they must follow the member order of PassRoutines.
constexpr PassRoutines kWatchers{watchDispatch, watchHaggle,      watchConveyors,
                                 watchWeekEnd,  watchNewWeek,     watchStartBuyer,
                                 watchStepCan,  watchOpenAuction, watchStepBuyer};

// The game's draw of 1..n, worked independently of the helper under test.
int draw(Random& rng, int n) {
  // For example, a value of 0.01 with n = 370 gives 3.7, floored to 3, plus 1: a draw of 4.
  return static_cast<int>(std::floor(rng.next() * static_cast<float>(n))) + 1;
}

// The generator's state after k more draws.
std::uint32_t seedAfter(std::uint32_t seed, int k) {
  for (int i = 0; i < k; ++i) {
    // The mask keeps 24 bits. Unsigned overflow of the product does no harm, since wrapping at 32
    // bits leaves the low 24 bits right. From seed 0 one step gives 1744579.
    seed = (214013u * seed + 1744579u) & 0xFFFFFFu;
  }
  return seed;
}

class TickPass : public ::testing::Test {
 protected:
  TickPass() {
    gCalls = &calls;
    gDispatch = &dispatch;
    setTuningConstants(rig.g);
    setUpTables(rig.g);
    // A quiet moment of play: pieces apart, nothing due, no storm to interfere.
    s.pieceX[1] = 137;
    // 35 columns from piece 1, far beyond the 5 that count as contact.
    s.pieceX[2] = 172;
    s.pieceY[1] = s.pieceY[2] = 86;
    s.clockX = 114;
    // Tick 5 is counted to 6, and neither number falls on a periodic step: 5 is no multiple of 24
    // and has no haggling remainder, 6 is no multiple of 7 or 250.
    s.tick = 5;
    // Holds back the auction step, so a chance draw of 4 in FNR(2400) cannot add a call to a quiet
    // pass.
    s.auctionActive = 1;
    s.stormsAllowed = 0;
    s.buyerActive = 1;
  }
  ~TickPass() override {
    gCalls = nullptr;
    gDispatch = nullptr;
  }

  void pass() { tickPass(rig.g, kWatchers); }

  // Moves the generator on until the next pass's three draws, FNR(370), FNR(2400) and
  // FNR(12000), satisfy `want`.
  void seekDraws(const std::function<bool(int, int, int)>& want) {
    // Each try moves on by one draw, not three, so the windows overlap and every run of three
    // neighbouring draws is tested.
    for (int i = 0; i < 2000000; ++i) {
      // The draws are tried on a copy. The machine's generator stays just before the three that
      // matched, so the next pass makes exactly those, provided the dispatch function draws
      // nothing itself.
      Random probe = rig.m.rng;
      const int a = draw(probe, 370);
      const int b = draw(probe, 2400);
      const int c = draw(probe, 12000);
      if (want(a, b, c)) {
        return;
      }
      rig.m.rng.next();
    }
    // FAIL leaves only this helper; the test that called it still goes on to its next line.
    FAIL() << "no such draws in the generator's cycle";
  }

  std::vector<std::string> routines() const {
    std::vector<std::string> names;
    for (const Call& c : calls) {
      names.push_back(c.routine);
    }
    return names;
  }
  // Gives the first call of that name since the last clear, or null if there was none. The pointer
  // goes into `calls`, so it must not be kept over another pass or a clear.
  const Call* find(const std::string& routine) const {
    for (const Call& c : calls) {
      if (c.routine == routine) {
        return &c;
      }
    }
    return nullptr;
  }

  test::Rig rig;
  // Must stay declared after `rig`, because members are initialised in order of declaration and
  // this reference binds into it.
  State& s = rig.g.s;
  std::vector<Call> calls;
  std::function<void(State&)> dispatch;
};

TEST_F(TickPass, PriceAndFigureRowOneAreOneValue) {
  s.price(2) = 55;
  EXPECT_EQ(s.figure[2][kPrice], 55);
  s.figure[1][kCash] = -7;
  EXPECT_EQ(s.cash(1), -7);
  s.cash(1) = static_cast<Int>(s.cash(1) + 32767);  // wraps as every integer does
  // -7 + 32767 = 32760, and 100 more is 32860, which does not fit 16 bits: 32860 - 65536 = -32676.
  s.cash(1) = static_cast<Int>(s.cash(1) + 100);
  EXPECT_EQ(s.figure[1][kCash], -32676);
}

TEST_F(TickPass, AQuietPassCallsOnlyTheDispatcherAndCountsATick) {
  pass();
  EXPECT_EQ(routines(), std::vector<std::string>{"dispatchTick"});
  EXPECT_EQ(s.tick, 6);
  EXPECT_EQ(s.co, 1);
}

TEST_F(TickPass, FirstPassOfANewWeekHasTickOneAndStepsTheWeekClock) {
  // Between weeks the dispatcher holds tick at 0; the second plunger sets whatIfDone.
  s.whatIfMode = 1;
  s.whatIfLeft[1] = 1;
  dispatch = [](State& st) {
    st.tick = 0;
    st.whatIfLeft[2] = 1;
    st.whatIfDone = 1;
  };
  pass();
  const Call* week = find("newWeek");
  ASSERT_NE(week, nullptr);
  // The dispatcher left tick at 0 and the pass counted it to 1 before it called newWeek.
  EXPECT_EQ(week->tick, 1);
  // The watcher clears nothing itself, so the pass must have closed the machine before the call.
  EXPECT_EQ(week->whatIfMode, 0);
  EXPECT_EQ(s.whatIfDone, 0);
  EXPECT_EQ(s.whatIfLeft[1], 0);
  EXPECT_EQ(s.whatIfLeft[2], 0);
  EXPECT_EQ(s.tick, 1);

  calls.clear();
  dispatch = nullptr;
  const Int clock = s.clockX;
  pass();
  EXPECT_EQ(s.clockX, clock + 2) << "1 MOD 170 = 1: the clock steps in the first pass";
  EXPECT_EQ(s.tick, 2);
  // These passes start with ticks 2 to 170, and none of those leaves remainder 1 when divided by
  // 170.
  for (int i = 0; i < 169; ++i) {
    pass();
  }
  EXPECT_EQ(s.clockX, clock + 2);
  pass();  // the pass that starts with tick 171
  EXPECT_EQ(s.clockX, clock + 4);
}

TEST_F(TickPass, TheSaveKeyEndsTheWeekInTheSamePass) {
  s.buyerActive = 0;
  s.auctionActive = 0;
  // One short of the week's length: the count later in this pass brings tick to weekTicks, which
  // is the value that ends the week.
  dispatch = [](State& st) { st.tick = static_cast<Int>(st.weekTicks - 1); };
  pass();
  const Call* end = find("weekEnd");
  ASSERT_NE(end, nullptr);
  // Tick is already back at 0 when the week end routine runs. As 0 is a multiple of 7, the walk
  // step still falls in this pass.
  EXPECT_EQ(end->tick, 0);
  EXPECT_EQ(s.weekNumber, 1);
  // The rest of the pass sees tick 0 with the machine open: the walk step only.
  EXPECT_EQ(routines(), (std::vector<std::string>{"dispatchTick", "weekEnd", "stepBuyer"}));
}

TEST_F(TickPass, TheWeekEndsOnEqualityOnly) {
  struct Case {
    Int tickBefore;
    bool ends;
  };
  const Case cases[] = {{15498, false}, {15499, true}, {15500, false}, {15501, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tickBefore);
    calls.clear();
    // The case that ends a week raises weekNumber and opens the machine, so both are put back
    // before each case.
    s.weekNumber = 0;
    s.whatIfMode = 0;
    s.tick = c.tickBefore;
    pass();
    EXPECT_EQ(find("weekEnd") != nullptr, c.ends);
    EXPECT_EQ(s.weekNumber, c.ends ? 1 : 0);
    EXPECT_EQ(s.tick, c.ends ? 0 : c.tickBefore + 1);
  }
}

TEST_F(TickPass, NewWeekComesBeforeTheBuyerAuctionAndStormStepsOfItsPass) {
  s.whatIfMode = 1;
  s.auctionActive = 0;
  s.buyerActive = 0;
  dispatch = [](State& st) {
    st.tick = 0;
    st.whatIfDone = 1;
  };
  // A 4 from FNR(2400) opens an auction, but only if newWeek has already closed the machine in
  // this pass.
  seekDraws([](int, int auction, int) { return auction == 4; });
  pass();
  // The conveyors go by the tick before the count, 0, a multiple of 24. The buyer steps go by the
  // tick after it, 1, which is no multiple of 7 or 250.
  EXPECT_EQ(routines(),
            (std::vector<std::string>{"dispatchTick", "stepConveyors", "newWeek", "openAuction"}));
  EXPECT_EQ(find("openAuction")->whatIfMode, 0);
}

TEST_F(TickPass, AStormCanStrikeInThePassOfTheSecondPlunger) {
  s.whatIfMode = 1;
  s.stormsAllowed = 1;
  dispatch = [](State& st) {
    st.tick = 0;
    st.whatIfDone = 1;
  };
  // A 3 from FNR(12000) brings the storm. Having struck, it clears stormsAllowed, which is how the
  // test knows of it.
  seekDraws([](int, int, int storm) { return storm == 3; });
  pass();
  ASSERT_NE(find("newWeek"), nullptr);
  EXPECT_EQ(s.stormsAllowed, 0);
}

TEST_F(TickPass, NoStormBetweenWeeksNorTwiceAWeek) {
  struct Case {
    const char* name;
    Int whatIfMode, stormsAllowed;
    Int stormsAllowedAfter;
  };
  const Case cases[] = {
      {"playing", 0, 1, 0},
      {"between weeks", 1, 1, 1},
      {"after this week's storm or the clear sky", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.whatIfMode = c.whatIfMode;
    s.stormsAllowed = c.stormsAllowed;
    const std::uint64_t tonesBefore = rig.host.timeline().size();
    seekDraws([](int, int, int storm) { return storm == 3; });
    // Read after seekDraws, which itself moves the generator on.
    const std::uint32_t before = rig.m.rng.seed();
    pass();
    // Only the first case changes the flag, from 1 to 0, and so expects a strike.
    const bool struck = c.stormsAllowedAfter != c.stormsAllowed;
    EXPECT_EQ(s.stormsAllowed, c.stormsAllowedAfter);
    EXPECT_EQ(rig.host.timeline().size() - tonesBefore, struck ? 130u : 0u);
    // A strike makes 30 draws of its own after the pass's three, hence 33.
    EXPECT_EQ(rig.m.rng.seed(), seedAfter(before, struck ? 33 : 3));
  }
}

TEST_F(TickPass, TouchingPiecesCrawlUntilARandomPass) {
  struct Case {
    Int x2, y2;
    bool touching;
  };
  // Piece 1 stands at 137,86. Contact reaches 5 either way on both axes, so 142,91 and 132,81
  // still touch, while a distance of 6 on one axis alone, as at 143,86 or 137,80, does not.
  const Case cases[] = {{137, 86, true},  {142, 91, true},  {132, 81, true}, {143, 86, false},
                        {137, 92, false}, {131, 86, false}, {137, 80, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x2 << "," << c.y2);
    s.pieceX[2] = c.x2;
    s.pieceY[2] = c.y2;
    s.baseStep = 6;
    s.co = 2;
    // A stride draw of 4 would set baseStep to 6 after the contact test and hide its result.
    seekDraws([](int stride, int, int) { return stride != 4; });
    pass();
    EXPECT_EQ(s.baseStep, c.touching ? 2 : 6);
    EXPECT_EQ(s.co, 1);
    EXPECT_EQ(s.fnX, c.x2);
    EXPECT_EQ(s.fnY, c.y2);
  }
}

TEST_F(TickPass, TheStridePassGivesSixUntilTheNextContactTest) {
  s.pieceX[2] = 139;
  s.pieceY[2] = 88;
  seekDraws([](int stride, int, int) { return stride != 4; });
  pass();
  ASSERT_EQ(s.baseStep, 2);
  seekDraws([](int stride, int, int) { return stride == 4; });
  pass();
  EXPECT_EQ(s.baseStep, 6) << "FNR(370) = 4 comes after the contact test";
  calls.clear();
  seekDraws([](int stride, int, int) { return stride != 4; });
  pass();
  // The first record of a pass is the dispatcher's, taken before the contact test puts the step
  // back to 2.
  EXPECT_EQ(calls.front().baseStep, 6) << "a move step of the next pass gets 6";
  EXPECT_EQ(s.baseStep, 2);
}

TEST_F(TickPass, HagglingFallsOnRemainderOneAndTwo) {
  struct Case {
    Int seller1, seller2, cost1, cost2, tickBefore;
    std::vector<Int> hagglers;  // co of each haggle call, in order
  };
  // Haggling repeats every 260 ticks, judged by the tick before the count: 261 and 521 leave 1 for
  // player 1, 262 and 522 leave 2 for player 2. A seller of 0 or a cost other than 0 stops it.
  const Case cases[] = {
      {3, 5, 0, 0, 261, {1}}, {3, 5, 0, 0, 262, {2}}, {3, 5, 0, 0, 260, {}},
      {3, 5, 0, 0, 263, {}},  {3, 5, 0, 0, 1, {1}},   {0, 5, 0, 0, 261, {}},
      {3, 0, 0, 0, 262, {}},  {3, 5, 12, 0, 261, {}}, {3, 5, 0, 12, 262, {}},
      {3, 5, 0, 0, 521, {1}}, {6, 6, 0, 0, 522, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tickBefore);
    calls.clear();
    s.sellerOf[1] = c.seller1;
    s.sellerOf[2] = c.seller2;
    s.costPerRuf(1) = c.cost1;
    s.costPerRuf(2) = c.cost2;
    s.tick = c.tickBefore;
    pass();
    std::vector<Int> hagglers;
    for (const Call& call : calls) {
      if (call.routine == "haggle") {
        hagglers.push_back(call.co);
        EXPECT_EQ(call.itemIndex, s.sellerOf[call.co]);
      }
    }
    EXPECT_EQ(hagglers, c.hagglers);
  }
}

TEST_F(TickPass, PeriodicStepsFallOnTheirPasses) {
  // 2 x 7 x 24 x 250 passes hold every remainder of every step.
  s.buyerActive = 0;
  // Longer than the 21000 passes below, so no week end sets tick back in the middle of the count.
  s.weekTicks = 30000;
  s.tick = 0;
  s.clockX = 0;  // the clock's 124 steps stay on the screen
  int conveyors = 0, buyers = 0, walks = 0;
  // 21000 is the least common multiple of 24, 250 and 7, which gives the totals below: 21000 / 24
  // = 875, 21000 / 250 = 84 and 21000 / 7 = 3000.
  for (int i = 0; i < 21000; ++i) {
    calls.clear();
    const Int before = s.tick;
    pass();
    for (const Call& c : calls) {
      if (c.routine == "stepConveyors") {
        ++conveyors;
        EXPECT_EQ(before % 24, 0);
        EXPECT_EQ(c.tick, before);
      } else if (c.routine == "startBuyer") {
        ++buyers;
        EXPECT_EQ(c.tick % 250, 0);
        EXPECT_EQ(c.tick, before + 1);
      } else if (c.routine == "stepBuyer") {
        ++walks;
        EXPECT_EQ(c.tick % 7, 0);
        EXPECT_EQ(c.tick, before + 1);
      }
    }
  }
  EXPECT_EQ(conveyors, 875);
  EXPECT_EQ(buyers, 84);
  EXPECT_EQ(walks, 3000);
}

TEST_F(TickPass, TheCanCreepsEightyPassesAfterTheBid) {
  int passOfBid = 0;
  std::vector<int> steps;
  for (int p = 1; p <= 200; ++p) {
    calls.clear();
    // The bid is made in pass 10 only. Left in place, the function would set the timer back to 1
    // in every pass and the can would never creep.
    dispatch = p == 10 ? [](State& st) { st.bidTimer = 1; } : std::function<void(State&)>{};
    pass();
    if (p == 10) {
      passOfBid = p;
      EXPECT_EQ(s.bidTimer, 2) << "the pass of the bid counts";
    }
    if (find("stepCan")) {
      steps.push_back(p);
    }
  }
  // Passes 10 to 89 are eighty with the bid's own counted, and the next creep is 80 later, in 169.
  // A third would fall in 249, after the loop's end.
  EXPECT_EQ(steps, (std::vector<int>{passOfBid + 79, passOfBid + 159}));
}

TEST_F(TickPass, ThreeDrawsInEveryPassWhateverTheConditions) {
  struct Case {
    const char* name;
    std::function<void(State&)> set;
  };
  const Case cases[] = {
      {"quiet play", [](State&) {}},
      {"between weeks", [](State& st) { st.whatIfMode = 1; }},
      {"auction open, storms spent", [](State& st) { st.auctionActive = 1; }},
      {"the week end's pass", [](State& st) { st.tick = static_cast<Int>(st.weekTicks - 1); }},
      {"a new week's pass", [](State& st) { st.whatIfDone = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The state is not reset between cases, so each one adds its change to what the earlier passes
    // left.
    c.set(s);
    // A strike would add its own draws and spoil the count of three.
    seekDraws([](int, int, int storm) { return storm != 3; });
    const std::uint32_t before = rig.m.rng.seed();
    pass();
    EXPECT_EQ(rig.m.rng.seed(), seedAfter(before, 3));
    EXPECT_EQ(s.fnrN, 12000) << "the storm's draw is the last of the pass";
  }
}

TEST_F(TickPass, TheDrawsComeInTheOrderStrideAuctionStorm) {
  // Each outcome is placed at its own position of the pass's three draws; a pass that drew
  // them in another order would miss it.
  s.auctionActive = 0;
  s.stormsAllowed = 1;
  s.pieceX[2] = 139;
  s.pieceY[2] = 88;
  // Only the stride draw hits here. The auction and the storm are both allowed, so a 4 or a 3 read
  // from the wrong position could show.
  seekDraws(
      [](int stride, int auction, int storm) { return stride == 4 && auction != 4 && storm != 3; });
  pass();
  EXPECT_EQ(s.baseStep, 6);
  EXPECT_EQ(find("openAuction"), nullptr);

  calls.clear();
  // Now only the auction draw hits; the contact test brings the step back to 2 and no stride draw
  // raises it again.
  seekDraws(
      [](int stride, int auction, int storm) { return stride != 4 && auction == 4 && storm != 3; });
  pass();
  EXPECT_EQ(s.baseStep, 2);
  EXPECT_NE(find("openAuction"), nullptr);
  EXPECT_EQ(s.stormsAllowed, 1);
}

}  // namespace
}  // namespace zf

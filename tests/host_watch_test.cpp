// Watching a record: a jump to a poll or a time, at any speed, forward or back, and a step
// from there, shows exactly what a headless run to that moment shows (the state, the screen
// and the text grid byte for byte); the record's weeks and events are where its game has them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/state_json.h"
#include "host/headless/headless_host.h"
#include "host/outputs/outputs.h"
#include "host/run_game.h"
#include "host/run_sources.h"
#include "host/watch/scratch_folder.h"
#include "host/watch/watch_core.h"
#include "support/test_host.h"

namespace zf::watch {
namespace {

const std::filesystem::path kPictures =
    std::filesystem::path(ZIMBRO_SOURCE_DIR) / "docs" / "pictures";
const std::filesystem::path kAward = kPictures / "award.keys";
const std::filesystem::path kWin = kPictures / "painted_win.keys";

struct Seen {
  std::string state, screen, text;
  std::uint64_t poll = 0;
  PitTicks time = 0;
};

Seen look(const Game& game, const std::filesystem::path& folder) {
  const auto ppm = folder / "seen.ppm";
  writeScreenPpm(game.m.screen, ppm);
  return {stateJson(game.s), test::readFile(ppm), game.m.screen.textGrid()};
}

// A headless run that ends at a time as --until does, at the first wait reaching it.
class UntilHost : public HeadlessHost {
 public:
  UntilHost(HeadlessOptions options, std::optional<PitTicks> until)
      : HeadlessHost(std::move(options)), until_(until) {}
  void waitUntil(PitTicks until, bool wakeOnKey) override {
    HeadlessHost::waitUntil(until, wakeOnKey);
    if (until_ && now() >= *until_) {
      throw HostEndsRun{};
    }
  }

 private:
  std::optional<PitTicks> until_;
};

// What `zimbro --headless --keys RECORD` shows at the mark.
Seen headlessAt(const std::filesystem::path& record, Mark mark, bool tutorial = false) {
  const test::TempFolder folder;
  HeadlessOptions h;
  h.keys = KeyScript::load(record);
  h.gameFolder = folder.path();
  if (mark.kind == Mark::Kind::kPoll) {
    h.polls = mark.poll;
  }
  const RunSources sources = wireSources(Options{}, Seating::kHeadless);
  h.sources = sources.inOrder();
  UntilHost host(std::move(h), mark.kind == Mark::Kind::kTime ? std::optional<PitTicks>(mark.time)
                                                              : std::nullopt);
  Seen seen;
  runGame(
      host,
      [&](const Game& game) {
        seen = look(game, folder.path());
        seen.poll = host.polls();
        seen.time = host.now();
      },
      [&](const Game& game) { sources.watch(game); }, sources.start(tutorial));
  return seen;
}

// A view on a pretend clock that the core's sleeps move on at once, steered by a script: at
// every arrival it looks at the game, then lets it play on for a while before the next move.
class ScriptedView : public View {
 public:
  PitTicks realNow() override { return real_; }
  void idle(PitTicks until) override {
    real_ = std::max(real_ + 1, until);
    ++idles;
    if (next && real_ >= moveAt_) {
      auto move = std::move(next);
      next = nullptr;
      move();
    }
  }
  void arrived(const Game& game) override {
    if (onArrive) {
      onArrive(game);
    }
  }
  void tone(const ToneSpan& t) override { tones.push_back(t); }
  // The next move, made once the game has been shown for `after` of real time.
  void then(PitTicks after, std::function<void()> move) {
    moveAt_ = real_ + after;
    next = std::move(move);
  }

  std::function<void(const Game&)> onArrive;
  std::function<void()> next;
  std::vector<ToneSpan> tones;
  int idles = 0;

 private:
  PitTicks real_ = 1000;
  PitTicks moveAt_ = 0;
};

struct Watching {
  explicit Watching(const std::filesystem::path& file)
      : scratch(""),
        record(loadRecord(file, "")),
        index(indexRecord(record, scratch.path())),
        core(record, index, view, scratch.path()) {}
  ScratchFolder scratch;
  Record record;
  RecordIndex index;
  ScriptedView view;
  Core core;
};

// One move of the watcher: a jump (to a poll or a time) or a step, at a speed, after the
// last moment has been shown (paused or playing) for `playFor` of real time.
struct Move {
  enum Kind { kJump, kStepPoll, kStepSecond } kind;
  Mark mark;
  int speed;
  PitTicks playFor;
  bool pauseThere;
};

TEST(Watch, EveryMoveShowsWhatAHeadlessRunToThatMomentShows) {
  constexpr PitTicks kSecond = kPitHz;
  // Forward and back, at every speed, paused and playing: a move back starts the game again,
  // a move forward seeks on from wherever the paced game has got to.
  const std::vector<Move> moves = {
      {Move::kJump, Mark::atPoll(3), 2, 0, true},  // the first pass after the level's choice
      {Move::kStepPoll, {}, 2, 0, true},
      {Move::kStepPoll, {}, 2, kSecond, true},
      {Move::kJump, Mark::atPoll(10000), 6, 0, false},
      {Move::kJump, Mark::atPoll(2000), 0, 3 * kSecond, false},  // back, after playing on
      {Move::kJump, Mark::atPoll(19965), 2, 2 * kSecond, true},  // the record's last key
      {Move::kStepSecond, {}, 2, 0, true},
      {Move::kJump, Mark::atPoll(15), 4, 0, false},
      {Move::kJump, Mark::atTime(100 * kSecond), 5, kSecond / 2, true},
      {Move::kJump, Mark::atPoll(6000), 6, 5 * kSecond, false},
      {Move::kJump, Mark::atPoll(6001), 1, 0, true},
      {Move::kJump, Mark::atPoll(1), 3, 4 * kSecond, false},
      {Move::kJump, Mark::atPoll(12000), 1, kSecond, true},
      // Past the record's end a jump stops at the end; from there a step goes on.
      {Move::kJump, Mark::atPoll(1'000'000'000'000), 6, 0, true},
      {Move::kStepPoll, {}, 2, 0, true},
  };
  Watching w(kAward);
  std::vector<Seen> seen;
  std::vector<Mark> wanted;
  std::size_t next = 0;
  const auto move = [&]() {
    const Move& m = moves[next];
    w.core.setSpeed(m.speed);
    if (m.kind == Move::kStepPoll) {
      wanted.push_back(Mark::atPoll(w.core.poll() + 1));
      w.core.stepPoll();
    } else if (m.kind == Move::kStepSecond) {
      wanted.push_back(Mark::atTime(w.core.gameTime() + kSecond));
      w.core.stepSecond();
    } else {
      const bool pastTheEnd = m.mark.kind == Mark::Kind::kPoll && m.mark.poll > w.index.end.poll;
      wanted.push_back(pastTheEnd ? Mark::atTime(w.index.end.time) : m.mark);
      w.core.jump(m.mark, m.pauseThere);
    }
  };
  w.view.onArrive = [&](const Game& game) {
    Seen s = look(game, w.scratch.path());
    s.poll = w.core.poll();
    s.time = w.core.gameTime();
    seen.push_back(std::move(s));
    if (++next == moves.size()) {
      throw HostEndsRun{};
    }
    w.view.then(moves[next].playFor, move);
  };
  move();
  EXPECT_EQ(w.core.run(), 0);
  ASSERT_EQ(seen.size(), moves.size());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const Seen want = headlessAt(kAward, wanted[i]);
    SCOPED_TRACE("move " + std::to_string(i) + ": poll " + std::to_string(want.poll));
    EXPECT_EQ(seen[i].poll, want.poll);
    EXPECT_EQ(seen[i].time, want.time);
    EXPECT_EQ(seen[i].state, want.state);
    EXPECT_TRUE(seen[i].screen == want.screen);
    EXPECT_EQ(seen[i].text, want.text);
  }
}

TEST(Watch, PacesTheGameAtItsSpeedAndSoundsOnlyAtTheGamesOwn) {
  for (const int speed : {0, 2, 6}) {
    const Speed s = speedOf(speed);
    Watching w(kAward);
    PitTicks from = 0, to = 0;
    std::size_t tonesBefore = 0;
    w.view.onArrive = [&](const Game&) {
      // From the first pass on, ten seconds of the watcher's time at this speed.
      from = w.core.gameTime();
      tonesBefore = w.view.tones.size();
      w.view.then(10 * kPitHz, [&]() {
        to = w.core.gameTime();
        throw HostEndsRun{};
      });
    };
    w.core.setSpeed(speed);
    w.core.jump(Mark::atPoll(3), false);
    EXPECT_EQ(w.core.run(), 0);
    const double played = static_cast<double>(to - from) / kPitHz;
    const double want = 10.0 * static_cast<double>(s.num) / static_cast<double>(s.den);
    // To within the frame the game may run ahead and a pass.
    EXPECT_NEAR(played, want, 0.05 * want) << "speed " << s.name;
    EXPECT_EQ(w.view.tones.size() > tonesBefore, speed == kNormalSpeed) << "speed " << s.name;
  }
}

TEST(Watch, ARecordThatBeganWithTheTutorialPlaysTheTutorial) {
  // The tutorial's keys, its demonstrations' among them, with the header's start line.
  const test::TempFolder folder;
  const auto record = folder.path() / "tutorial.keys";
  test::writeFile(
      record, "; start tutorial\n" + test::readFile(std::filesystem::path(ZIMBRO_SOURCE_DIR) /
                                                    "tests" / "data" / "tutorial_through.keys"));
  Watching w(record);
  ASSERT_TRUE(w.record.tutorial);
  const std::vector<std::uint64_t> polls = {1043, 12000, 2485, 24805};
  std::vector<Seen> seen;
  std::size_t next = 0;
  w.view.onArrive = [&](const Game& game) {
    seen.push_back(look(game, w.scratch.path()));
    if (++next == polls.size()) {
      throw HostEndsRun{};
    }
    w.view.then(kPitHz, [&]() { w.core.jumpToPoll(polls[next], true); });
  };
  w.core.setSpeed(6);
  w.core.jumpToPoll(polls[0], true);
  EXPECT_EQ(w.core.run(), 0);
  ASSERT_EQ(seen.size(), polls.size());
  for (std::size_t i = 0; i < polls.size(); ++i) {
    const Seen want = headlessAt(record, Mark::atPoll(polls[i]), true);
    EXPECT_EQ(seen[i].state, want.state) << "poll " << polls[i];
    EXPECT_EQ(seen[i].text, want.text) << "poll " << polls[i];
    EXPECT_TRUE(seen[i].screen == want.screen) << "poll " << polls[i];
  }
}

TEST(Watch, FindsTheRecordsWeeksAndEventsWhereItsGameHasThem) {
  Watching w(kWin);
  ASSERT_FALSE(w.index.weeks.empty());
  std::vector<EventKind> kinds;
  for (const Event& e : w.index.events) {
    kinds.push_back(e.kind);
  }
  ASSERT_NE(std::find(kinds.begin(), kinds.end(), EventKind::kAuctionWon), kinds.end());
  ASSERT_NE(std::find(kinds.begin(), kinds.end(), EventKind::kLaunch), kinds.end());
  const auto winner = std::find_if(w.index.events.begin(), w.index.events.end(),
                                   [](const Event& e) { return e.kind == EventKind::kWinner; });
  ASSERT_NE(winner, w.index.events.end());
  EXPECT_EQ(winner->company, 1);

  // A jump to each week start and each event shows what the game shows there: the week's
  // number, the auction's winner holding the bid, "Winner" over the ship at the top.
  std::vector<std::string> texts;
  std::vector<const Event*> events;
  std::vector<std::int64_t> weeks;
  std::size_t next = 0;
  std::vector<std::function<void()>> moves;
  for (const WeekStart& week : w.index.weeks) {
    moves.push_back([&, week]() {
      weeks.push_back(week.week);
      w.core.jumpToWeek(week.week, true);
    });
  }
  for (const Event& e : w.index.events) {
    moves.push_back([&, e]() {
      w.core.jump(e.byTime ? Mark::atTime(e.at.time) : Mark::atPoll(e.at.poll), true);
    });
  }
  std::vector<std::int64_t> weeksSeen;
  std::vector<Int> bidders, auctions;
  w.view.onArrive = [&](const Game& game) {
    texts.push_back(game.m.screen.textGrid());
    weeksSeen.push_back(game.s.weekNumber);
    bidders.push_back(game.s.highBidder);
    auctions.push_back(game.s.auctionActive);
    if (++next == moves.size()) {
      throw HostEndsRun{};
    }
    w.view.then(0, moves[next]);
  };
  moves[0]();
  w.core.run();
  ASSERT_EQ(texts.size(), moves.size());
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    EXPECT_EQ(weeksSeen[i], weeks[i]);
  }
  for (std::size_t i = 0; i < w.index.events.size(); ++i) {
    const Event& e = w.index.events[i];
    const std::size_t at = weeks.size() + i;
    if (e.kind == EventKind::kAuctionWon) {
      EXPECT_EQ(auctions[at], 0);
      EXPECT_EQ(bidders[at], e.company);
    }
    if (e.kind == EventKind::kWinner) {
      EXPECT_NE(texts[at].find("Winner"), std::string::npos) << texts[at];
    }
  }
}

TEST(Watch, RefusesABadRecordNamingItsLineAndWhatIsNoRecord) {
  const test::TempFolder folder;
  const auto bad = folder.path() / "bad.keys";
  test::writeFile(bad, "1 p\n2 1\n3 two\n");
  try {
    loadRecord(bad, "");
    FAIL() << "a bad line was taken";
  } catch (const KeyScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("3"), std::string::npos) << e.what();
  }
  const auto far = folder.path() / "far.keys";
  test::writeFile(far, "1 p\n99999999999 a\n");
  EXPECT_THROW(loadRecord(far, ""), KeyScriptError);
  EXPECT_THROW(loadRecord("/dev/zero", ""), KeyScriptError);  // read whole, it would never end
  EXPECT_THROW(loadRecord(folder.path(), ""), KeyScriptError);
}

}  // namespace
}  // namespace zf::watch

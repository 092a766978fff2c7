// A live game's timeline: its weeks and events, found as the watcher's game plays them (a
// jump forward, a jump back that starts the game again, playing on shown, a seek to the end),
// are the very ones a record's index finds by one headless run of the same keys; and the
// keys each company typed, as the watch shows them, are the last ones the game took from it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/company_keys.h"
#include "host/headless/headless_host.h"
#include "host/run_game.h"
#include "host/run_sources.h"
#include "host/watch/scratch_folder.h"
#include "host/watch/watch_core.h"
#include "support/test_host.h"

namespace zf::watch {
namespace {

const std::filesystem::path kPictures =
    std::filesystem::path(ZIMBRO_SOURCE_DIR) / "docs" / "pictures";

// A game's keys as a network game's watcher has them: typed poll by poll from a source that
// every start of the game shares.
class ScriptSource : public KeySource {
 public:
  explicit ScriptSource(std::shared_ptr<const KeyScript> keys) : keys_(std::move(keys)) {}
  void keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) override {
    keys_->keysBefore(poll, out);
  }

 private:
  std::shared_ptr<const KeyScript> keys_;
};

Record asLive(const Record& record) {
  Record live = record;
  live.live = LiveGame{std::make_shared<ScriptSource>(record.keys), [] {}, [](Key) {},
                       [] { return std::optional<std::filesystem::path>(); }};
  return live;
}

// A view whose sleeps end at once; each arrival makes the next move.
class MovingView : public View {
 public:
  PitTicks realNow() override { return real_; }
  void idle(PitTicks until) override {
    real_ = std::max(real_ + 1, until);
    if (playUntil_ && real_ >= *playUntil_) {
      playUntil_.reset();
      next();
    }
  }
  void arrived(const Game& game) override {
    if (onArrive) {
      onArrive(game);
    }
  }
  void playFor(PitTicks real) { playUntil_ = real_ + real; }
  std::function<void(const Game&)> onArrive;
  std::function<void()> next;

 private:
  PitTicks real_ = 1000;
  std::optional<PitTicks> playUntil_;
};

// Two computers play each other for five minutes, recorded: weeks and events in an order of
// their own, not the pilots'.
std::filesystem::path computersRecord(const test::TempFolder& folder) {
  Options o;
  o.computer1 = o.computer2 = true;
  const RunSources sources = wireSources(o, Seating::kHeadless);
  HeadlessOptions h;
  h.gameFolder = folder.path();
  h.sources = sources.inOrder();
  h.record = folder.path() / "computers.keys";
  h.untilSeconds = 300;
  HeadlessHost host(std::move(h));
  runGame(
      host, [](const Game&) {}, [&](const Game& game) { sources.watch(game); },
      sources.start(false));
  return folder.path() / "computers.keys";
}

bool sameMoment(const Moment& a, const Moment& b) { return a.poll == b.poll && a.time == b.time; }

std::string describe(const RecordIndex& index) {
  std::string s;
  for (const WeekStart& w : index.weeks) {
    s += "week " + std::to_string(w.week) + " at " + std::to_string(w.at.poll) + "\n";
  }
  for (const Event& e : index.events) {
    s += "event " + std::to_string(static_cast<int>(e.kind)) + " co " + std::to_string(e.company) +
         " week " + std::to_string(e.week) + " at " + std::to_string(e.at.poll) + "/" +
         std::to_string(e.at.time) + (e.byTime ? " by time" : "") + "\n";
  }
  return s;
}

bool sameIndex(const RecordIndex& a, const RecordIndex& b) {
  if (a.weeks.size() != b.weeks.size() || a.events.size() != b.events.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.weeks.size(); ++i) {
    if (a.weeks[i].week != b.weeks[i].week || !sameMoment(a.weeks[i].at, b.weeks[i].at)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < a.events.size(); ++i) {
    const Event &x = a.events[i], &y = b.events[i];
    if (x.kind != y.kind || x.company != y.company || x.week != y.week || x.byTime != y.byTime ||
        !sameMoment(x.at, y.at)) {
      return false;
    }
  }
  return true;
}

// The last keys of each company a headless run of the record took, poll by poll.
class KeysHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  void afterPoll(Key key) override {
    if (key.size() == 1 && companyOfKey(key[0]) != 0) {
      std::string& keys = typed[companyOfKey(key[0])];
      keys = (keys + key[0]).substr(keys.size() + 1 > 6 ? keys.size() + 1 - 6 : 0);
    }
    HeadlessHost::afterPoll(key);
  }
  std::string typed[3];
};

std::pair<std::string, std::string> headlessKeysAt(const Record& record, std::uint64_t poll) {
  const test::TempFolder folder;
  HeadlessOptions h;
  h.keys = *record.keys;
  h.gameFolder = folder.path();
  h.polls = poll;
  const RunSources sources = recordSources(record);
  h.sources = sources.inOrder();
  KeysHost host(std::move(h));
  runGame(
      host, [](const Game&) {}, [&](const Game& game) { sources.watch(game); },
      sources.start(record.tutorial));
  return {host.typed[1], host.typed[2]};
}

// What the watcher saw at each arrival of a live watch of the record.
struct Seen {
  std::vector<std::size_t> found;  // weeks and events in the index
  std::vector<std::pair<std::string, std::string>> keys;
  std::vector<std::uint64_t> polls;
  RecordIndex index;
};

// Watches the record as a live game, making move i at arrival i (the first arrival is at
// poll 1); the watch ends at the arrival after the last move.
using MoveFn = std::function<void(Core&, MovingView&)>;
Seen watchLive(const Record& record, const std::filesystem::path& folder,
               const std::vector<MoveFn>& moves) {
  MovingView view;
  Core core(asLive(record), RecordIndex{}, view, folder);
  EXPECT_TRUE(core.index().weeks.empty());
  Seen seen;
  std::size_t step = 0;
  view.next = [&] { core.jumpToPoll(0, true); };
  view.onArrive = [&](const Game&) {
    seen.found.push_back(core.index().weeks.size() + core.index().events.size());
    seen.keys.emplace_back(core.lastKeys(1), core.lastKeys(2));
    seen.polls.push_back(core.poll());
    if (step == moves.size()) {
      throw HostEndsRun{};
    }
    moves[step++](core, view);
  };
  core.jumpToPoll(1, true);
  core.run();
  EXPECT_EQ(step, moves.size());
  seen.index = core.index();
  return seen;
}

TEST(WatchLiveIndex, GrowsIntoTheRecordsOwnIndexWhateverTheWatcherDoes) {
  const test::TempFolder made;
  const std::vector<std::filesystem::path> records = {
      kPictures / "painted_win.keys", kPictures / "award.keys", computersRecord(made)};
  bool winner = false;
  for (const auto& file : records) {
    SCOPED_TRACE(file.filename().string());
    const ScratchFolder scratch("");
    const Record record = loadRecord(file, "");
    const RecordIndex whole = indexRecord(record, scratch.path());
    ASSERT_GE(whole.weeks.size(), 2u);
    ASSERT_FALSE(whole.events.empty());
    for (const Event& e : whole.events) {
      winner = winner || e.kind == EventKind::kWinner;
    }
    const MoveFn toEnd = [&](Core& core, MovingView&) {
      core.jump(Mark::atTime(whole.end.time), true);
    };

    // Straight to the end, unseen: every event is found while the jump seeks.
    const Seen straight = watchLive(record, scratch.path(), {toEnd});
    EXPECT_TRUE(sameIndex(straight.index, whole)) << "live:\n"
                                                  << describe(straight.index) << "whole:\n"
                                                  << describe(whole);

    // Forward into the second week unseen, back halfway (the game starts again), a minute
    // played shown at 16 times, back to the start, then on to the end unseen.
    const std::uint64_t far = whole.weeks[1].at.poll + 1, near = far / 2;
    const Seen wandering =
        watchLive(record, scratch.path(),
                  {[&](Core& core, MovingView&) { core.jumpToPoll(far, true); },
                   [&](Core& core, MovingView&) { core.jumpToPoll(near, false); },
                   [&](Core& core, MovingView& view) {
                     core.setSpeed(kSpeeds - 1);
                     view.playFor(60 * kPitHz / 16);  // then Home (MovingView::next)
                   },
                   toEnd});
    const std::vector<std::size_t>& found = wandering.found;
    ASSERT_EQ(found.size(), 5u);
    // The index grew as the game went further, never as it was played again.
    EXPECT_GT(found[1], found[0]);
    EXPECT_EQ(found[2], found[1]) << "a jump back finds nothing new";
    EXPECT_GE(found[3], found[2]);
    EXPECT_TRUE(sameIndex(wandering.index, whole)) << "live:\n"
                                                   << describe(wandering.index) << "whole:\n"
                                                   << describe(whole);
    EXPECT_EQ(wandering.index.end.time, 0) << "a live game has no end";

    // The keys shown at each arrival are the last ones a headless run to that poll took.
    for (std::size_t i = 0; i < wandering.polls.size(); ++i) {
      SCOPED_TRACE("poll " + std::to_string(wandering.polls[i]));
      EXPECT_EQ(wandering.keys[i],
                headlessKeysAt(record, std::max<std::uint64_t>(1, wandering.polls[i])));
    }
    EXPECT_FALSE(wandering.keys[1].first.empty() && wandering.keys[1].second.empty());
  }
  EXPECT_TRUE(winner) << "no record of the table has a winner";
}

}  // namespace
}  // namespace zf::watch

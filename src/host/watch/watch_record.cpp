// Loading a record and finding its weeks and events.
#include "host/watch/watch_record.h"

#include <algorithm>
#include <string>

#include "frame/game.h"
#include "host/headless/headless_host.h"
#include "host/run_game.h"
#include "host/run_sources.h"
#include "host/sources/record_header.h"
#include "host/watch/scratch_folder.h"

namespace zf::watch {
namespace {

// A record whose last key comes later than this is refused: playing it through to find its
// weeks would take seconds of the watcher's time per jump back (about 28 hours of game).
constexpr std::uint64_t kLongestRecord = 20'000'000;
constexpr std::uintmax_t kLargestFile = 64'000'000;  // some million keys
constexpr Int kShipAtTop = 1;

// The headless run of the record, looking at the game after every poll and every wait.
class IndexHost : public HeadlessHost {
 public:
  IndexHost(HeadlessOptions options, std::uint64_t lastKey)
      : HeadlessHost(std::move(options)), lastKey_(lastKey) {
    if (lastKey_ == 0) {
      endAt_ = kRecordTail;
    }
  }

  void watch(const Game& game) {
    game_ = &game;
    // A new start of the program: the state's values begin afresh.
    lastWeek_ = -1;
    lastAuction_ = 0;
    lastRocket_[1] = lastRocket_[2] = 0;
    launched_ = false;
    endOfProgram();
  }

  void waitUntil(PitTicks until, bool wakeOnKey) override {
    HeadlessHost::waitUntil(until, wakeOnKey);
    if (game_ && launched_) {
      lookForWinner(game_->s);
    }
    // A flight under way is seen to its end, winner or not.
    const bool flying = game_ && (game_->s.rocketVY[1] != 0 || game_->s.rocketVY[2] != 0);
    if (endAt_ && now() >= *endAt_ && !flying) {
      index.end = {polls(), now()};
      throw HostEndsRun{};
    }
  }

  void afterPoll(Key key) override {
    HeadlessHost::afterPoll(key);
    if (game_) {
      lookAfterPoll(game_->s);
    }
    if (polls() == lastKey_) {
      endAt_ = now() + kRecordTail;
    }
  }

  // The record's end: a winner seen last is noted.
  void finish() { endOfProgram(); }

  RecordIndex index;

 private:
  Moment here() { return {polls(), now()}; }

  void lookAfterPoll(const State& s) {
    const Moment at = here();
    if (s.weekNumber != lastWeek_) {
      index.weeks.push_back({s.weekNumber, at});
    }
    // An auction that closed within a week was won; the week's end calls one off unwon.
    if (lastAuction_ == 1 && s.auctionActive == 0 && s.weekNumber == lastWeek_) {
      index.events.push_back(
          {EventKind::kAuctionWon, static_cast<int>(s.highBidder), s.weekNumber, at, false});
    }
    for (int c = 1; c <= 2; ++c) {
      if (s.rocketVY[c] == -1 && lastRocket_[c] != -1) {
        index.events.push_back({EventKind::kLaunch, c, s.weekNumber, at, false});
        launched_ = true;
      }
      lastRocket_[c] = s.rocketVY[c];
    }
    lastWeek_ = s.weekNumber;
    lastAuction_ = s.auctionActive;
  }

  // A ship at the top has won. The event is the first wait after "Winner" is printed over
  // it: the ship's move is seen at a wait of its tune, before the ship and the word are
  // drawn, so the event waits for the screen to change; when the scene ends first (the word
  // was drawn before the wait that saw the ship), the event is that wait itself.
  void lookForWinner(const State& s) {
    for (int c = 1; c <= 2; ++c) {
      Winner& w = winner_[c];
      if (w.seen && !w.noted && game_->m.screen.version() != w.version) {
        noteWinner(c, here());
      } else if (!w.seen && s.pieceY[c] == kShipAtTop) {
        w = {true, false, game_->m.screen.version(), here(), s.weekNumber};
      }
    }
  }

  void noteWinner(int c, Moment at) {
    winner_[c].noted = true;
    index.events.push_back({EventKind::kWinner, c, winner_[c].week, at, true});
  }

  // A new start of the program: a winner seen but not yet noted is noted where it was seen.
  void endOfProgram() {
    for (int c = 1; c <= 2; ++c) {
      if (winner_[c].seen && !winner_[c].noted) {
        noteWinner(c, winner_[c].at);
      }
      winner_[c] = {};
    }
  }

  struct Winner {
    bool seen = false, noted = false;
    std::uint64_t version = 0;  // the screen's when the ship was seen at the top
    Moment at;
    Int week = 0;
  };

  const std::uint64_t lastKey_;
  std::optional<PitTicks> endAt_;
  const Game* game_ = nullptr;
  Int lastWeek_ = -1, lastAuction_ = 0;
  Int lastRocket_[3] = {};
  bool launched_ = false;
  Winner winner_[3];
};

}  // namespace

Record loadRecord(const std::filesystem::path& file, const std::filesystem::path& gameFolder) {
  // Read whole, a record is held in memory: only a file of a record's size is taken.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    throw KeyScriptError(file.string() + " is no record file");
  }
  if (std::filesystem::file_size(file, error) > kLargestFile || error) {
    throw KeyScriptError(file.string() + " is larger than the " +
                         std::to_string(kLargestFile / 1'000'000) +
                         " MB a watched record may have");
  }
  checkRecordPictures(file, gameFolder);
  Record record;
  auto keys = std::make_shared<KeyScript>(KeyScript::load(file));
  if (!keys->keys.empty() && keys->keys.rbegin()->first > kLongestRecord) {
    throw KeyScriptError(file.string() + ": its last key comes at poll " +
                         std::to_string(keys->keys.rbegin()->first) + ", past the " +
                         std::to_string(kLongestRecord) + " polls a watched record may have");
  }
  record.keys = std::move(keys);
  record.tutorial = readRecordHeader(file).tutorial;
  return record;
}

RecordIndex indexRecord(const Record& record, const std::filesystem::path& gameFolder) {
  emptyBesidesPictures(gameFolder);
  HeadlessOptions h;
  h.keys = *record.keys;
  h.gameFolder = gameFolder;
  const RunSources sources = wireSources(Options{}, Seating::kHeadless);
  h.sources = sources.inOrder();
  const std::uint64_t lastKey = record.keys->keys.empty() ? 0 : record.keys->keys.rbegin()->first;
  IndexHost host(std::move(h), lastKey);
  runGame(
      host, [](const Game&) {},
      [&](const Game& game) {
        host.watch(game);
        sources.watch(game);
      },
      sources.start(record.tutorial));
  host.finish();
  if (host.index.end.time == 0) {
    host.index.end = {host.polls(), host.now()};  // the program stopped before its tail
  }
  emptyBesidesPictures(gameFolder);
  return std::move(host.index);
}

Moment weekStart(const RecordIndex& index, std::int64_t week) {
  if (index.weeks.empty()) {
    return {};
  }
  const auto exact = std::find_if(index.weeks.begin(), index.weeks.end(),
                                  [week](const WeekStart& w) { return w.week == week; });
  if (exact != index.weeks.end()) {
    return exact->at;
  }
  // Past the record's last week, its last; before its first, its first.
  const WeekStart* nearest = &index.weeks.front();
  for (const WeekStart& w : index.weeks) {
    if (w.week < week) {
      nearest = &w;
    }
  }
  return nearest->at;
}

}  // namespace zf::watch

// Loading a record and finding its weeks and events.
#include "host/watch/watch_record.h"

#include <algorithm>
#include <string>

#include "frame/game.h"
#include "host/headless/headless_host.h"
#include "host/run_game.h"
#include "host/run_sources.h"
#include "host/sources/record_header.h"
#include "host/watch/event_finder.h"
#include "host/watch/scratch_folder.h"

namespace zf::watch {
namespace {

// A record whose last key comes later than this is refused: playing it through to find its
// weeks would take seconds of the watcher's time per jump back (about 28 hours of game).
constexpr std::uint64_t kLongestRecord = 20'000'000;
constexpr std::uintmax_t kLargestFile = 64'000'000;  // some million keys

// The headless run of the record, showing the game to the finder after every poll and wait.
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
    finder.started(game);
  }

  void waitUntil(PitTicks until, bool wakeOnKey) override {
    HeadlessHost::waitUntil(until, wakeOnKey);
    if (game_) {
      finder.afterWait(*game_, here());
    }
    // A flight under way is seen to its end, winner or not.
    const bool flying = game_ && (game_->s.rocketVY[1] != 0 || game_->s.rocketVY[2] != 0);
    if (endAt_ && now() >= *endAt_ && !flying) {
      finder.index.end = here();
      throw HostEndsRun{};
    }
  }

  void afterPoll(Key key) override {
    HeadlessHost::afterPoll(key);
    if (game_) {
      finder.afterPoll(*game_, here());
    }
    if (polls() == lastKey_) {
      endAt_ = now() + kRecordTail;
    }
  }

  EventFinder finder;

 private:
  Moment here() { return {polls(), now()}; }

  const std::uint64_t lastKey_;
  std::optional<PitTicks> endAt_;
  const Game* game_ = nullptr;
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
  const RecordHeader header = readRecordHeader(file);
  record.tutorial = header.tutorial;
  record.wholeRun = header.version.has_value();
  return record;
}

RunSources recordSources(const Record& record) {
  RunSources sources = wireSources(Options{}, Seating::kHeadless);
  if (record.wholeRun) {
    sources.demonstrator->replayRecord();
  }
  return sources;
}

RecordIndex indexRecord(const Record& record, const std::filesystem::path& gameFolder) {
  emptyBesidesPictures(gameFolder);
  HeadlessOptions h;
  h.keys = *record.keys;
  h.gameFolder = gameFolder;
  const RunSources sources = recordSources(record);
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
  host.finder.finish();
  RecordIndex& index = host.finder.index;
  if (index.end.time == 0) {
    index.end = {host.polls(), host.now()};  // the program stopped before its tail
  }
  emptyBesidesPictures(gameFolder);
  return std::move(index);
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

// A record to watch, and what happens in it: the weeks and the events a timeline shows,
// found by playing the record once at headless speed as it is loaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "host/run_sources.h"
#include "host/sources/key_script.h"
#include "platform/host.h"

namespace zf::watch {

// A game watched as it is played (a network game's watcher): its source types every key
// before each poll, in place of a record's keys, and hears the polls as a network game's
// machines do.
struct LiveGame {
  std::shared_ptr<KeySource> source;  // shared by every start of the game
  std::function<void()> beforePoll;
  std::function<void(Key)> afterPoll;
  std::function<std::optional<std::filesystem::path>()> loadFolder;  // the menu's load
};

struct Record {
  std::shared_ptr<const KeyScript> keys;  // every key line, read whole (KeyScript::load)
  std::optional<LiveGame> live;           // a live game's, in place of `keys`
  bool tutorial = false;                  // the run began with the tutorial (its header says)
  // A record with a header holds every key of its run, the tutorial's demonstrations' too,
  // so its demonstrations show again without typing (as `--keys` replays it).
  bool wholeRun = false;
};

// The keystroke sources of a run of the record, wired as `zimbro --headless --keys RECORD`
// wires them (the record's own source comes first, before these).
RunSources recordSources(const Record& record);

// Reads a record and its header; refuses (KeyScriptError, naming the line or both pictures'
// hashes) a bad line or a record made with other pictures than those of `gameFolder`.
Record loadRecord(const std::filesystem::path& file, const std::filesystem::path& gameFolder);

// A moment of the game: right after poll `poll` returned, at game time `time` (PIT ticks).
struct Moment {
  std::uint64_t poll = 0;
  PitTicks time = 0;
};

enum class EventKind {
  kAuctionWon,  // a company won Hyam Mighty's paint
  kLaunch,      // a company pressed its launch button
  kWinner,      // a ship reached the top: the game is won and starts again
};

struct Event {
  EventKind kind;
  int company;        // 1 or 2
  std::int64_t week;  // the week it happened in
  // Where a jump to the event goes: the poll at which it is first seen (a winner is seen at
  // the wait that shows "Winner", after the last poll of the launch offer: `byTime` then).
  Moment at;
  bool byTime = false;
};

struct WeekStart {
  std::int64_t week;
  Moment at;  // the first poll of the week
};

struct RecordIndex {
  std::vector<WeekStart> weeks;  // in order; the first is the week the game starts in
  std::vector<Event> events;     // in order
  Moment end;                    // the end of the record: the timeline's right edge
};

// The time a record is played on after its last key (and on to the end of a flight under
// way then): what the last keys did is seen, and nothing more happens that a key made.
inline constexpr PitTicks kRecordTail = 10 * kPitHz;

// Plays the record to its end at headless speed (in `gameFolder`, emptied first but for its
// pictures) and notes its weeks and events.
RecordIndex indexRecord(const Record& record, const std::filesystem::path& gameFolder);

// The first poll of `week`, or of the nearest week the record has (clamped to its weeks).
Moment weekStart(const RecordIndex& index, std::int64_t week);

}  // namespace zf::watch

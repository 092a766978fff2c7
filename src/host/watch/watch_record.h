// A record to watch, and what happens in it: the weeks and the events a timeline shows,
// found by playing the record once at headless speed as it is loaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/sources/key_script.h"
#include "platform/host.h"

namespace zf::watch {

struct Record {
  std::shared_ptr<const KeyScript> keys;  // every key line, read whole (KeyScript::load)
  bool tutorial = false;                  // the run began with the tutorial (its header says)
};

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

// Snapshots of the page's watch: the whole machine (its memory, the stack its wait left, the
// watched game's folder) kept by the page at moments of the game, so that a jump plays on from
// the nearest one before its mark rather than from the start. A moment brought back is the
// very memory the run from the start had there, so what the jump shows is what a headless run
// to its mark shows. Only the page keeps them: its waits already leave the stack in memory.
#pragma once

#include <cstdint>
#include <string>

#include "host/watch/watch_core.h"

namespace zf::snapshots {

// What the bar asked for when a snapshot was brought back, to be done from there.
struct Pending {
  int op = -1;  // none
  double value = 0;
  bool paused = false;
  int speed = watch::kNormalSpeed;
};

// Keeps the machine as it stands, the game at `poll`, `time` and `week`, the game's files in
// `folder`. Returns false once kept (or when it could not be kept), and true when a later
// restore() came back to it: pending() then says what to do from here.
bool keep(std::uint64_t poll, PitTicks time, std::int64_t week, const std::string& folder);
int count();
std::uint64_t pollOf(int which);
std::int64_t weekOf(int which);
// The snapshot a jump of `core` to `mark` goes on from: the latest before the mark, when that
// is nearer than where the watch stands or the mark is behind it; -1 for none.
int toGoOnFrom(const watch::Core& core, const watch::Mark& mark);
// Brings snapshot `which` back; returns at its keep() (never here), which then says `pending`.
[[noreturn]] void restore(int which, const Pending& pending);
Pending pending();

// The pass through the whole record that keeps the snapshots as the page opens, once.
enum class Pass { kNotYet, kUnderWay, kDone };
Pass pass();
void setPass(Pass pass);

}  // namespace zf::snapshots

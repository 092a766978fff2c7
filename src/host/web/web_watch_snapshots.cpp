// The page keeps the snapshots in script memory, beside the machine's: a restore rewrites the
// machine's memory whole, and what it knows of the snapshots must outlive that.
#include "host/web/web_watch_snapshots.h"

#include <emscripten.h>
#include <emscripten/heap.h>
#include <emscripten/stack.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Snapshots stop once they hold this much; a jump beyond the last plays on from it.
constexpr double kMostBytes = 64.0 * 1024 * 1024;

EM_JS(void, zf_snap_init, (double mostBytes), {
  if (!Module.zfSnaps) {
    Module.zfSnaps = {
      list : [],
      base : null,
      bytes : 0,
      most : mostBytes,
      pending : null,
      pass : 0,
      restores : 0
    };
  }
});

// Called in the game's wait: by the time the promise runs on, the wait has left the whole stack
// in memory (the asyncify data), so the memory and the stack pointer are the machine. The
// first snapshot keeps the memory whole; the others keep the pages that differ from it (some
// hundred KB of several MB), leaving out the dead stack below the pointer. No snapshot while an
// exception is being handled: the handling's state is the script's.
EM_ASYNC_JS(int, zf_snap_keep,
            (double poll, double time, double week, int breakAt, int stackLow, const char* folder),
            {
              const path = UTF8ToString(folder);
              await null;
              // The heap's top as it stands now that the wait's data is allocated.
              const heapTop = HEAPU32[breakAt >> 2];
              const S = Module.zfSnaps;
              if (S.bytes >= S.most) return 0;
              if (typeof exceptionCaught != "undefined" && exceptionCaught.length) return 0;
              const files = {};
              for (const name of FS.readdir(path)) {
                if (name == "." || name == ".." || name == "pics") continue;
                const file = path + "/" + name;
                if (!FS.isFile(FS.stat(file).mode)) return 0;
                files[name] = FS.readFile(file);
              }
              const sp = stackSave();
              const pages = [];
              let bytes = 0;
              if (!S.base) {
                S.base = HEAPU8.slice(0, heapTop);
                bytes = heapTop;
              } else {
                const base = S.base;
                const now = new Int32Array(HEAPU8.buffer, 0, heapTop >> 2);
                const then = new Int32Array(base.buffer, 0, base.length >> 2);
                const page = 4096;
                const differs = function(from, to) {
                  if (to > base.length) return true;
                  for (let i = from >> 2; i < to >> 2; ++i) {
                    if (now[i] != then[i]) return true;
                  }
                  for (let i = to & ~3; i < to; ++i) {
                    if (HEAPU8[i] != base[i]) return true;
                  }
                  return false;
                };
                const region = function(from, to) {
                  for (let at = from; at < to;) {
                    const end = Math.min(to, (Math.floor(at / page) + 1) * page);
                    if (differs(at, end)) {
                      pages.push({at : at, bytes : HEAPU8.slice(at, end)});
                      bytes += end - at;
                    }
                    at = end;
                  }
                };
                if (stackLow < sp && sp < heapTop) {
                  region(0, stackLow);
                  region(sp, heapTop);
                } else {
                  region(0, heapTop);
                }
              }
              S.list.push({
                poll : poll,
                time : time,
                week : week,
                pages : pages,
                sp : sp,
                data : Asyncify.currData,
                heapTop : heapTop,
                path : path,
                files : files
              });
              S.bytes += bytes;
              return 0;
            });

// The machine's memory, stack pointer, wait and folder as the snapshot holds them; the wait
// then ends there, with 1 for its keep().
EM_ASYNC_JS(int, zf_snap_restore,
            (int which, int op, double value, int paused, int speed, int breakAt), {
              await null;
              const heapTop = HEAPU32[breakAt >> 2];
              const S = Module.zfSnaps;
              const s = S.list[which];
              HEAPU8.set(S.base, 0);
              for (const p of s.pages) HEAPU8.set(p.bytes, p.at);
              const top = Math.max(heapTop, S.base.length);
              if (top > s.heapTop) HEAPU8.fill(0, s.heapTop, top);
              stackRestore(s.sp);
              Asyncify.currData = s.data;
              for (const name of FS.readdir(s.path)) {
                if (name == "." || name == ".." || name == "pics") continue;
                if (!(name in s.files)) FS.unlink(s.path + "/" + name);
              }
              for (const name in s.files) FS.writeFile(s.path + "/" + name, s.files[name]);
              S.pending = {op : op, value : value, paused : paused, speed : speed};
              S.restores += 1;
              return 1;
            });

EM_JS(int, zf_snap_count, (), { return Module.zfSnaps.list.length; });
EM_JS(double, zf_snap_poll, (int which), { return Module.zfSnaps.list[which].poll; });
EM_JS(double, zf_snap_week, (int which), { return Module.zfSnaps.list[which].week; });
EM_JS(int, zf_snap_before, (int byTime, double poll, double time), {
  const list = Module.zfSnaps.list;
  let best = -1;
  for (let i = 0; i < list.length; ++i) {
    const s = list[i];
    const before = byTime ? s.time < time : s.poll < poll;
    if (before && (best < 0 || s.poll > list[best].poll)) best = i;
  }
  return best;
});
EM_JS(int, zf_snap_pending, (double* value, int* paused, int* speed), {
  const p = Module.zfSnaps.pending;
  Module.zfSnaps.pending = null;
  if (!p) return -1;
  HEAPF64[value >> 3] = p.value;
  HEAP32[paused >> 2] = p.paused;
  HEAP32[speed >> 2] = p.speed;
  return p.op;
});
EM_JS(int, zf_snap_pass, (), { return Module.zfSnaps.pass; });
EM_JS(void, zf_snap_set_pass, (int pass), { Module.zfSnaps.pass = pass; });

// Where the heap's top is kept: the script reads it once the wait has taken its own memory.
int breakAt() {
  return static_cast<int>(reinterpret_cast<std::uintptr_t>(emscripten_get_sbrk_ptr()));
}

void init() { zf_snap_init(kMostBytes); }

}  // namespace

namespace zf::snapshots {

bool keep(std::uint64_t poll, PitTicks time, std::int64_t week, const std::string& folder) {
  init();
  const int stackLow = static_cast<int>(emscripten_stack_get_end());
  return zf_snap_keep(static_cast<double>(poll), static_cast<double>(time),
                      static_cast<double>(week), breakAt(), stackLow, folder.c_str()) == 1;
}

int count() {
  init();
  return zf_snap_count();
}

std::uint64_t pollOf(int which) { return static_cast<std::uint64_t>(zf_snap_poll(which)); }

std::int64_t weekOf(int which) { return static_cast<std::int64_t>(zf_snap_week(which)); }

int toGoOnFrom(const watch::Core& core, const watch::Mark& mark) {
  init();
  const bool byTime = mark.kind == watch::Mark::Kind::kTime;
  const int which = zf_snap_before(byTime ? 1 : 0, static_cast<double>(mark.poll),
                                   static_cast<double>(mark.time));
  if (which < 0) {
    return -1;
  }
  const bool behind = byTime ? mark.time <= core.gameTime() : mark.poll <= core.poll();
  return behind || pollOf(which) > core.poll() ? which : -1;
}

void restore(int which, const Pending& pending) {
  zf_snap_restore(which, pending.op, pending.value, pending.paused ? 1 : 0, pending.speed,
                  breakAt());
  // The restore ends this wait in the snapshot's; the machine never comes back here.
  std::abort();
}

Pending pending() {
  init();
  Pending p;
  int paused = 0;
  p.op = zf_snap_pending(&p.value, &paused, &p.speed);
  p.paused = paused != 0;
  return p;
}

Pass pass() {
  init();
  return static_cast<Pass>(zf_snap_pass());
}

void setPass(Pass pass) {
  init();
  zf_snap_set_pass(static_cast<int>(pass));
}

}  // namespace zf::snapshots

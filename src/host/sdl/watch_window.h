// `zimbro --watch RECORD`: a record watched in the window, the game's picture and sound with
// the control bar under it. The person's keys and clicks steer the watching; none reaches the
// game.
//   Space            pause and go on          Right  a poll on (Shift+Right: a second on)
//   + and -          faster and slower (1/4 to 16 times)
//   digits, Enter    jump to that week        P, digits, Enter  jump to that poll
//   PageDown/PageUp  the next/previous week   ] and [  the next/previous event
//   Home / End       the start / the record's end          Escape  forget the digits typed
//   F11, Alt+Enter   full screen              F10    sound off and on
//   K                each company's last keys beside the timeline, shown and hidden
//   a click on the bar's buttons or its timeline (an event's mark jumps right to it)
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "host/watch/watch_record.h"

namespace zf::sdl {

// Watches the record until the window is closed. Returns the program's exit status: 2 for a
// record refused (the reason on stderr) or no display, 1 for a failure while watching.
int watchInWindow(const std::filesystem::path& record, const std::filesystem::path& gameFolder,
                  const std::filesystem::path& programFolder);

// `zimbro --watch HOST:PORT --code CODE`: a network game watched as it is played. The game
// so far is sought unseen, then played a few polls behind what the host has settled
// (`settled`), with the same bar. `waiting` is filled with the window's own wait while the
// game waits for the host's keys. Returns as watchInWindow does.
int watchLiveInWindow(watch::Record record, const std::function<std::uint64_t()>& settled,
                      const std::shared_ptr<std::function<void()>>& waiting,
                      const std::filesystem::path& gameFolder,
                      const std::filesystem::path& programFolder);

}  // namespace zf::sdl

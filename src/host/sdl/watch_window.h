// `zimbro --watch RECORD`: a record watched in the window, the game's picture and sound with
// the control bar under it. The person's keys and clicks steer the watching; none reaches the
// game.
//   Space            pause and go on          Right  a poll on (Shift+Right: a second on)
//   + and -          faster and slower (1/4 to 16 times)
//   digits, Enter    jump to that week        P, digits, Enter  jump to that poll
//   PageDown/PageUp  the next/previous week   ] and [  the next/previous event
//   Home / End       the start / the record's end          Escape  forget the digits typed
//   F11, Alt+Enter   full screen              F10    sound off and on
//   a click on the bar's buttons or its timeline (an event's mark jumps right to it)
#pragma once

#include <filesystem>

namespace zf::sdl {

// Watches the record until the window is closed. Returns the program's exit status: 2 for a
// record refused (the reason on stderr) or no display, 1 for a failure while watching.
int watchInWindow(const std::filesystem::path& record, const std::filesystem::path& gameFolder,
                  const std::filesystem::path& programFolder);

}  // namespace zf::sdl

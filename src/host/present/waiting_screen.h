// What a window shows before its network game starts: the host's own 40x25 text page (never
// the game's screen, which has not begun) with the lines it is given, each wrapped at its
// spaces to the page's width, the join code and the command to join among them.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"

namespace zf {

// Clears `page` to text mode and prints the lines, centred from the top third down, a blank
// row between two lines; a word longer than a row is cut at the row's end.
void drawWaitingPage(Screen& page, const std::vector<std::string>& lines);

}  // namespace zf

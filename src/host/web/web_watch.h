// Watching a record on the page: the game's own watch (host/watch), the same as the window's,
// shown on the canvas and heard through WebAudio, paced by the page's clock and steered by the
// bar under the screen (web/watch.js). No key of the person reaches the watched game.
#pragma once

#include <string>

namespace zf {

// Watches the record the page wrote to `file` until the page is left; returns the run's exit
// status, or 2 (the page told why, naming the line) for a record that cannot be watched.
int watchOnPage(const std::string& file);

}  // namespace zf

// Who may type what in a network game: each machine only its own company's keys and the
// common keys; the hosting player alone answers the menu and the level choice.
#pragma once

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace zf::net {

// Whether the game menu or the level choice is on the screen: there the host's player
// chooses, and the joining player's keys count for nothing. Reads the whole screen back:
// ask only when a key depends on it.
bool menuShown(const Screen& screen);
// Only the game menu (where "l" loads the saved game).
bool gameMenuShown(const Screen& screen);

// Whether a key typed by the player of `company` (1 hosts, 2 joins) goes into the game, with
// the screen as it is just before the poll. Both machines ask this before every poll about
// both players' keys, on the same screen, so both drop the same keys.
bool keyAllowed(int company, Keystroke key, bool menuOnScreen);

}  // namespace zf::net

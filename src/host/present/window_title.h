// The window's title: the game's name, and who plays which company (the pads by number).
#pragma once

#include <string>
#include <vector>

namespace zf {

// One pad that is plugged in: its number (1 for the first place), its own name, and the
// company it plays (0 for none).
struct PadSeat {
  int number = 0;
  std::string name;
  int company = 0;
};

// Everything the title tells; a host fills in what it knows.
struct TitleFacts {
  // The game's name, and who plays each company where the computer may play one.
  std::string players = "Zimbro Fandle";
  std::vector<PadSeat> pads;
};

// The players, then for each pad which company it plays.
std::string windowTitle(const TitleFacts& facts);

}  // namespace zf

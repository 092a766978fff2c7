// The window's title, made from what the host knows about who plays.
#include "host/present/window_title.h"

namespace zf {

std::string windowTitle(const TitleFacts& facts) {
  std::string title = facts.players;
  const char* separator = " - ";
  for (const PadSeat& pad : facts.pads) {
    title += separator;
    separator = ", ";
    title += "pad " + std::to_string(pad.number);
    title +=
        pad.company > 0 ? " plays company " + std::to_string(pad.company) : " plays no company";
    if (!pad.name.empty()) {
      title += " (" + pad.name + ")";
    }
  }
  return title;
}

}  // namespace zf

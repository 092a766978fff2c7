// The title menu and the level choice, for a game that plays itself from the start.
#include <algorithm>

#include "computer/decisions.h"

namespace zf::computer {

Key decideMenu(const View& v, int menuLevel) {
  if (v.phase == Phase::kMenu) {
    return 'p';
  }
  if (v.phase == Phase::kLevelChoice) {
    return static_cast<char>('0' + std::clamp(menuLevel, 1, 3));
  }
  return {};
}

}  // namespace zf::computer

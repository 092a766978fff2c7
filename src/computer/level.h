// The computer player's three levels.
#pragma once

namespace zf {

enum class ComputerLevel { kEasy, kNormal, kHard };

}  // namespace zf

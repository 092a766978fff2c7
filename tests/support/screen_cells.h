// What a player reads off the screen at one place: `length` cells of the text grid from
// row and column (both from 1), in text mode and in graphics mode alike.
#pragma once

#include <string>

#include "platform/screen.h"

namespace zf::test {

std::string cells(const Screen& screen, int row, int column, int length);

}  // namespace zf::test

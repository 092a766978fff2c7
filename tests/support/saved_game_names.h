// The names the tests of the saved game file share: the saved games of support/saved_games.h,
// and std::filesystem as fs.
#pragma once

#include <filesystem>

#include "support/saved_games.h"

namespace zf {

namespace fs = std::filesystem;
using test::expectSameSavedValues;
using test::fillGame;
using test::joinLines;
using test::linesOf;
using test::othersIn;
using test::savedText;
using test::setItem;
using test::textRow;

}  // namespace zf

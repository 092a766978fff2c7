// Reading the text grid at one place.
#include "support/screen_cells.h"

namespace zf::test {

std::string cells(const Screen& screen, int row, int column, int length) {
  // The grid's rows end in a newline each: 41 characters a row.
  const std::string grid = screen.textGrid();
  return grid.substr(static_cast<std::size_t>((row - 1) * (kTextColumns + 1) + column - 1),
                     static_cast<std::size_t>(length));
}

}  // namespace zf::test

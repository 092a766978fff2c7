// Fuzzes drawing paths from any last point: pixels change on the screen, nowhere else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/failure.h"
#include "platform/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  zf::Screen screen;
  screen.enterGraphicsMode();
  try {
    screen.plot(data[0] * 2 - 100, data[1] - 28, 1);
    screen.drawPath(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
  } catch (const zf::MachineFailure&) {
  }
  return 0;
}

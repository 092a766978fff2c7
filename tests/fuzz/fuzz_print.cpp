// Fuzzes printing strings and numbers at any cursor place, in both screen modes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/failure.h"
#include "platform/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Nine bytes choose mode, place and numbers; the tenth must exist because it starts the text and
  // also sets the count for spaces.
  if (size < 10) {
    return 0;
  }
  zf::Screen screen;
  if (data[0] & 1) {
    screen.enterGraphicsMode();
  } else {
    screen.enterTextMode();
  }
  std::int16_t integer;
  float real;
  std::memcpy(&integer, data + 3, 2);
  std::memcpy(&real, data + 5, 4);
  const std::string text(reinterpret_cast<const char*>(data + 9), size - 9);
  try {
    // The remainders keep the cursor within rows 1 to 25 and columns 1 to 40; the float may be any
    // bit pattern, NaN included.
    screen.locate(1 + data[1] % 25, 1 + data[2] % 40);
    screen.printItems({text, integer, real, zf::spaces(data[9])}, (data[0] & 2) != 0);
    screen.writeNumber(integer);
  } catch (const zf::MachineFailure&) {
  }
  return 0;
}

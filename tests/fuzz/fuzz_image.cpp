// Fuzzes putImage and getImage with any header, any array length and any position.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/failure.h"
#include "platform/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Five bytes go to position and action, so eight leave at least one whole image word; an odd
  // last byte is dropped.
  if (size < 8) {
    return 0;
  }
  std::int16_t x, y;
  std::memcpy(&x, data, 2);
  std::memcpy(&y, data + 2, 2);
  const auto action = static_cast<zf::PutAction>(data[4] % 5);
  zf::Image image((size - 5) / 2);
  std::memcpy(image.data(), data + 5, image.size() * 2);
  zf::Screen screen;
  screen.enterGraphicsMode();
  try {
    screen.putImage(x, y, image, action);
  } catch (const zf::MachineFailure&) {
  }
  // A separate try, so getImage runs even when putImage has failed. The height comes from data[5],
  // which is also the image's first byte.
  try {
    screen.getImage(x, y, x + image.size() % 64, y + data[5] % 64, image);
  } catch (const zf::MachineFailure&) {
  }
  return 0;
}

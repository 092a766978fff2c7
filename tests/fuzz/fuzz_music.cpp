// Fuzzes the music interpreter: any string queues notes or fails with the machine's message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/failure.h"
#include "support/test_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zf::test::Rig rig;
  try {
    rig.m.speaker.playMusic(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const zf::MachineFailure&) {
  }
  return 0;
}

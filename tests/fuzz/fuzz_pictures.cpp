// Fuzzes the picture file: any "pics" loads every image or fails with the machine's message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/failure.h"
#include "startup/pictures.h"
#include "startup/tables.h"
#include "support/test_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zf::test::Rig rig;
  zf::setUpTables(rig.g);
  zf::test::writeFile(rig.folder.path() / "pics",
                      std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    zf::loadPictures(rig.g);
  } catch (const zf::MachineFailure&) {
    return 0;
  }
  // Whatever the file said, the game then draws every image it has.
  rig.m.screen.enterGraphicsMode();
  try {
    rig.m.screen.putImage(0, 0, rig.g.s.store1Picture, zf::PutAction::Pset);
    rig.m.screen.putImage(100, 100, rig.g.s.pieceImageA);
  } catch (const zf::MachineFailure&) {
  }
  return 0;
}

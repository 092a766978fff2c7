// Fuzzes the saved game loader: any "data" loads or is refused with its reason, and a refused
// file changes nothing of the game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frame/state_json.h"
#include "platform/failure.h"
#include "startup/pictures.h"
#include "startup/saved_game.h"
#include "startup/tables.h"
#include "support/test_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zf::test::Rig rig;
  rig.host.onReport([](const std::string&) {});  // a refusal's terminal line, every input
  zf::setUpTables(rig.g);
  zf::loadPictures(rig.g);
  zf::test::writeFile(rig.folder.path() / "data",
                      std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string before = zf::stateJson(rig.g.s);
  const auto refused = zf::loadGame(rig.g);
  if (refused && zf::stateJson(rig.g.s) != before) {
    std::abort();  // a refused file must leave the game as it was
  }
  return 0;
}

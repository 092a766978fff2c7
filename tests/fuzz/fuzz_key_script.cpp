// Fuzzes the --keys parser: any text is a script or one clear error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/sources/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    zf::KeyScript::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const zf::KeyScriptError&) {
  }
  return 0;
}

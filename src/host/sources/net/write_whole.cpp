// Whole-file writes for the network game's reports and shared saved game.
#include "host/sources/net/write_whole.h"

#include <fstream>

#include "platform/failure.h"

namespace zf::net {

void writeWhole(const std::filesystem::path& file, const std::string& text) {
  // The partial file stays in the target's own folder, because a rename cannot cross file systems.
  const std::filesystem::path part = file.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing brings a late write error, such as a full disk, into the stream's state before the
    // check; the block then closes the file before the rename.
    out.flush();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      throw MachineFailure("cannot write " + file.string());
    }
  }
  std::error_code error;
  std::filesystem::rename(part, file, error);
  if (error) {
    std::filesystem::remove(part, error);
    throw MachineFailure("cannot write " + file.string());
  }
}

}  // namespace zf::net

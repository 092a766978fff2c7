// The screen as a binary PPM: the same pixels as the PNG, written without any library, so
// that every build (one without libpng, another processor's, the browser's) can show its
// screen for a byte-for-byte comparison.
#include <string>

#include "host/outputs/outputs.h"

namespace zf {

bool isPpmName(const std::filesystem::path& file) { return file.extension() == ".ppm"; }

void writeScreenPpm(const Screen& screen, const std::filesystem::path& file) {
  RgbFrame frame;
  screen.render(frame, true);
  std::string bytes =
      "P6\n" + std::to_string(kScreenWidth) + " " + std::to_string(kScreenHeight) + "\n255\n";
  bytes.reserve(bytes.size() + frame.size() * 3);
  for (const Rgb p : frame) {
    bytes += static_cast<char>(p >> 16);
    bytes += static_cast<char>(p >> 8);
    bytes += static_cast<char>(p);
  }
  OutputFile out(file);
  out.write(bytes);
  out.commit();
}

}  // namespace zf

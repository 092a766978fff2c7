// The pictures' hash: FNV-1a over the picture file's bytes, seeded by where they came from.
#include "host/sources/pictures_hash.h"

#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "startup/pictures.h"

namespace zf {
namespace {

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t seed = 1469598103934665603ull) {
  std::uint64_t h = seed;
  for (char c : bytes) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

std::uint64_t picturesHash(const std::filesystem::path& gameFolder) {
  std::error_code error;
  const std::filesystem::path pics = gameFolder / "pics";
  // A run without a folder plays the built-in pictures; nothing of the current folder counts.
  if (!gameFolder.empty() && std::filesystem::is_regular_file(pics, error)) {
    std::ifstream in(pics, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return fnv1a(text.str(), fnv1a("file"));
  }
  const auto words = builtinPictureWords();
  return fnv1a(std::string_view(reinterpret_cast<const char*>(words.data()), words.size_bytes()),
               fnv1a("built in"));
}

std::string picturesHashText(std::uint64_t hash) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) {
    text[static_cast<std::size_t>(i)] = kDigits[hash & 15];
  }
  return text;
}

}  // namespace zf

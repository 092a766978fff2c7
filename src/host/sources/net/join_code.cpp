// Making and reading join codes: Crockford's base 32 (no I, L, O or U), from libsodium's
// random source.
#include "host/sources/net/join_code.h"

#if defined(__EMSCRIPTEN__) || defined(ZIMBRO_WITHOUT_NET)
#include <unistd.h>  // getentropy (in the browser: crypto.getRandomValues)
#else
#include <sodium.h>
#endif

#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace zf::net {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kLength = 6;

// A uniform draw below `n` from the system's random source.
std::uint32_t randomBelow(std::uint32_t n) {
#if defined(__EMSCRIPTEN__) || defined(ZIMBRO_WITHOUT_NET)
  for (;;) {
    std::uint32_t r = 0;
    if (getentropy(&r, sizeof r) != 0) {
      throw std::runtime_error("the system's random source cannot be read");
    }
    if (r < UINT32_MAX - UINT32_MAX % n) {  // no bias toward the first characters
      return r % n;
    }
  }
#else
  if (sodium_init() < 0) {
    throw std::runtime_error("the system's random source cannot be read");
  }
  return randombytes_uniform(n);
#endif
}

}  // namespace

std::string newJoinCode() {
  std::string code;
  for (std::size_t i = 0; i < kLength; ++i) {
    code += kAlphabet[randomBelow(static_cast<std::uint32_t>(kAlphabet.size()))];
  }
  return shownJoinCode(code);
}

std::optional<std::string> normalJoinCode(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    if (c == '-' || c == ' ') {
      continue;
    }
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == 'O') {
      upper = '0';
    } else if (upper == 'I' || upper == 'L') {
      upper = '1';
    }
    if (kAlphabet.find(upper) == std::string_view::npos || code.size() == kLength) {
      return std::nullopt;
    }
    code += upper;
  }
  if (code.size() != kLength) {
    return std::nullopt;
  }
  return code;
}

std::string shownJoinCode(const std::string& normal) {
  return normal.substr(0, kLength / 2) + "-" + normal.substr(kLength / 2);
}

}  // namespace zf::net

// Making and reading join codes: Crockford's base 32 (no I, L, O or U), from libsodium's
// random source.
#include "host/sources/net/join_code.h"

#include <sodium.h>

#include <cctype>
#include <stdexcept>

namespace zf::net {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kLength = 6;

void needSodium() {
  if (sodium_init() < 0) {
    throw std::runtime_error("the system's random source cannot be read");
  }
}

}  // namespace

std::string newJoinCode() {
  needSodium();
  std::string code;
  for (std::size_t i = 0; i < kLength; ++i) {
    code += kAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kAlphabet.size()))];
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

// HMAC-SHA-256 (RFC 2104 over FIPS 180-4's SHA-256) written out, for the page: the browser
// build has no libsodium, and the browser's Web Crypto answers only later (a promise), while
// a seal is needed at once, in the middle of the game's pass. The native build seals through
// libsodium; its tests check that this one gives the same tags.
#pragma once

#include <array>
#include <string_view>

namespace zf::net {

std::array<unsigned char, 32> sha256(std::string_view message);
std::array<unsigned char, 32> hmacSha256(std::string_view key, std::string_view message);

}  // namespace zf::net

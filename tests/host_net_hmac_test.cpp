// The page's own HMAC-SHA-256 (the browser build has no libsodium): the published test
// vectors, and the same tags as libsodium's, which the native programs seal with, for keys
// and messages of every length around the block's edges.
#include <sodium.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "host/sources/net/hmac_sha256.h"

namespace zf::net {
namespace {

// Writes the high half of each byte first, so 0x0b becomes "0b". The bytes are unsigned, which
// keeps both indexes between 0 and 15.
std::string hex(const std::array<unsigned char, 32>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// The third message has 56 bytes: with the padding's marker byte and the eight bytes of length it
// needs 65, one more than a block, so the padding runs into a second block.
TEST(NetHmac, Sha256GivesThePublishedDigests) {
  EXPECT_EQ(hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hex(sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(NetHmac, HmacGivesTheTestVectorsOfRfc4231) {
  // This key is the bytes 1 to 25 in order.
  std::string counting;
  for (char c = 1; c <= 25; ++c) {
    counting += c;
  }
  struct Case {
    std::string key, data, mac;
  };
  // Keys shorter than the 64-byte block are filled up with zeros, while the two of 131 bytes must
  // be hashed first; the last case also has data longer than a block.
  for (const Case& c : {
           Case{std::string(20, '\x0b'), "Hi There",
                "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
           Case{"Jefe", "what do ya want for nothing?",
                "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
           Case{std::string(20, '\xaa'), std::string(50, '\xdd'),
                "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
           Case{counting, std::string(50, '\xcd'),
                "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
           Case{std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
                "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
           Case{std::string(131, '\xaa'),
                "This is a test using a larger than block-size key and a larger than block-size "
                "data. The key needs to be hashed before being used by the HMAC algorithm.",
                "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
       }) {
    EXPECT_EQ(hex(hmacSha256(c.key, c.data)), c.mac) << c.data;
  }
}

TEST(NetHmac, HmacGivesLibsodiumsTagsAtEveryLengthAroundTheBlock) {
  // sodium_init gives 0 the first time, 1 when it was already done and -1 on failure, so 1 must
  // pass too.
  ASSERT_GE(sodium_init(), 0);
  // A fixed seed gives the same keys and messages in each run, so a mismatch can be repeated.
  std::mt19937 random(30);
  auto bytes = [&random](std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s) {
      c = static_cast<char>(random() & 0xff);
    }
    return s;
  };
  // Keys shorter than, as long as and longer than a block; messages across one and two
  // blocks' padding edges (55, 56, 63, 64 bytes ...).
  for (std::size_t keyLength : {0u, 1u, 16u, 32u, 63u, 64u, 65u, 200u}) {
    // Going up one byte at a time meets each edge: 55 bytes with nine of padding just fill a
    // block, 56 need another, and the same happens again at 119 and 120, and at 183 and 184.
    for (std::size_t length = 0; length <= 200; ++length) {
      const std::string key = bytes(keyLength);
      const std::string message = bytes(length);
      // The calls in parts are used because they take a key of any length, where libsodium's
      // single call expects exactly 32 bytes.
      crypto_auth_hmacsha256_state state;
      crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()),
                                  key.size());
      crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                    message.size());
      std::array<unsigned char, 32> expected{};
      crypto_auth_hmacsha256_final(&state, expected.data());
      // Stops at the first mismatch; the bytes are random, so the two lengths are what tells which
      // edge went wrong.
      ASSERT_EQ(hex(hmacSha256(key, message)), hex(expected))
          << "key " << keyLength << " bytes, message " << length;
    }
  }
}

}  // namespace
}  // namespace zf::net

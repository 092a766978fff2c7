// SHA-256 block by block, and the HMAC of it with the key padded to one block.
#include "host/sources/net/hmac_sha256.h"

#include <cstdint>
#include <cstring>

namespace zf::net {
namespace {

// Computes SHA-256 digests and keyed tags from them, holding one 64-byte block at a time. Bytes
// collect in a buffer, each full block is mixed into eight running words, and finishing pads the
// message and writes those words out as 32 bytes. The keyed form runs two such hashes, the second
// over the first one's digest.
constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `n` must stay between 1 and 31: at 0 the left shift would be by 32, which is undefined for a
// 32-bit value.
constexpr std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// One object makes one digest: finish() leaves padding in the state and the buffer full, so the
// next message needs a new object.
class Sha256 {
 public:
  // Between calls `fill_` stays below 64, so a message may arrive in pieces of any size with the
  // same result.
  void update(std::string_view bytes) {
    for (char c : bytes) {
      block_[fill_++] = static_cast<unsigned char>(c);
      if (fill_ == 64) {
        compress();
        fill_ = 0;
      }
    }
    length_ += bytes.size();
  }

  std::array<unsigned char, 32> finish() {
    // Taken before padding, because update() adds the padding bytes to `length_` too.
    const std::uint64_t bits = length_ * 8;
    const char one = static_cast<char>(0x80);
    update(std::string_view(&one, 1));
    const char zero = 0;
    // After a 3-byte message and the 0x80, `fill_` is 4 and 52 zeros follow. After 60 bytes it is
    // 61, so three zeros complete that block and 56 more go into the next.
    while (fill_ != 56) {
      update(std::string_view(&zero, 1));
    }
    // The bit count fills the last eight bytes, highest byte first.
    for (int i = 7; i >= 0; --i) {
      block_[fill_++] = static_cast<unsigned char>(bits >> (8 * i));
    }
    compress();
    std::array<unsigned char, 32> out{};
    for (std::size_t i = 0; i < 8; ++i) {
      for (std::size_t j = 0; j < 4; ++j) {
        out[4 * i + j] = static_cast<unsigned char>(state_[i] >> (24 - 8 * j));
      }
    }
    return out;
  }

 private:
  void compress() {
    std::array<std::uint32_t, 64> w{};
    for (std::size_t i = 0; i < 16; ++i) {
      w[i] = std::uint32_t{block_[4 * i]} << 24 | std::uint32_t{block_[4 * i + 1]} << 16 |
             std::uint32_t{block_[4 * i + 2]} << 8 | std::uint32_t{block_[4 * i + 3]};
    }
    for (std::size_t i = 16; i < 64; ++i) {
      const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::array<std::uint32_t, 8> v = state_;
    for (std::size_t i = 0; i < 64; ++i) {
      const std::uint32_t s1 = rotr(v[4], 6) ^ rotr(v[4], 11) ^ rotr(v[4], 25);
      const std::uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
      const std::uint32_t t1 = v[7] + s1 + ch + kRound[i] + w[i];
      const std::uint32_t s0 = rotr(v[0], 2) ^ rotr(v[0], 13) ^ rotr(v[0], 22);
      const std::uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
      const std::uint32_t t2 = s0 + maj;
      // The right side is built from the old `v` before the assignment, so no word is overwritten
      // too early.
      v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
    }
    // Adding to the previous state chains each block to those before it.
    for (std::size_t i = 0; i < 8; ++i) {
      state_[i] += v[i];
    }
  }

  std::array<std::uint32_t, 8> state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<unsigned char, 64> block_{};
  std::size_t fill_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace

std::array<unsigned char, 32> sha256(std::string_view message) {
  Sha256 h;
  h.update(message);
  return h.finish();
}

std::array<unsigned char, 32> hmacSha256(std::string_view key, std::string_view message) {
  // A key longer than a block is hashed first; a shorter one is padded with zeros.
  std::array<unsigned char, 64> padded{};
  // A key of exactly 64 bytes is used as it is; one of 65 becomes 32 digest bytes and 32 zeros.
  if (key.size() > padded.size()) {
    const auto digest = sha256(key);
    std::memcpy(padded.data(), digest.data(), digest.size());
  } else {
    std::memcpy(padded.data(), key.data(), key.size());
  }
  std::array<char, 64> inner{};
  std::array<char, 64> outer{};
  for (std::size_t i = 0; i < padded.size(); ++i) {
    inner[i] = static_cast<char>(padded[i] ^ 0x36);
    outer[i] = static_cast<char>(padded[i] ^ 0x5c);
  }
  Sha256 in;
  in.update(std::string_view(inner.data(), inner.size()));
  in.update(message);
  const auto innerDigest = in.finish();
  Sha256 out;
  out.update(std::string_view(outer.data(), outer.size()));
  // The raw 32 digest bytes go in, not hex text.
  out.update(
      std::string_view(reinterpret_cast<const char*>(innerDigest.data()), innerDigest.size()));
  return out.finish();
}

}  // namespace zf::net

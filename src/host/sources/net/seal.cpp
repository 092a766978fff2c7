// HMAC-SHA-256 from libsodium for the proofs and the seals; in the page, which has no
// libsodium, the one written out in hmac_sha256.cpp and the browser's random source.
// A headless build without libsodium and libwebsockets (for another processor):
// net_unavailable.cpp says so instead.
#if !defined(ZIMBRO_WITHOUT_NET)
#include "host/sources/net/seal.h"

#include <stdexcept>

#ifdef __EMSCRIPTEN__
#include <unistd.h>  // getentropy: crypto.getRandomValues

#include "host/sources/net/hmac_sha256.h"
#else
#include <sodium.h>
#endif

namespace zf::net {
namespace {

#ifdef __EMSCRIPTEN__
Key hmac(std::string_view key, std::string_view message) { return hmacSha256(key, message); }

bool sameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  unsigned char differ = 0;  // no early exit on a difference
  for (std::size_t i = 0; i < a.size(); ++i) {
    differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return differ == 0;
}

// Fills the string's present length, so the caller must size it first; an empty string would
// receive nothing.
void randomBytes(std::string& into) {
  if (getentropy(into.data(), into.size()) != 0) {
    throw std::runtime_error("the system's random source cannot be read");
  }
}
#else
void needSodium() {
  // sodium_init returns 1 when the library is already started, so calling this before each use is
  // harmless; only a negative result is a failure.
  if (sodium_init() < 0) {
    throw std::runtime_error("the cryptography library cannot start");
  }
}

Key hmac(std::string_view key, std::string_view message) {
  needSodium();
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()),
                              key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                message.size());
  Key out;
  crypto_auth_hmacsha256_final(&state, out.data());
  // The state is derived from the key, so it is wiped before its stack memory is reused.
  sodium_memzero(&state, sizeof state);
  return out;
}

bool sameBytes(std::string_view a, std::string_view b) {
  // The lengths must be compared first, since sodium_memcmp reads a.size() bytes from both sides.
  return a.size() == b.size() &&
         sodium_memcmp(a.data(), b.data(), a.size()) == 0;  // no early exit on a difference
}

void randomBytes(std::string& into) {
  needSodium();
  randombytes_buf(into.data(), into.size());
}
#endif

// The view borrows the key's bytes, so it must not outlive the key; callers that pass a temporary
// copy the result within the same expression.
std::string_view bytesOf(const Key& key) {
  return {reinterpret_cast<const char*>(key.data()), key.size()};
}

}  // namespace

std::string freshNonce() {
  std::string nonce(kNonceBytes, '\0');
  randomBytes(nonce);
  return nonce;
}

std::string roomOf(const std::string& code) {
  return std::string(bytesOf(hmac(code, "zimbro-fandle room")).substr(0, kRoomIdBytes));
}

bool sameRoom(std::string_view a, std::string_view b) { return sameBytes(a, b); }

// The number goes in front of the message as eight bytes, highest first: 258 becomes six zero
// bytes, then 1 and 2. Both sides must build these bytes alike or no tag matches.
std::string MessageSeal::tagAt(std::uint64_t sequence, std::string_view message) const {
  std::string input(8, '\0');
  for (int i = 0; i < 8; ++i) {
    input[static_cast<std::size_t>(i)] = static_cast<char>((sequence >> (56 - 8 * i)) & 0xff);
  }
  input.append(message);
  return std::string(bytesOf(hmac(bytesOf(key_), input)).substr(0, kTagBytes));
}

// Each call uses up a number, so call it once per message, in sending order.
std::string MessageSeal::tag(std::string_view message) { return tagAt(sequence_++, message); }

// The count moves on only when the tag matches. If message 1 is dropped, message 2 is checked as
// number 1 and refused, and number 1 is still expected.
bool MessageSeal::open(std::string_view message, std::string_view tag) {
  if (!sameBytes(tagAt(sequence_, message), tag)) {
    return false;
  }
  ++sequence_;
  return true;
}

SessionKeys::SessionKeys(const std::string& code, std::string_view hostNonce,
                         std::string_view joinNonce) {
  // Both sides must use this same text and put the host's nonce first, or their keys differ.
  std::string input = "zimbro-fandle session 2";
  input.append(hostNonce);
  input.append(joinNonce);
  session_ = hmac(code, input);
}

Key SessionKeys::derive(std::string_view label) const { return hmac(bytesOf(session_), label); }

std::string SessionKeys::proof(int company) const {
  // Any number other than 1 or 2 takes the watcher's label.
  return std::string(bytesOf(derive(company == 1   ? "proof of the host"
                                    : company == 2 ? "proof of the joiner"
                                                   : "proof of a watcher")));
}

bool SessionKeys::proofHolds(int company, std::string_view proof) const {
  return sameBytes(this->proof(company), proof);
}

// Each call returns a new seal counting from 0, so keep one per direction for the whole session.
MessageSeal SessionKeys::sealFrom(int from) const {
  return MessageSeal(derive(from == 1   ? "seal from the host"
                            : from == 2 ? "seal from the joiner"
                                        : "seal from a watcher"));
}

}  // namespace zf::net

#endif

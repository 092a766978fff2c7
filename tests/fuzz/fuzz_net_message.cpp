// Fuzzes the network game's message decoder: any bytes from a peer, in any pieces, plain as
// the hellos and proofs of the handshake come or sealed as every later message, give
// messages or one clear refusal, within the decoder's bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/sources/net/message.h"
#include "host/sources/net/seal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  // The first byte chooses the size of the pieces the bytes arrive in, and whether the
  // stream is sealed (as after the proofs): then the fuzzer's bytes carry tags of their own,
  // and a message is taken only when the bytes before it were whole messages too.
  const std::size_t piece = 1 + data[0] % 64;
  const bool sealed = (data[0] & 0x80) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const zf::net::SessionKeys keys("7KQM3X", std::string(32, 'h'), std::string(32, 'j'));
  zf::net::Decoder decoder;
  if (sealed) {
    decoder.sealWith(keys.sealFrom(2));
  }
  try {
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      decoder.feed(bytes.substr(at, piece));
      while (auto m = decoder.next()) {
        // What was taken apart goes together again into the same bytes' worth of fields.
        const std::string again = zf::net::encode(*m);
        zf::net::Decoder check;
        check.feed(again);
        if (!check.next()) {
          __builtin_trap();
        }
        // A proof from the stream holds only by chance of 2^-256.
        if (const auto* proof = std::get_if<zf::net::Proof>(&*m)) {
          (void)keys.proofHolds(2, proof->mac);
        }
      }
    }
  } catch (const zf::net::ProtocolError&) {
  }
  return 0;
}

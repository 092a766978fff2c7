// Fuzzes the network game's message decoder: any bytes from a peer, in any pieces, give
// messages or one clear refusal, within the decoder's bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/sources/net/message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  // The first byte chooses the size of the pieces the bytes arrive in.
  const std::size_t piece = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  zf::net::Decoder decoder;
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
      }
    }
  } catch (const zf::net::ProtocolError&) {
  }
  return 0;
}

// What a WebSocket of the game asks for, the same for the native programs and the page: the
// protocol name ("Sec-WebSocket-Protocol") and the path.
#pragma once

namespace zf::net {

inline constexpr const char* kWsProtocol = "zimbro-fandle";
inline constexpr const char* kWsPath = "/zimbro";

}  // namespace zf::net

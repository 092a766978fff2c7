// The bounds the lockstep source holds the other machine to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/sources/net/handshake.h"

namespace zf::net {

// How far ahead of this machine's poll the other's keys may be: each side runs at most its
// key delay ahead of the other, and keys go at most that delay further on.
inline constexpr std::uint64_t kAheadLimit = 4 * kMaxDelay;
// Keys of the other side held at once; a person types a few a second.
inline constexpr std::size_t kMaxKeysHeld = 1024;
// Delay changes the host may have announced whose polls have not come yet.
inline constexpr std::size_t kMaxDelayChangesWaiting = 8;

}  // namespace zf::net

// A fingerprint of this build's arithmetic: the hash of the game's state after a short fixed
// run of two computer players, one week end and its awards included. Two builds whose real
// numbers round differently (a fused multiply and add, another library's power function)
// give different fingerprints, and would part at the first week end of a network game.
#pragma once

#include <cstdint>

namespace zf::net {

// Computed once, on first use (a few tens of milliseconds); the same on every call.
std::uint64_t arithmeticFingerprint();

// The run itself, for the tests.
std::uint64_t runArithmeticFingerprint();

}  // namespace zf::net

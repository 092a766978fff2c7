// The frame of every network message, shared by its writing and its reading: the header's
// size, each kind's name and the largest payload each kind may have.
#pragma once

#include <array>
#include <cstddef>
#include <variant>

#include "host/sources/net/message.h"

namespace zf::net::frame {

inline constexpr std::size_t kHeaderBytes = 5;
inline constexpr std::size_t kMaxVersionLength = 64;

// The largest payload each kind may have, in the order of the Message variant.
inline constexpr std::array<std::size_t, std::variant_size_v<Message>> kMaxPayload = {
    2 + 1 + kMaxVersionLength + 8 + 8 + kNonceBytes,  // hello
    4,                                                // welcome
    1 + kMaxTextLength,                               // refuse
    8,                                                // ping
    8,                                                // pong
    8 + 1 + kMaxKeysPerMessage*(8 + 2),               // keys
    8 + 4,                                            // delay change
    8 + 1 + 4 + kMaxSavedGameBytes,                   // saved game
    4 + 8 + 8,                                        // week hash
    4 + kMaxStateBytes,                               // state
    1 + kMaxTextLength,                               // bye
    kProofBytes,                                      // proof
    1 + kRoomIdBytes,                                 // room
    0,                                                // paired
    0,                                                // opened
    kRoomIdBytes + kTicketBytes,                      // seat
};

inline constexpr std::array<const char*, std::variant_size_v<Message>> kNames = {
    "hello",     "welcome", "refusal", "ping",  "pong", "keys",   "delay change", "saved game",
    "week hash", "state",   "goodbye", "proof", "room", "paired", "opened",       "seat"};

}  // namespace zf::net::frame

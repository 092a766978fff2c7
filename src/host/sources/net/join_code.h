// The join code: the secret both players share before a network game, read aloud or typed
// from one to the other. Six characters of an alphabet with no look-alikes, shown as 3+3.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zf::net {

// A fresh code from the system's random source, written "ABC-DEF".
std::string newJoinCode();

// The code as both sides key their proofs with: upper case, without the dash or blanks, with
// the look-alikes a person may type for its characters taken as them (O for 0, I and L for 1).
// None for anything that is not six characters of the alphabet.
std::optional<std::string> normalJoinCode(std::string_view typed);

// How a code is written for a person: "ABC-DEF".
std::string shownJoinCode(const std::string& normal);

}  // namespace zf::net

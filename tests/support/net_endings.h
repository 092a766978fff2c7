// How the network game's tests look at the end of a game: both machines ended as they
// should, they played the same game, and what a log or a notice says. Each is an assertion
// result, shown with the logs or the text when it fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "support/net_pair.h"
#include "support/net_rig.h"

namespace zf::test {

// Both machines' games ended with `status` (the host's and the joiner's exit statuses given).
::testing::AssertionResult bothEndedWith(int status, int hostStatus, int joinStatus,
                                         const std::string& shown = "");
// Both processes of the pair, waited for by `finish`, ended well.
::testing::AssertionResult bothEnded(const Pair& pair);
// A process of the game, waited for now, ended well.
::testing::AssertionResult endedWell(Process& process);
// Both machines ended on the same game: their final states are one.
::testing::AssertionResult sameGame(const Pair& pair);
// One plain headless run of the `polls` keys the host's game polled ends on the host's state.
::testing::AssertionResult plainRunAlike(const Pair& pair, std::uint64_t polls);
// `text` (a log, a notice) has `words` in it; as a success it says so, for EXPECT_FALSE.
::testing::AssertionResult says(const std::string& text, std::string_view words);

}  // namespace zf::test

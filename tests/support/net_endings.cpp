// How the network game's tests look at the end of a game.
#include "support/net_endings.h"

#include "support/test_host.h"

namespace zf::test {

::testing::AssertionResult bothEndedWith(int status, int hostStatus, int joinStatus,
                                         const std::string& shown) {
  // Both sides must match the same expected status, so a planned failure can be checked too: with
  // status 3, a host at 3 and a joiner at -1 (killed or timed out) still fails.
  if (hostStatus == status && joinStatus == status) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "expected both to end with status " << status << ", the host ended with " << hostStatus
         << " and the joiner with " << joinStatus << "\n"
         << shown;
}

::testing::AssertionResult bothEnded(const Pair& pair) {
  // These statuses start at 0 and get their real values in Pair::finish, so finish has to run
  // before this check means anything.
  return bothEndedWith(0, pair.hostStatus, pair.joinStatus, pair.logs());
}

::testing::AssertionResult endedWell(Process& process) {
  // Waits up to the default limit; a process still running then is killed and gives -1, which is
  // reported with its log.
  const int status = process.wait();
  if (status == 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "ended with status " << status << "\n"
                                       << readFile(process.log());
}

namespace {

// The first line where two texts differ, each side's, for a message that a whole state
// would drown.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::size_t line = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) {
    if (a[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  const auto lineOf = [start](const std::string& text) {
    // The start lies within the common prefix, so substr is in range for both texts, even when one
    // ends there and gives an empty line. Without a further newline, npos minus start is still a
    // huge count, and the rest of the text is taken.
    return text.substr(start, text.find('\n', start) - start);
  };
  return "line " + std::to_string(line) + ": " + lineOf(a) + " against " + lineOf(b);
}

::testing::AssertionResult alike(const std::string& a, const std::string& b, const char* what) {
  if (a == b) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << what << " differ, first at " << firstDifference(a, b)
                                       << " (" << a.size() << " and " << b.size() << " bytes)";
}

}  // namespace

::testing::AssertionResult sameGame(const Pair& pair) {
  return alike(readFile(pair.file("host.json")), readFile(pair.file("join.json")),
               "the host's and the joiner's states");
}

::testing::AssertionResult plainRunAlike(const Pair& pair, std::uint64_t polls) {
  return alike(pair.plainReplay(polls), readFile(pair.file("host.json")),
               "a plain run's state and the host's");
}

::testing::AssertionResult says(const std::string& text, std::string_view words) {
  const bool found = text.find(words) != std::string::npos;
  // The message is attached to a success as well, because EXPECT_FALSE prints it when the words
  // were found but should not be.
  return (found ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
         << (found ? "has \"" : "no \"") << words << "\" in:\n"
         << text;
}

}  // namespace zf::test

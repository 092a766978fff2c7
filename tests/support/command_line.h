// The game's command line as a test gives it: words after the program's name, read by the
// game's own parser.
#pragma once

#include <string>
#include <vector>

#include "host/options.h"

namespace zf::test {

inline ParsedOptions parseWords(std::vector<std::string> words) {
  words.insert(words.begin(), "zimbro");
  std::vector<char*> argv;
  for (std::string& w : words) {
    argv.push_back(w.data());
  }
  return parseOptions(static_cast<int>(argv.size()), argv.data());
}

}  // namespace zf::test

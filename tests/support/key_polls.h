// The polls at which a recording typed a company's keys: how the computer player's tests see
// when it acted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/sources/key_script.h"

namespace zf::test {

// The polls of a company's keys in a recording, in order.
inline std::vector<std::uint64_t> keyPolls(const KeyScript& script, std::string_view companyKeys) {
  std::vector<std::uint64_t> polls;
  for (const auto& [poll, key] : script.keys) {
    if (key.code != 0 && companyKeys.find(static_cast<char>(key.code)) != std::string::npos) {
      polls.push_back(poll);
    }
  }
  return polls;
}

}  // namespace zf::test

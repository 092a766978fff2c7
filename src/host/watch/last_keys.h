// The last keys the watched game took from each company, for the watch's bar to show: a key
// is a company's by the keys that company plays with (company 1's "w a d x s", company 2's
// "8 4 6 2 5"); the keys of neither (the pause, the menu's, the save) are nobody's.
#pragma once

#include <cstddef>
#include <string>

#include "platform/keyboard_key.h"

namespace zf::watch {

class LastKeys {
 public:
  static constexpr std::size_t kShown = 6;
  void took(Key key);  // the key a poll returned
  void clear();
  // Company `company`'s (1 or 2) last keys, at most kShown, the newest last.
  const std::string& of(int company) const { return keys_[company == 1 ? 1 : 2]; }

 private:
  std::string keys_[3];
};

}  // namespace zf::watch

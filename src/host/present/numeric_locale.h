// The process's numeric locale kept as the host found it: the window system's libraries (an
// input method, a decoration plugin, a toolkit) may set it from the environment, and although
// the game reads and writes its numbers without it, the process is left as it was.
#pragma once

#include <string>

namespace zf {

class NumericLocaleGuard {
 public:
  // Notes LC_NUMERIC as it is now.
  NumericLocaleGuard();
  // Puts LC_NUMERIC back if something changed it, and says so on the terminal. Returns the
  // locale that had been set instead ("" when nothing changed).
  std::string restore() const;

 private:
  std::string found_;
};

}  // namespace zf

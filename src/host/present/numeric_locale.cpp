// Noting and putting back the numeric locale around the window system's start.
#include "host/present/numeric_locale.h"

#include <clocale>
#include <iostream>

namespace zf {

NumericLocaleGuard::NumericLocaleGuard() {
  const char* now = std::setlocale(LC_NUMERIC, nullptr);
  found_ = now ? now : "C";
}

std::string NumericLocaleGuard::restore() const {
  const char* now = std::setlocale(LC_NUMERIC, nullptr);
  const std::string changed = now ? now : "";
  if (changed == found_) {
    return "";
  }
  std::setlocale(LC_NUMERIC, found_.c_str());
  std::cerr << "zimbro: a library of the window set the numeric locale to \"" << changed
            << "\"; it is back to \"" << found_ << "\" (the game's numbers never use it)\n";
  return changed;
}

}  // namespace zf

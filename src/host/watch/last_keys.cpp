// Each company's last keys, as the game took them.
#include "host/watch/last_keys.h"

#include "controls/company_keys.h"

namespace zf::watch {

void LastKeys::took(Key key) {
  if (key.size() != 1) {
    return;
  }
  const int company = companyOfKey(key[0]);
  if (company == 0) {
    return;
  }
  std::string& keys = keys_[company];
  if (keys.size() == kShown) {
    keys.erase(0, 1);
  }
  keys += key[0];
}

void LastKeys::clear() {
  keys_[1].clear();
  keys_[2].clear();
}

}  // namespace zf::watch

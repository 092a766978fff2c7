// Checking the failures of the modelled PC.
#include "support/machine_failures.h"

#include <gtest/gtest.h>

#include "platform/failure.h"

namespace zf::test {

void expectFailure(const std::string& message, const std::function<void()>& action) {
  try {
    action();
    ADD_FAILURE() << "expected the failure \"" << message << "\"";
  } catch (const MachineFailure& failure) {
    EXPECT_EQ(failure.what(), message);
  }
}

}  // namespace zf::test

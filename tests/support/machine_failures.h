// A check that an action ends the program with the modelled PC's failure `message`.
#pragma once

#include <functional>
#include <string>

namespace zf::test {

// Fails the test when `action` returns, or fails with another message.
void expectFailure(const std::string& message, const std::function<void()>& action);

}  // namespace zf::test

// The type-ahead buffer, the function-key expansion and the poll.
#include "platform/keyboard.h"

#include "platform/failure.h"

namespace zf {

Key Keyboard::pollKey() {
  host_.beforePoll();
  // Most polls find nothing waiting; the rest take their key out of line.
  const Key key = expanding_.empty() && buffer_.empty() ? Key() : takeKey();
  host_.afterPoll(key);
  return key;
}

Key Keyboard::takeKey() {
  Key key;
  if (!expanding_.empty()) {
    key = Key::character(expanding_[0]);
    expanding_.erase(0, 1);
  } else if (!buffer_.empty()) {
    const Keystroke k = buffer_.front();
    buffer_.pop_front();
    const bool functionKey = k.code == 0 && k.scan >= 59 && k.scan <= 68;
    if (functionKey && !functionText_[k.scan - 58].empty()) {
      expanding_ = functionText_[k.scan - 58];
      key = Key::character(expanding_[0]);
      expanding_.erase(0, 1);
    } else if (k.code == 0) {
      key = Key::extended(k.scan);
    } else {
      key = Key::character(static_cast<char>(k.code));
    }
  }
  return key;
}

void Keyboard::defineFunctionKey(int n, std::string_view text) {
  if (n < 1 || n > 10) {
    fail(failure::kIllegalFunctionCall);
  }
  functionText_[n] = std::string(text.substr(0, 15));
}

void Keyboard::flushKeyboard() {
  buffer_.clear();
  // The rest of a function key's text is typed-ahead input too: a "(" polled just before a
  // flush takes its carriage return with it rather than leave it for the next screen.
  expanding_.clear();
}

void Keyboard::press(Keystroke key) {
  if (static_cast<int>(buffer_.size()) < kTypeAheadLimit) {
    buffer_.push_back(key);
  }
}

bool Keyboard::hasWaiting() const { return !buffer_.empty() || !expanding_.empty(); }

}  // namespace zf

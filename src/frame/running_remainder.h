// MOD for the tick loop's interval tests: the loop asks every pass for the remainder of a
// count that has grown by one since the last pass, by the same interval, so the remainder is
// carried on from the last one rather than divided out again. The same value as intMod.
#pragma once

#include "frame/state.h"
#include "platform/numbers.h"

namespace zf {

class RunningRemainder {
 public:
  // intMod(value, divisor), "Division by zero" included.
  Int of(Int value, Int divisor) {
    if (divisor > 0 && divisor == divisor_ && value >= 0) {
      if (value == value_) {
        return remainder_;
      }
      if (value == value_ + 1) {
        // From -1 (remainder -1) to 0 as well: both go to 0.
        remainder_ = static_cast<Int>(remainder_ + 1 == divisor ? 0 : remainder_ + 1);
        value_ = value;
        return remainder_;
      }
    }
    remainder_ = intMod(value, divisor);
    value_ = value;
    divisor_ = divisor;
    return remainder_;
  }

 private:
  Int value_ = 0, divisor_ = 0, remainder_ = 0;
};

// The remainders the tick loop takes every pass, each by its own interval.
struct PassRemainders {
  RunningRemainder haggle, conveyors, buyer, buyerStep, bid;
};

}  // namespace zf

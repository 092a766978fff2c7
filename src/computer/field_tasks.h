// The tasks of the week on the field, each with the key it needs now.
#pragma once

#include <cstdint>

#include "computer/decisions.h"

namespace zf::computer {

struct Task {
  bool wanted = false;  // the task is what the company does now
  Key key;              // and this key does it (none: on its way)
};

// In the stall: buy now, wait for the price to fall, or leave a closed seller.
Key stallKey(const View& v, const Skill& skill);
Task auctionTask(const View& v, const Skill& skill);
Task fetchTask(const View& v);
Task conveyorTask(const View& v, const Skill& skill);
Task paintTask(const View& v, const Skill& skill);
Task buyTask(const View& v, const Skill& skill);
Task advertiseTask(const View& v, const Skill& skill);
// Late in the week: advertising that brings the week's profit down to its prediction.
Task predictionTask(const View& v, const Skill& skill);

// The week's profit so far as the company counts it, and as it expects it at the week end.
int profitSoFar(const View& v);
int expectedProfit(const View& v, const Skill& skill);
// The profit it plays to: a little above its prediction, and, where an award is in reach, a
// profit that can win it (at least $25, within $100 of the prediction).
int profitAim(const View& v);
// The buyers still to reach the middle of the screen this week (-1: the week's length unknown).
int buyersToCome(const View& v);

// The paint the company still needs for its bare shield.
int paintNeeded(const View& v);
// The seller it would buy from now, 0 for none.
int chosenSeller(const View& v, const Skill& skill);
// It wants more Rufs this week.
bool wantsRufs(const View& v, const Skill& skill);
// Whether what the field shows alone (its Rufs lying there, the clock, the grids) already
// says it wants no Rufs, whatever it remembers: wantsRufs is then false.
bool plainlyFull(const View& v, const Skill& skill);

// Whether its plan of buying Rufs gets anywhere: a plan that has moved neither its cash, its
// stock nor its Rufs for `kStalePasses` looks at the field is dropped for another.
class PlanWatch {
 public:
  static constexpr int kStalePasses = 2500;
  // One look at the field (with what it remembers); true when the plan has stalled, after
  // which the watch starts afresh.
  bool stalled(const View& v, const Skill& skill) {
    return stalled(v, [&v, &skill] { return wantsRufs(v, skill); });
  }
  // The same, with `wants()` telling whether it wants Rufs, asked only when it matters.
  template <typename Wants>
  bool stalled(const View& v, Wants&& wants) {
    const std::uint64_t progress = progressOf(v);
    // Only a plan of buying can stall here: painting, bidding and waiting move nothing.
    if (v.phase != Phase::kField || progress != progress_ || v.own.y == kDockedY || !wants()) {
      progress_ = progress;
      still_ = 0;
      return false;
    }
    if (++still_ < kStalePasses) {
      return false;
    }
    still_ = 0;
    return true;
  }

 private:
  // Its cash, its stock, its Rufs held and on the field, in one number.
  static std::uint64_t progressOf(const View& v) {
    const auto part = [](int x) {
      return static_cast<std::uint64_t>(static_cast<std::uint16_t>(x));
    };
    return part(v.cash) << 48 | part(v.stock) << 32 | part(v.rufsHeld) << 16 |
           part(static_cast<int>(v.rufs.size()));
  }
  std::uint64_t progress_ = 0;
  int still_ = 0;
};
// The plan dropped: the seller it would go to now is tried no more this week.
void dropPlan(Recollection& seen, const View& v, const Skill& skill);

}  // namespace zf::computer

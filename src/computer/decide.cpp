// The computer player's decision for the screen it sees.
#include "computer/decisions.h"

namespace zf::computer {

// Only the phase is read here; the rest of the view is left to the chosen screen's own decision.
Key decide(const View& v, const Skill& skill, bool answersMenu, int menuLevel) {
  switch (v.phase) {
    case Phase::kMenu:
    case Phase::kLevelChoice:
      return answersMenu ? decideMenu(v, menuLevel) : Key{};
    case Phase::kField:
      return decideField(v, skill);
    case Phase::kWhatIf:
      return decideWhatIf(v, skill);
    case Phase::kPriceEntry:
      return decidePriceEntry(v, skill);
    case Phase::kLaunchOffer:
      return decideLaunch(v, skill);
    // Shares the empty key below, meaning nothing is typed, as would a new phase given no case.
    case Phase::kNothing:
      break;
  }
  return {};
}

}  // namespace zf::computer

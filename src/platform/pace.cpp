// The periods of the game's paced loops, in one table.
#include "platform/pace.h"

namespace zf {
namespace {

constexpr PitTicks ms(double milliseconds) {
  return static_cast<PitTicks>(milliseconds * kPitHz / 1000.0 + 0.5);
}

}  // namespace

PacePeriod pacePeriod(Pace kind) {
  switch (kind) {
    case Pace::TickLoop:
      return {ms(5), false};  // a week of 15500 passes lasts about 78 seconds
    case Pace::PriceEntry:
      return {ms(20), false};  // the 60-count timer runs down in about 12 seconds
    case Pace::TitleFrame:
      return {ms(8), false};  // seven frames a title step, about one 55 ms note
    case Pace::KeyWait:
      return {ms(50), true};  // a menu or pause sleeps until a key comes
  }
  return {ms(5), false};
}

}  // namespace zf

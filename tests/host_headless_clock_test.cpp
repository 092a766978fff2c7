// The headless clock that the loops' pace moves in line: every wait, and the end of a run at
// its --until mark, exactly as through the host's calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "host/headless/headless_host.h"
#include "platform/machine.h"

namespace zf {
namespace {

// A host made from the headless one keeps the calls, and so shows what they do.
class CallingHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
};

struct PacedRun {
  PitTicks clock = 0;
  std::uint64_t waits = 0, paces = 0;
  bool ended = false;
  bool operator==(const PacedRun&) const = default;
};

// Paces loops of every kind, with a stall now and then, until the run ends or 5000 passes.
template <typename H>
PacedRun paced(std::optional<double> untilSeconds) {
  HeadlessOptions o;
  o.untilSeconds = untilSeconds;
  H host(std::move(o));
  Machine m(host);
  const Pace kinds[] = {Pace::TickLoop, Pace::TickLoop, Pace::PriceEntry, Pace::KeyWait,
                        Pace::TitleFrame};
  PacedRun run;
  try {
    for (; run.paces < 5000; ++run.paces) {
      if (run.paces % 97 == 0) {
        host.advance(kPitHz / 3);  // a slow sound: the pace takes up from now
      }
      m.pace(kinds[run.paces % 5]);
    }
  } catch (const HostEndsRun&) {
    run.ended = true;
  }
  run.clock = host.now();
  run.waits = host.waits();
  return run;
}

TEST(HeadlessClock, PacedInLineAsThroughTheCalls) {
  const PacedRun unmarked = paced<CallingHost>(std::nullopt);
  ASSERT_FALSE(unmarked.ended);
  EXPECT_EQ(unmarked.waits, 5000u);
  const double end = static_cast<double>(unmarked.clock) / kPitHz;
  const std::optional<double> marks[] = {std::nullopt, 0.0,       -1.0,    0.004,
                                         0.005,        1.3579,    end / 2, end - 1e-6,
                                         end,          end + 0.1, 1e300,   0x40000 * 1.0 / kPitHz};
  for (const auto& mark : marks) {
    SCOPED_TRACE(mark ? std::to_string(*mark) : "no mark");
    const PacedRun inLine = paced<HeadlessHost>(mark);
    EXPECT_EQ(inLine, paced<CallingHost>(mark));
    // The run ends at the first wait that reaches the mark.
    EXPECT_EQ(inLine.ended, mark && *mark * kPitHz <= static_cast<double>(unmarked.clock));
    if (inLine.ended) {
      EXPECT_GE(static_cast<double>(inLine.clock), *mark * kPitHz);
    }
  }
}

}  // namespace
}  // namespace zf

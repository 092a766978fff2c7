// A platform file that uses only the platform: it compiles, as the control of the refusal.
#include "platform/machine.h"

namespace zf {

void probeClearsTheScreen(Screen& screen) { screen.printItems({"PROBE"}, true); }

}  // namespace zf

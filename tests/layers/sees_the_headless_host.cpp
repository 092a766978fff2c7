// A file of the headless program that uses the headless host: it compiles, as the control.
#include "host/headless/headless_host.h"

namespace zf {

std::filesystem::path probeFolder(HeadlessHost& host) { return host.gameFolder(); }

}  // namespace zf

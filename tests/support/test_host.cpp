// The test rig's temporary folder and headless machine.
#include "support/test_host.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace zf::test {
namespace {

// Builds a headless game in a temporary folder of its own, with helpers that write and read files
// and run programs. A Rig comes up in the order its header declares: the folder first, since these
// options need its path, then the host, the machine and the game, which each take an earlier one.
HeadlessOptions rigOptions(std::string_view keyScript, const std::filesystem::path& folder) {
  HeadlessOptions o;
  o.keys = KeyScript::parse(keyScript);
  o.gameFolder = folder;
  o.programFolder = folder;
  o.keepTimeline = true;  // the routine tests look at what the speaker was given
  return o;
}

}  // namespace

TempFolder::TempFolder() {
  // The process id parts test programs running side by side, the counter the folders within one.
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("zimbro-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A process id can come round again, so a folder left under this name is removed first.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code doesn't throw, since an exception leaving a destructor would
  // end the program.
  std::filesystem::remove_all(path_, ignored);
}

Rig::Rig(std::string_view keyScript) : host(rigOptions(keyScript, folder.path())), m(host), g(m) {}

std::string Rig::textRow(int row) const {
  // Each row is 40 characters and a newline, so row 2 starts at 41.
  return m.screen.textGrid().substr(static_cast<std::size_t>(row - 1) * (kTextColumns + 1),
                                    kTextColumns);
}

int Rig::tonesOf(int frequency) const {
  int n = 0;
  for (const ToneSpan& t : host.timeline()) {
    n += t.frequency == frequency ? 1 : 0;
  }
  return n;
}

void writeFile(const std::filesystem::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

ProgramRun runProgram(const std::string& command) {
  const std::string cmd = command + " 2>&1";
  ProgramRun r;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) {
      r.out += buf;
    }
    const int status = pclose(p);
    // An exit with 3 gives 3; an end by a signal gives -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return r;
}

std::string readKeys(const std::filesystem::path& record) {
  std::istringstream lines(readFile(record));
  std::string keys, line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] != ';') {
      keys += line + "\n";
    }
  }
  return keys;
}

}  // namespace zf::test

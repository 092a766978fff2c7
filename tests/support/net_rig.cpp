// Child processes for the network game's tests.
#include "support/net_rig.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace zf::test {

// Runs a program as a child process by fork and exec, with its output sent to a log file, and
// collects its exit status by polling. The status is stored once the child has been reaped, and
// the later calls and the destructor rely on it to leave that process id alone. A child that
// outlives its limit or its object is killed. The port search polls a log in the same way while
// the child is still writing it.
Process::Process(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& log)
    : log_(log) {
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  pid_ = ::fork();
  if (pid_ == 0) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    // execv takes mutable char pointers ended by a null, so they point into this function's own
    // copies of the arguments.
    std::vector<char*> argv;
    for (auto& a : all) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
}

Process::~Process() {
  if (!status_) {
    kill();
  }
}

int Process::wait(std::chrono::milliseconds limit) {
  // A child can be reaped only once, so a second call must answer from the stored status.
  if (status_) {
    return *status_;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    // WNOHANG returns 0 at once while the child still runs, which leaves room for the deadline
    // check below.
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // An exit with 3 gives 3; an end by a signal has no exit code and gives -1.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return *status_;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      kill();
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void Process::kill() {
  if (status_ || pid_ <= 0) {
    return;
  }
  ::kill(pid_, SIGKILL);
  // Waiting without WNOHANG is short here, since SIGKILL cannot be caught, and it leaves no zombie
  // behind.
  int status = 0;
  ::waitpid(pid_, &status, 0);
  status_ = -1;
}

std::optional<std::uint16_t> hostedPort(const std::filesystem::path& log,
                                        std::chrono::milliseconds limit) {
  const std::regex waiting("on port ([0-9]+)");
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    // The log is opened and read afresh each round, to see what the child has added since.
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    const std::string s = text.str();
    if (std::regex_search(s, m, waiting)) {
      return static_cast<std::uint16_t>(std::stoi(m[1]));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

}  // namespace zf::test

// The game's folder: found from the command line or the environment, made, and tried.
#include "host/outputs/game_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/fresh_file.h"

namespace zf {
namespace {

// The account's home from the password database, for a run whose HOME is unset.
std::filesystem::path accountHome() {
  const passwd* account = ::getpwuid(::getuid());
  if (account && account->pw_dir && account->pw_dir[0] == '/') {
    return account->pw_dir;
  }
  return {};
}

// The data home the XDG rules give, or why there is none.
std::filesystem::path dataHome(std::string& problem) {
  // A relative XDG_DATA_HOME is to be ignored, as the rules say.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
    return data;
  }
  const char* home = std::getenv("HOME");
  if (home && *home) {
    if (home[0] != '/') {
      problem = std::string("HOME is not an absolute folder (") + home + ")";
      return {};
    }
    return std::filesystem::path(home) / ".local" / "share";
  }
  const std::filesystem::path account = accountHome();
  if (account.empty()) {
    problem = "no HOME, and the account has no home folder";
    return {};
  }
  return account / ".local" / "share";
}

}  // namespace

std::string folderProblem(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    return "cannot make the folder " + folder.string() + ": " + error.message();
  }
  if (!std::filesystem::is_directory(folder, error)) {
    return folder.string() + " is not a folder";
  }
  // A new file made and removed at once: the folder's own answer, whoever runs the game.
  std::filesystem::path tried;
  const int fd = createFreshBeside(folder / "data", tried);
  if (fd < 0) {
    return "the folder " + folder.string() + " takes no file: " + std::strerror(errno);
  }
  ::close(fd);
  std::filesystem::remove(tried, error);
  return "";
}

GameFolder resolveGameFolder(const std::optional<std::filesystem::path>& dir) {
  GameFolder folder;
  if (dir) {
    folder.path = *dir;
  } else {
    const std::filesystem::path base = dataHome(folder.problem);
    if (base.empty()) {
      return folder;
    }
    folder.path = base / "zimbro-fandle";
  }
  folder.problem = folderProblem(folder.path);
  if (!folder.problem.empty()) {
    folder.path.clear();
  }
  return folder;
}

}  // namespace zf

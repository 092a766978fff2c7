// Checking a run's files at its start, so that a mistake is found before an hour of play
// rather than after it.
#include "host/outputs/run_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "host/outputs/game_folder.h"
#include "platform/fresh_file.h"

namespace zf {
namespace {

// A file of the run: an option's name and its path.
struct RunFile {
  std::string what;
  std::filesystem::path path;
};

// Every file a run writes. A new output option is one more line here.
std::vector<RunFile> outputsOf(const Options& o) {
  std::vector<RunFile> outputs;
  const std::pair<const char*, const std::optional<std::filesystem::path>&> named[] = {
      {"--state", o.state}, {"--screen", o.screen}, {"--text", o.text},
      {"--audio", o.audio}, {"--record", o.record},
  };
  for (const auto& [what, path] : named) {
    if (path) {
      outputs.push_back({what, *path});
    }
  }
  return outputs;
}

// A device or a pipe is written in place and replaces no file, so outputs may share it.
bool inPlace(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) {
    return true;
  }
  const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a, error), error);
  const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, error), error);
  return !ca.empty() && ca == cb;
}

// Why the output cannot be written, found by making (and removing) a file beside it.
std::string outputProblem(const std::filesystem::path& target) {
  std::error_code error;
  if (std::filesystem::is_directory(target, error)) {
    return "it is a folder";
  }
  if (inPlace(target)) {
    return "";  // a device or a pipe: its own writes say whether it takes the output
  }
  std::filesystem::path tried;
  const int fd = createFreshBeside(target, tried);
  if (fd < 0) {
    return std::strerror(errno);
  }
  ::close(fd);
  std::filesystem::remove(tried, error);
  return "";
}

std::optional<int> refuse(const std::string& why) {
  std::cerr << "zimbro: " << why << "\n";
  return 2;
}

}  // namespace

std::optional<int> checkRunFiles(const Options& o, std::filesystem::path& gameFolder) {
  const GameFolder folder = resolveGameFolder(o.dir);
  if (!folder.problem.empty()) {
    // A folder the player named is the player's choice: refused. The default one only costs
    // the saving, and the game plays on.
    if (o.dir) {
      return refuse("--dir: " + folder.problem);
    }
    std::cerr << "zimbro: " << folder.problem << "; the game plays without saving\n";
  }
  gameFolder = folder.path;
  // What the run reads or keeps, which no output may replace.
  std::vector<RunFile> kept;
  if (o.keys) {
    kept.push_back({"the key script", *o.keys});
  }
  if (!gameFolder.empty()) {
    kept.push_back({"the saved game", gameFolder / "data"});
    kept.push_back({"the picture file", gameFolder / "pics"});
  }
  const std::vector<RunFile> outputs = outputsOf(o);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const RunFile& out = outputs[i];
    if (const std::string why = outputProblem(out.path); !why.empty()) {
      return refuse("cannot write " + out.path.string() + ": " + why);
    }
    if (inPlace(out.path)) {
      continue;
    }
    for (const RunFile& other : kept) {
      if (sameFile(out.path, other.path)) {
        return refuse(out.what + " " + out.path.string() + " names " + other.what);
      }
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (sameFile(out.path, outputs[j].path)) {
        return refuse(out.what + " and " + outputs[j].what + " name one file, " +
                      out.path.string());
      }
    }
  }
  // A FIFO waits for a program to write into it; the player should know what the game waits for.
  struct stat info {};
  if (o.keys && ::stat(o.keys->c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
    std::cerr << "zimbro: waiting for keys on FIFO " << o.keys->string()
              << " (the game starts once a program writes into it)\n";
  }
  return std::nullopt;
}

}  // namespace zf

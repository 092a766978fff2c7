// Fuzzes the command line: any arguments are taken or refused with status 2, and a run that
// is taken has an end (a finite --until, --polls from 1) and a folder that is a folder.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Arguments are separated by NUL bytes, as the system hands them over.
  std::vector<std::string> args = {"zimbro"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) {
    args.push_back(current);
  }
  std::vector<char*> argv;
  for (std::string& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  // Help and refusals print; they are not what is looked at here (libFuzzer's own reports
  // still reach stderr).
  std::ostringstream quiet;
  auto* out = std::cout.rdbuf(quiet.rdbuf());
  auto* err = std::cerr.rdbuf(quiet.rdbuf());
  const zf::ParsedOptions parsed = zf::parseOptions(static_cast<int>(args.size()), argv.data());
  std::cout.rdbuf(out);
  std::cerr.rdbuf(err);
  if (parsed.exitNow) {
    if (*parsed.exitNow != 0 && *parsed.exitNow != 2) {
      std::abort();
    }
    return 0;
  }
  const zf::Options& o = parsed.options;
  if (o.until && (!std::isfinite(*o.until) || *o.until < 0)) {
    std::abort();
  }
  if (o.polls && *o.polls == 0) {
    std::abort();
  }
  std::error_code error;
  if (o.dir && std::filesystem::exists(*o.dir, error) &&
      !std::filesystem::is_directory(*o.dir, error)) {
    std::abort();
  }
  return 0;
}

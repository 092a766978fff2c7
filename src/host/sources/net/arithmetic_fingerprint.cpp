// The fixed run behind the fingerprint: the headless host with the computer at both
// companies, in a private empty folder, up to just after the first week's awards.
#include "host/sources/net/arithmetic_fingerprint.h"

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "frame/state_json.h"
#include "host/headless/headless_host.h"
#include "host/options.h"
#include "host/run_game.h"
#include "host/run_sources.h"
#include "host/sources/net/handshake.h"

namespace zf::net {
namespace {

// Past the first week end and its awards at the normal level: the companies' qualities and
// the deal's are then real numbers the power function and the products made.
constexpr std::uint64_t kPolls = 20000;

// A folder of its own for the run, gone afterwards: no saved game or picture file of the
// player's can change it, and nothing it might write stays behind.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zimbro-fingerprint-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  ~PrivateFolder() {
    if (!path_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(path_, ignored);
    }
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

std::uint64_t runArithmeticFingerprint() {
  PrivateFolder folder;
  if (folder.path().empty()) {
    throw HandshakeRefused("no private folder for the arithmetic check could be made");
  }
  Options o;
  o.headless = true;
  o.computer1 = true;
  o.computer2 = true;
  const RunSources run = wireSources(o, Seating::kHeadless);
  HeadlessOptions h;
  h.polls = kPolls;
  h.gameFolder = folder.path();
  h.programFolder = folder.path();
  h.sources = run.inOrder();
  HeadlessHost host(std::move(h));
  std::uint64_t hash = 0;
  runGame(
      host, [&hash](const Game& game) { hash = hashBytes(stateJson(game.s)); },
      [&run](const Game& game) { run.watch(game); }, run.start(false));
  return hash;
}

std::uint64_t arithmeticFingerprint() {
  static const std::uint64_t fingerprint = runArithmeticFingerprint();
  return fingerprint;
}

}  // namespace zf::net

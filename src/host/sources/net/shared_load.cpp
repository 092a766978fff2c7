// The hosting player's saved game, loaded on both machines: at the menu's "l" the host sends
// its "data", and both load that copy from a private folder through the game's own loader.
#include <fstream>
#include <random>

#include "host/headless/headless_host.h"
#include "host/sources/net/gallery.h"
#include "host/sources/net/key_rules.h"
#include "host/sources/net/lockstep_source.h"
#include "host/sources/net/write_whole.h"
#include "platform/failure.h"
#include "startup/saved_game.h"

namespace zf::net {
namespace {

using std::chrono::milliseconds;

// The saved game in `folder`, as the game's own loader judges it: "" when it would load.
std::string loaderVerdict(const std::filesystem::path& folder) {
  HeadlessOptions options;
  options.gameFolder = folder;
  HeadlessHost scratch(std::move(options));
  Machine machine(scratch);
  Game game(machine);
  try {
    return loadGame(game).value_or("");
  } catch (const MachineFailure& e) {
    return e.what();
  }
}

}  // namespace

std::filesystem::path makePrivateFolder() {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const auto folder = base / ("zimbro-net-" + std::to_string(random()));
    std::error_code error;
    if (std::filesystem::create_directory(folder, error)) {
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
      return folder;
    }
  }
  throw MachineFailure("cannot make a folder for the shared saved game");
}

void LockstepSource::afterPoll(zf::Key key) {
  if (key == "l" && game_ && gameMenuShown(game_->m.screen)) {
    prepareLoad();
  }
}

std::optional<std::filesystem::path> LockstepSource::loadFolder() const {
  if (loading_) {
    return loadDir_;
  }
  return std::nullopt;
}

void LockstepSource::prepareLoad() {
  if (loadDir_.empty()) {
    loadDir_ = makePrivateFolder();
  }
  std::error_code ignored;
  std::filesystem::remove(loadDir_ / kSavedGameFile, ignored);
  SavedGameCopy copy;
  copy.poll = poll_;
  if (options_.company == 1 || lost_) {
    // This side's own saved game, if it stands there and is no larger than any the game writes.
    const auto own = options_.gameFolder / kSavedGameFile;
    std::error_code error;
    // A run without a folder has no saved game (never one of the current folder).
    if (!options_.gameFolder.empty() && std::filesystem::is_regular_file(own, error) &&
        std::filesystem::file_size(own, error) <= kMaxSavedGameBytes && !error) {
      std::ifstream in(own, std::ios::binary);
      copy.bytes.assign(std::istreambuf_iterator<char>(in), {});
      copy.present = static_cast<bool>(in) || in.eof();
    }
    if (options_.gallery) {
      options_.gallery->savedGame(copy);
    }
    if (!lost_ && options_.company == 1) {
      try {
        link_.send(copy);
      } catch (const LinkLost& e) {
        linkEnded(e.what());
      }
    }
  } else {
    const auto start = std::chrono::steady_clock::now();
    while (!savedCopy_ && link_.open() &&
           std::chrono::steady_clock::now() - start < options_.stallLimit) {
      pump(milliseconds(50));
    }
    if (savedCopy_ && savedCopy_->poll == poll_) {
      copy = *savedCopy_;
    } else if (savedCopy_) {
      link_.close("a saved game for the wrong poll");
      linkEnded("it sent the saved game for poll " + std::to_string(savedCopy_->poll) +
                " where the menu loaded at poll " + std::to_string(poll_));
    } else if (link_.open()) {
      link_.close("no saved game came");
      linkEnded("its saved game did not come in time");
    }
    savedCopy_.reset();
  }
  if (copy.present) {
    writeWhole(loadDir_ / kSavedGameFile, copy.bytes);
  }
  // A host with no saved game: both menus say so alike, and the game goes on together.
  if (options_.company == 2 && copy.present && !lost_ && link_.open()) {
    const std::string verdict = loaderVerdict(loadDir_);
    if (!verdict.empty()) {
      link_.close("its saved game was refused: " + verdict);
      linkEnded("its saved game was refused: " + verdict);
      lose(*linkEnded_);
    }
  }
  loading_ = true;
}

}  // namespace zf::net

// This run's record kept among the last games' (--keep-records): a window or a page keeps
// one unless told 0, a headless run only when told a number.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "frame/game.h"
#include "frame/game_watcher.h"
#include "host/options.h"
#include "host/outputs/kept_records.h"
#include "host/sources/key_delivery.h"

namespace zf {

class KeptRunRecord : public GameWatcher {
 public:
  // The run's kept record, taking every key the polls of `keys` return; nullptr when the run
  // keeps none (told 0, headless and not told, or no game folder). `person` says whether a
  // person plays at this run (a window or a page), `written` is called after every write.
  static std::unique_ptr<KeptRunRecord> start(const Options& options,
                                              const std::filesystem::path& gameFolder, bool person,
                                              KeyDelivery& keys,
                                              std::function<void()> written = {});
  // The record is written a last time as the run ends.
  ~KeptRunRecord() override;

  // Every new game of the run (runGame's onStart): once one has run a pass of the field, the
  // run has played a game and its record is kept.
  void watch(const Game& game) override { game_ = &game; }
  // The run's last game as the run ends (runGame's onEnd): the record is written.
  void ended(const Game& game);
  // Writes what the record holds now (the page going out of sight).
  void write();

  const std::filesystem::path& file() const { return record_.file(); }

  explicit KeptRunRecord(KeptRecord::Setup setup) : record_(std::move(setup)) {}

 private:
  void look();

  KeptRecord record_;
  const Game* game_ = nullptr;
  KeyDelivery* keys_ = nullptr;
};

}  // namespace zf

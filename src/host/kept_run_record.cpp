// Wiring this run's kept record to its polls and its games.
#include "host/kept_run_record.h"

#include <chrono>
#include <iostream>

#include "host/sources/record_header.h"

namespace zf {

std::unique_ptr<KeptRunRecord> KeptRunRecord::start(const Options& options,
                                                    const std::filesystem::path& gameFolder,
                                                    bool person, KeyDelivery& keys,
                                                    std::function<void()> written) {
  const int keep = options.keepRecords.value_or(person ? kKeptRecordsByDefault : 0);
  if (keep <= 0 || gameFolder.empty()) {
    return nullptr;
  }
  KeptRecord::Setup setup;
  setup.gameFolder = gameFolder;
  setup.keep = keep;
  setup.header = recordHeader(options, gameFolder);
  setup.player1 = recordPlayer(options, 1);
  setup.player2 = recordPlayer(options, 2);
  setup.began = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  setup.report = [](const std::string& line) { std::cerr << "zimbro: " << line << "\n"; };
  setup.written = std::move(written);
  auto kept = std::make_unique<KeptRunRecord>(std::move(setup));
  kept->keys_ = &keys;
  keys.alsoRecord([k = kept.get()](std::uint64_t poll, const std::string& name) {
    k->look();
    k->record_.polled(poll, name);
  });
  return kept;
}

KeptRunRecord::~KeptRunRecord() {
  keys_->alsoRecord(nullptr);
  game_ = nullptr;
  record_.write();
}

void KeptRunRecord::look() {
  // The field has run a pass: the title and the menu alone are no game.
  if (game_ && (game_->s.tick > 0 || game_->s.weekNumber > 0)) {
    record_.played();
  }
}

void KeptRunRecord::ended(const Game& game) {
  game_ = &game;
  write();
  game_ = nullptr;  // the run lets the game go after this
}

void KeptRunRecord::write() {
  look();
  record_.write();
}

}  // namespace zf

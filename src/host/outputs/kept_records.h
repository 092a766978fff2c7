// The records of the last games, kept in the game's folder under "records/" so that a player
// can watch last night's game again: each named by the moment it began and who played, each
// there whole or not at all, the oldest removed once more than the kept number stand there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zf {

// How many games' records a window or a page keeps when not told (--keep-records).
inline constexpr int kKeptRecordsByDefault = 10;
// The most any run may be told to keep.
inline constexpr int kKeptRecordsAtMost = 1000;

// The folder of the kept records in a game's folder.
std::filesystem::path keptRecordsFolder(const std::filesystem::path& gameFolder);

// A kept record's name: "2026-12-25-155035-person-vs-computer-normal.keys", the moment in
// UTC, then company 1's player and company 2's, each in letters, digits and dashes only.
std::string keptRecordName(std::time_t began, const std::string& player1,
                           const std::string& player2);

// Whether a file's name is one that keptRecordName makes (any players, any "-N" after them):
// only such files are ever removed from the folder.
bool isKeptRecordName(const std::string& name);

// The kept records of `folder`, oldest first (by the moment in the name, then by the time
// the file was last written).
std::vector<std::filesystem::path> keptRecords(const std::filesystem::path& folder);

// Removes the oldest kept records of `folder` until at most `keep` remain; `current` (the
// record of the run that is playing) is never removed. Nothing else of the folder is touched,
// save the fresh files of kept records whose writer was killed.
void rotateKeptRecords(const std::filesystem::path& folder, int keep,
                       const std::filesystem::path& current);

// This run's record among the kept ones. It gathers the record's lines as the polls return
// them and writes the whole record into its file now and then (every few thousand polls with
// new keys, and at the end), each time into a fresh file renamed over the last, so the file
// is always a whole record of the game so far. It is kept only once a game was played (the
// menu alone leaves none); a record that cannot be written is reported once and the game
// plays on without it.
class KeptRecord {
 public:
  struct Setup {
    std::filesystem::path gameFolder;
    int keep = kKeptRecordsByDefault;
    std::string header;  // the record's comment lines
    std::string player1, player2;
    std::time_t began = 0;
    // Told once why the record is not kept (the terminal, the page's console).
    std::function<void(const std::string&)> report;
    // After every write: the page copies its folder to the browser's store.
    std::function<void()> written;
  };
  // A new record grows in memory up to this, then stops (and says so): a run of any length
  // costs bounded memory. A 20-week game of two quick players takes some 45 KB.
  static constexpr std::size_t kLongest = 16u << 20;
  // Polls between two writes of a record with new keys: ten seconds of the field.
  static constexpr std::uint64_t kPollsBetweenWrites = 2000;

  explicit KeptRecord(Setup setup);
  KeptRecord(const KeptRecord&) = delete;
  KeptRecord& operator=(const KeptRecord&) = delete;

  // What poll `poll` returned, spelled as a key script spells it.
  void polled(std::uint64_t poll, const std::string& keyName);
  // A game was played in this run (its first week began): from now on the record is kept.
  void played();
  // Writes the record now, if it is kept and has changed since its last write.
  void write();

  // Where the record goes (found at its first write; empty before).
  const std::filesystem::path& file() const { return file_; }

 private:
  void giveUp(const std::string& why);

  Setup setup_;
  std::string text_;
  std::filesystem::path file_;
  std::uint64_t writtenAt_ = 0;  // the poll of the last write
  bool played_ = false, changed_ = true, failed_ = false, full_ = false;
};

}  // namespace zf

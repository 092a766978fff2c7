// Naming, writing and rotating the kept records of the last games.
#include "host/outputs/kept_records.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>
#include <tuple>
#include <utility>

#include "host/outputs/output_file.h"
#include "platform/fresh_file.h"

namespace zf {
namespace {

// Collects a run's key lines in memory, writes the whole text again to one file at intervals, then
// removes older files beyond the limit. polled() adds lines from the start, but nothing reaches
// the disk until played() has been called; after that polled() writes by itself, and a closing
// write() saves what came since. The first write picks the file's name and later ones reuse it.
// The names carry the bookkeeping: the stamp at the front gives the age, and a file whose name
// does not fit the pattern is not listed, so it is not rotated away.
constexpr const char* kExtension = ".keys";
// "YYYY-MM-DD-HHMMSS-": the moment, and the dash before the players.
constexpr std::size_t kStampLength = 18;

// A player's name in a file name: letters, digits and dashes ("computer normal" becomes
// "computer-normal"), so that no name of a player can reach outside the folder.
std::string nameOf(const std::string& player) {
  std::string out;
  for (const char c : player) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0) {
      out += static_cast<char>(std::tolower(u));
    } else if (!out.empty() && out.back() != '-') {
      // A dash is added only after a letter or digit, so leading separators vanish and runs shrink
      // to one: " Al  B!" becomes "al-b" once the trailing dash is cut.
      out += '-';
    }
  }
  while (!out.empty() && out.back() == '-') {
    out.pop_back();
  }
  return out.empty() ? "someone" : out.substr(0, 40);
}

bool digitsAt(const std::string& s, std::size_t at, std::size_t count) {
  for (std::size_t i = at; i < at + count; ++i) {
    if (std::isdigit(static_cast<unsigned char>(s[i])) == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::filesystem::path keptRecordsFolder(const std::filesystem::path& gameFolder) {
  return gameFolder / "records";
}

std::string keptRecordName(std::time_t began, const std::string& player1,
                           const std::string& player2) {
  std::tm parts{};
  gmtime_r(&began, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &parts);
  return std::string(stamp) + "-" + nameOf(player1) + "-vs-" + nameOf(player2) + kExtension;
}

bool isKeptRecordName(const std::string& name) {
  const std::string ext = kExtension;
  // The shortest length let through is 24: the stamp's 18, one more character and ".keys".
  // digitsAt() checks no length itself, so this test must come before the fixed positions are
  // read.
  if (name.size() < kStampLength + 1 + ext.size() ||
      name.compare(name.size() - ext.size(), ext.size(), ext) != 0) {
    return false;
  }
  if (!digitsAt(name, 0, 4) || name[4] != '-' || !digitsAt(name, 5, 2) || name[7] != '-' ||
      !digitsAt(name, 8, 2) || name[10] != '-' || !digitsAt(name, 11, 6) || name[17] != '-') {
    return false;
  }
  const std::string players = name.substr(kStampLength, name.size() - kStampLength - ext.size());
  return players.find("-vs-") != std::string::npos &&
         std::all_of(players.begin(), players.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
         });
}

std::vector<std::filesystem::path> keptRecords(const std::filesystem::path& folder) {
  struct Kept {
    std::string stamp;
    std::filesystem::file_time_type written;
    std::filesystem::path path;
  };
  std::vector<Kept> kept;
  std::error_code error;
  for (std::filesystem::directory_iterator entries(folder, error), end; !error && entries != end;
       entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    std::error_code ignored;
    if (!isKeptRecordName(name) || !entries->is_regular_file(ignored)) {
      continue;
    }
    kept.push_back(
        {name.substr(0, kStampLength), entries->last_write_time(ignored), entries->path()});
  }
  // The stamp runs from year to second in fixed widths, so comparing the text compares the time.
  // The path settles full ties, which keeps the order repeatable.
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
    return std::tie(a.stamp, a.written, a.path) < std::tie(b.stamp, b.written, b.path);
  });
  std::vector<std::filesystem::path> paths;
  for (auto& k : kept) {
    paths.push_back(std::move(k.path));
  }
  return paths;
}

void rotateKeptRecords(const std::filesystem::path& folder, int keep,
                       const std::filesystem::path& current) {
  std::vector<std::filesystem::path> kept = keptRecords(folder);
  // A negative `keep` counts as 0. With 5 files and a `keep` of 3, `extra` is 2 and the two oldest
  // go; if `current` is one of them, it is passed over without lowering `extra`, so the third
  // oldest goes instead.
  std::size_t extra = kept.size() > static_cast<std::size_t>(std::max(keep, 0))
                          ? kept.size() - static_cast<std::size_t>(std::max(keep, 0))
                          : 0;
  for (const auto& file : kept) {
    removeStaleFresh(file);
    if (extra > 0 && file != current) {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
      --extra;
    }
  }
}

KeptRecord::KeptRecord(Setup setup) : setup_(std::move(setup)), text_(setup_.header) {}

void KeptRecord::polled(std::uint64_t poll, const std::string& keyName) {
  if (keyName.empty() || full_) {
    return;
  }
  // The poll's digits by the game's own rule, as --record writes them.
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, poll).ptr;
  const std::string line =
      std::string(static_cast<const char*>(digits), end) + " " + keyName + "\n";
  // Checked before the append, so the text always ends in a whole line and can still be written.
  // `full_` also keeps the report to one.
  if (text_.size() + line.size() > kLongest) {
    full_ = true;
    if (setup_.report) {
      setup_.report("the kept record of this run stops here: it is longer than " +
                    std::to_string(kLongest >> 20) + " MB");
    }
    return;
  }
  text_ += line;
  changed_ = true;
  // The gap is in poll numbers, not in keys: after a write at poll 2000, the next comes with the
  // first key at poll 4000 or later.
  if (played_ && poll >= writtenAt_ + kPollsBetweenWrites) {
    writtenAt_ = poll;
    write();
  }
}

void KeptRecord::played() { played_ = true; }

void KeptRecord::write() {
  // `changed_` starts out true, so a played game without a single key is still written, as its
  // header alone. Once `failed_` is set, no further attempt is made.
  if (!played_ || !changed_ || failed_ || setup_.keep <= 0) {
    return;
  }
  const std::filesystem::path folder = keptRecordsFolder(setup_.gameFolder);
  try {
    if (file_.empty()) {
      std::error_code error;
      std::filesystem::create_directories(folder, error);
      if (error) {
        giveUp("cannot make the folder " + folder.string() + ": " + error.message());
        return;
      }
      // Two runs that began in the same second with the same players: the later takes "-2".
      const std::string name = keptRecordName(setup_.began, setup_.player1, setup_.player2);
      const std::string stem = name.substr(0, name.size() - std::string(kExtension).size());
      file_ = folder / name;
      // symlink_status looks at the link itself, so a link whose target is gone still counts as a
      // taken name.
      for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(file_, error)); ++n) {
        file_ = folder / (stem + "-" + std::to_string(n) + kExtension);
      }
    }
    writeOutputText(file_, text_);
    changed_ = false;
  } catch (const std::exception& e) {
    giveUp(e.what());
    return;
  }
  // Runs after the write so that the new file is counted. `file_` is passed along because a clock
  // set back could make it the oldest by name.
  rotateKeptRecords(folder, setup_.keep, file_);
  if (setup_.written) {
    setup_.written();
  }
}

void KeptRecord::giveUp(const std::string& why) {
  failed_ = true;
  if (setup_.report) {
    setup_.report("this run's record is not kept: " + why);
  }
}

}  // namespace zf

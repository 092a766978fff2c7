// A record's header: comment lines at its top that say what the game was played with (the
// program's version, the pictures' hash), when, and who played each company. Readers of key
// scripts pass over them; a record without them still plays.
#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "host/options.h"

namespace zf {

// The header of a record made by this run: `options` says who plays, `gameFolder` holds the
// pictures it is played with.
std::string recordHeader(const Options& options, const std::filesystem::path& gameFolder);

// Who plays `company` (1 or 2) in a run of `options`: "person", "computer normal",
// "network peer".
std::string recordPlayer(const Options& options, int company);

struct RecordHeader {
  std::optional<std::string> version;
  std::optional<std::string> pictures;  // the hash, 16 hex digits
  bool tutorial = false;                // the run started with the tutorial
};

// The header in the comment lines at the top of a record (before its first key line); an
// empty header for a record that has none.
RecordHeader parseRecordHeader(std::istream& in);
RecordHeader parseRecordHeader(std::string_view lines);
// The header of a record file; an empty one for a file that cannot be read (the script
// reader says why) and for a pipe, which only the key script may read (KeyScript::header).
RecordHeader readRecordHeader(const std::filesystem::path& record);

// Refuses (KeyScriptError, naming both hashes) a record whose header names other pictures
// than those of `gameFolder`: its keys would play another game. `name` names the record.
void checkRecordPictures(const std::string& name, const RecordHeader& header,
                         const std::filesystem::path& gameFolder);
void checkRecordPictures(const std::filesystem::path& record,
                         const std::filesystem::path& gameFolder);

}  // namespace zf

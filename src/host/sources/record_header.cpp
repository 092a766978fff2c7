// Writing and reading a record's header.
#include "host/sources/record_header.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "host/sources/key_script.h"
#include "host/sources/pictures_hash.h"

#ifndef ZIMBRO_VERSION
// A build that sets no version still writes a complete header, with "version unknown".
#define ZIMBRO_VERSION "unknown"
#endif

namespace zf {

std::string recordPlayer(const Options& o, int company) {
  if (o.hostPort || o.join) {
    // The host plays company 1 and the joiner company 2. With only `join` set, company 2 compares
    // false with false and is the "person" here, while company 1 compares true with false and is
    // the "network peer".
    const bool here = (company == 1) == static_cast<bool>(o.hostPort);
    return here ? "person" : "network peer";
  }
  // Reached only outside a network game, since the branch above has already returned for both
  // companies.
  if ((company == 1 && o.computer1) || (company == 2 && o.computer2)) {
    return "computer " + o.computerLevel;
  }
  return "person";
}

namespace {

std::string utcNow() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

// The header is a few short lines; a file whose comments go on longer is read no further.
constexpr int kHeaderLines = 32;
// Characters kept of one line; the rest of a longer line is read but dropped.
constexpr std::size_t kHeaderLineLength = 256;

}  // namespace

std::string recordHeader(const Options& options, const std::filesystem::path& gameFolder) {
  std::ostringstream h;
  // Each line starts with ";" so that key script readers pass over it. The "; name value" spelling
  // with single spaces must match the prefixes parseRecordHeader looks for.
  h << "; Zimbro Fandle record\n";
  h << "; version " << ZIMBRO_VERSION << "\n";
  h << "; pictures " << picturesHashText(picturesHash(gameFolder)) << "\n";
  h << "; date " << utcNow() << "\n";
  h << "; company 1 " << recordPlayer(options, 1) << "\n";
  h << "; company 2 " << recordPlayer(options, 2) << "\n";
  h << "; start " << (options.tutorial ? "tutorial" : "game") << "\n";
  return h.str();
}

RecordHeader parseRecordHeader(std::istream& in) {
  RecordHeader header;
  std::string line;
  // Peeking leaves the first character of the first key line in the stream. An empty stream peeks
  // EOF, so the header stays empty.
  for (int n = 0; n < kHeaderLines && in.peek() == ';'; ++n) {
    line.clear();
    for (int c = in.get(); c != EOF && c != '\n'; c = in.get()) {
      // An overlong line is still consumed to its newline, or its tail would be taken for the next
      // line.
      if (line.size() < kHeaderLineLength) {
        line += static_cast<char>(c);
      }
    }
    // A record saved with CRLF line ends would otherwise carry the "\r" into the hash and never
    // match.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    const auto field = [&line](const std::string& name) -> std::optional<std::string> {
      const std::string prefix = "; " + name + " ";
      // Searching back from position 0 tests only the line's start: "; version 1.2" gives "1.2"
      // for "version".
      if (line.rfind(prefix, 0) == 0) {
        return line.substr(prefix.size());
      }
      return std::nullopt;
    };
    // Lines of other names, such as the date and the companies, are passed over; a repeated name's
    // last line counts.
    if (auto v = field("version")) {
      header.version = v;
    } else if (auto p = field("pictures")) {
      header.pictures = p;
    } else if (auto s = field("start")) {
      header.tutorial = *s == "tutorial";
    }
  }
  return header;
}

RecordHeader parseRecordHeader(std::string_view lines) {
  std::istringstream in{std::string(lines)};
  return parseRecordHeader(in);
}

RecordHeader readRecordHeader(const std::filesystem::path& record) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(record, error)) {
    return {};  // a pipe is read once, by the key script itself
  }
  std::ifstream in(record, std::ios::binary);
  return parseRecordHeader(in);
}

void checkRecordPictures(const std::string& name, const RecordHeader& header,
                         const std::filesystem::path& gameFolder) {
  // A record that names no pictures is accepted unchecked.
  if (!header.pictures) {
    return;
  }
  const std::string here = picturesHashText(picturesHash(gameFolder));
  if (*header.pictures != here) {
    throw KeyScriptError(name + " was played with other pictures (its pictures " +
                         *header.pictures + ", these pictures " + here + ")");
  }
}

void checkRecordPictures(const std::filesystem::path& record,
                         const std::filesystem::path& gameFolder) {
  checkRecordPictures(record.string(), readRecordHeader(record), gameFolder);
}

}  // namespace zf

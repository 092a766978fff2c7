// Fuzzes key script files and records: any file is refused with its line, or plays back the
// same keys poll by poll whether it is read as it plays or held whole, and a record of what
// it typed reads back as the same keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/sources/key_delivery.h"
#include "host/sources/key_script.h"
#include "support/test_host.h"

namespace {

// The keys of a script poll by poll up to `polls`, as the hosts ask for them.
std::vector<std::vector<zf::Keystroke>> played(const zf::KeyScript& script, std::uint64_t polls) {
  std::vector<std::vector<zf::Keystroke>> keys(polls + 1);
  for (std::uint64_t poll = 1; poll <= polls; ++poll) {
    script.keysBefore(poll, keys[poll]);
  }
  return keys;
}

bool same(const std::vector<std::vector<zf::Keystroke>>& a,
          const std::vector<std::vector<zf::Keystroke>>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) {
      return false;
    }
    for (std::size_t k = 0; k < a[i].size(); ++k) {
      if (a[i][k].code != b[i][k].code || a[i][k].scan != b[i][k].scan) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zf::test::TempFolder folder;
  const auto file = folder.path() / "keys.txt";
  zf::test::writeFile(file, text);
  zf::KeyScript whole, streamed;
  bool parsed = true, loaded = true;
  try {
    whole = zf::KeyScript::parse(text);
  } catch (const zf::KeyScriptError&) {
    parsed = false;
  }
  try {
    streamed = zf::KeyScript::open(file);
  } catch (const zf::KeyScriptError&) {
    loaded = false;
  }
  if (parsed != loaded) {
    std::abort();  // the file and its text must be taken or refused alike
  }
  if (!parsed) {
    return 0;
  }
  // The polls the script names, up to a bound that keeps each run short.
  std::uint64_t polls = 64;
  for (const auto& [poll, key] : whole.keys) {
    if (poll < 4096 && poll > polls) {
      polls = poll;
    }
  }
  const auto expected = played(whole, polls);
  if (!same(played(streamed, polls), expected)) {
    std::abort();
  }
  // A record of the keys polled reads back as the keys typed.
  const auto recordFile = folder.path() / "record.txt";
  {
    zf::KeyRecorder recorder(recordFile);
    for (std::uint64_t poll = 1; poll <= polls; ++poll) {
      for (const zf::Keystroke& k : expected[poll]) {
        const std::string polled =
            k.code != 0 ? std::string(1, static_cast<char>(k.code)) : std::string("\0;", 2);
        recorder.polled(poll, polled);
      }
    }
  }
  const zf::KeyScript back = zf::KeyScript::open(recordFile);
  // Every key a script can name (a character, a code, F1) is one that a poll returns.
  if (!same(played(back, polls), expected)) {
    std::abort();
  }
  return 0;
}

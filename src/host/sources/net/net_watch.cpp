// The watcher's side: its handshake, the host's keys taken as the game reaches them, the
// week ends compared, and the saved game the menu loads.
#include "host/sources/net/net_watch.h"

#include <algorithm>

#include "frame/state_json.h"
#include "host/sources/net/handshake.h"
#include "host/sources/net/join_code.h"
#include "host/sources/net/key_rules.h"
#include "host/sources/net/write_whole.h"
#include "startup/saved_game.h"

namespace zf::net {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kLook(50);
// Keys held beyond the poll being played: a whole long game's, and never more.
constexpr std::size_t kMostKeysHeld = 1 << 20;
constexpr std::size_t kMostCopiesHeld = 256;

}  // namespace

NetWatchSource::NetWatchSource(Link link, NetWatchOptions options)
    : link_(std::move(link)), options_(std::move(options)), lastHeard_(Clock::now()) {}

NetWatchSource::~NetWatchSource() {
  link_.close("the watcher has left");
  if (!loadDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(loadDir_, ignored);
  }
}

void NetWatchSource::watch(const Game& game) {
  game_ = &game;
  lastWeek_ = game.s.weekNumber;
}

void NetWatchSource::end(const std::string& why) {
  if (options_.notice) {
    options_.notice("watched to poll " + std::to_string(poll_ > 0 ? poll_ - 1 : 0) + ": " + why);
  }
  link_.close("");
  throw HostEndsRun{};
}

void NetWatchSource::keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) {
  poll_ = poll;
  bool waited = false;
  // The time the game took between polls (a window's title) is no silence of the host's.
  const auto start = Clock::now();
  while (covered_ < poll && !ended_) {
    lastPoll_ = poll;
    if (Clock::now() - std::max(lastHeard_, start) >= options_.silence) {
      end("nothing came from the hosting machine for " +
          std::to_string(options_.silence.count() / 1000) + " seconds");
    }
    if (waited && options_.waiting && *options_.waiting) {
      (*options_.waiting)();
    }
    pump(kLook);
    waited = true;
  }
  if (covered_ < poll) {
    end(*ended_);
  }
  if (game_) {
    checkWeek(poll);
  }
  const auto [first, last] = keys_.equal_range(poll);
  for (auto it = first; it != last; ++it) {
    out.push_back(it->second);
  }
  // The keys stay: a watch in the window that goes back plays the game again from its start.
}

std::uint64_t NetWatchSource::takeWhatCame(milliseconds wait) {
  if (!ended_ && link_.open()) {
    try {
      auto m = link_.receive(wait);
      while (m && !ended_) {
        lastHeard_ = Clock::now();
        handle(*m);
        m = link_.receive(milliseconds(0));
      }
    } catch (const LinkLost& e) {
      // The host's goodbye, already taken, is its last word: its close comes after it.
      ended_ = ended_.value_or(std::string("the connection ended: ") + e.what());
    }
  }
  return covered_;
}

void NetWatchSource::pump(milliseconds wait) {
  if (!link_.open()) {
    ended_ = ended_.value_or("the connection ended");
    return;
  }
  try {
    auto m = link_.receive(wait);
    while (m) {
      lastHeard_ = Clock::now();
      handle(*m);
      if (ended_ || covered_ >= poll_) {
        break;  // taken as the game needs them: what waits stays in the connection
      }
      m = link_.receive(milliseconds(0));
    }
  } catch (const LinkLost& e) {
    ended_ = ended_.value_or(std::string("the connection ended: ") + e.what());
  }
}

void NetWatchSource::handle(const Message& m) {
  if (const auto* keys = std::get_if<Keys>(&m)) {
    handleKeys(*keys);
  } else if (const auto* hash = std::get_if<WeekHash>(&m)) {
    if (hostWeeks_.size() >= 4096) {
      throw LinkLost("the hosting machine sent too many week ends");
    }
    hostWeeks_[hash->poll] = hash->hash;
  } else if (const auto* copy = std::get_if<SavedGameCopy>(&m)) {
    if (copies_.size() >= kMostCopiesHeld) {
      throw LinkLost("the hosting machine sent saved games the menu did not load");
    }
    copies_[copy->poll] = *copy;
  } else if (const auto* bye = std::get_if<Bye>(&m)) {
    ended_ =
        "the game ended (" + (bye->reason.empty() ? "the hosting machine left" : bye->reason) + ")";
  } else if (const auto* refuse = std::get_if<Refuse>(&m)) {
    ended_ = "the hosting machine refused: " + refuse->reason;
  } else {
    link_.close("a watcher is sent only keys");
    throw LinkLost("the hosting machine sent a " + messageName(m) + " message to a watcher");
  }
}

void NetWatchSource::handleKeys(const Keys& m) {
  if (m.coveredTo < covered_) {
    throw LinkLost("the hosting machine took back its word on poll " + std::to_string(m.coveredTo));
  }
  std::uint64_t lastPoll = covered_ + 1;
  for (const KeyAt& k : m.keys) {
    // Keys of the polls after the ones settled before, in order; a message cut short at its
    // keys' limit goes on with its last poll's keys in the next.
    if (k.poll <= covered_ || k.poll < lastPoll || k.poll > m.coveredTo + 1) {
      throw LinkLost("the hosting machine sent a key for poll " + std::to_string(k.poll) +
                     " out of its place");
    }
    if (keys_.size() >= kMostKeysHeld) {
      throw LinkLost("the hosting machine sent more keys than a game has");
    }
    lastPoll = k.poll;
    keys_.emplace(k.poll, k.key);
  }
  covered_ = m.coveredTo;
}

void NetWatchSource::checkWeek(std::uint64_t poll) {
  const std::int16_t week = game_->s.weekNumber;
  if (week != lastWeek_) {
    lastWeek_ = week;
    myWeeks_[poll] = hashBytes(stateJson(game_->s));
  }
  compareWeeks();
}

void NetWatchSource::compareWeeks() {
  for (auto it = hostWeeks_.begin(); it != hostWeeks_.end() && it->first <= poll_;) {
    const auto mine = myWeeks_.find(it->first);
    if (mine == myWeeks_.end() || mine->second != it->second) {
      throw std::runtime_error("The watched game differs from the hosting machine's at poll " +
                               std::to_string(it->first));
    }
    ++weeksMatched_;
    myWeeks_.erase(mine);
    it = hostWeeks_.erase(it);
  }
  // Week ends of this game before any of the host's still to come stay until it comes.
  if (myWeeks_.size() > 4096) {
    throw std::runtime_error("the hosting machine told none of its week ends");
  }
}

void NetWatchSource::afterPoll(zf::Key key) {
  if (key != "l" || !game_ || !gameMenuShown(game_->m.screen)) {
    return;
  }
  const auto start = Clock::now();
  while (!copies_.count(poll_) && !ended_ && Clock::now() - start < options_.silence) {
    pump(kLook);
  }
  const auto found = copies_.find(poll_);
  if (found == copies_.end()) {
    throw std::runtime_error("the hosting machine's saved game did not come for poll " +
                             std::to_string(poll_));
  }
  const SavedGameCopy copy = found->second;
  if (loadDir_.empty()) {
    loadDir_ = makePrivateFolder();
  }
  std::error_code ignored;
  std::filesystem::remove(loadDir_ / kSavedGameFile, ignored);
  if (copy.present) {
    writeWhole(loadDir_ / kSavedGameFile, copy.bytes);
  }
  loading_ = true;
}

std::optional<std::filesystem::path> NetWatchSource::loadFolder() const {
  if (loading_) {
    return loadDir_;
  }
  return std::nullopt;
}

std::shared_ptr<NetWatchSource> startWatching(NetWatchOptions options) {
  requireNetwork();
  const auto code = normalJoinCode(options.code);
  if (!code) {
    throw std::runtime_error("'" + options.code + "' is no join code");
  }
  const PeerAddress address = parsePeerAddress(options.address);
  Link link(Connection::connectTo(address, options.connectWait));
  enterRoom(link, 'W', *code, options.connectWait);
  watchHandshake(link, localIdentity(options.gameFolder), *code);
  if (options.notice) {
    options.notice("watching the game at " + address.host + " port " +
                   std::to_string(address.port));
  }
  return std::make_shared<NetWatchSource>(std::move(link), std::move(options));
}

}  // namespace zf::net

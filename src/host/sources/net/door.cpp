// The door's threads: the listener on this one (or the seats at the relay), each handshake on
// a thread of its own, the first joiner to prove the code taking the game and the others
// cancelled.
#include "host/sources/net/door.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "host/sources/net/gallery.h"
#include "host/sources/net/relay_seats.h"

namespace zf::net {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long an address that gave a wrong code waits to be told so, while any other
// connection from it is turned away at once: doubling from one second with every wrong
// code, up to half a minute. A person who mistyped hears it in a second and tries again; a
// machine trying codes gets one try every half a minute. At most this many addresses are kept.
constexpr milliseconds kFirstPenalty(1000);
constexpr milliseconds kLongestPenalty(30000);
constexpr std::size_t kAddressesKept = 1024;

struct Worker {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
};

struct Penalty {
  int wrongCodes = 0;
  Clock::time_point until;
};

class Door {
 public:
  Door(const DoorOptions& options, const Identity& self) : options_(options), self_(self) {}
  // A door for watchers only: the game's joiner comes another way (through the relay).
  Door(const DoorOptions& options, const Identity& self, bool watchersOnly)
      : options_(options), self_(self) {
    joinerCame_ = watchersOnly;
  }
  ~Door() {
    cancel_ = true;
    for (Worker& w : workers_) {
      w.thread.join();
    }
  }

  Joined run() {
    listener_.emplace(Listener::open(options_.listen, options_.port));
    Listener& listener = *listener_;
    if (options_.listening) {
      options_.listening(listener.port());
    }
    const auto deadline = Clock::now() + options_.wait;
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (winner_) {
          break;
        }
      }
      if (options_.stop && *options_.stop) {
        throw ConnectionError("the window was closed before anyone joined");
      }
      if (Clock::now() >= deadline) {
        throw ConnectionError("no one joined with the code within " +
                              std::to_string(options_.wait.count() / 1000) + " seconds");
      }
      std::string from;
      auto connection = listener.accept(milliseconds(50), &from);
      if (connection) {
        admit(Link(std::move(*connection)), from);
      }
    }
    if (!keepsOpen()) {
      listener.close();
      cancel_ = true;
    }
    std::lock_guard lock(mutex_);
    return std::move(*winner_);
  }

  bool keepsOpen() const { return options_.gallery && options_.gallery->limit() > 0; }

  // After the joiner came: watchers only, until `stop`.
  void serveWatchers(const std::atomic<bool>& stop) {
    while (!stop) {
      std::string from;
      if (auto connection = listener_->accept(milliseconds(50), &from)) {
        admit(Link(std::move(*connection)), from);
      }
    }
    listener_->close();
    cancel_ = true;
  }

  // A game hosted through a relay: watchers come to its seats there, until `stop`. To the
  // door they are all one address, the relay's.
  void serveSeats(const std::atomic<bool>& stop, RelaySeats& seats, const std::string& relay) {
    while (!stop) {
      if (auto link = seats.next(milliseconds(50), stop)) {
        admit(std::move(*link), "the relay " + relay);
      }
    }
    cancel_ = true;
  }

 private:
  void admit(Link link, const std::string& from) {
    std::lock_guard lock(mutex_);
    if (active_ >= kHandshakesAtOnce) {
      tell("turned away a machine at " + from + " (too many handshakes at once)");
      return;  // closed as it goes
    }
    const auto penalty = penalties_.find(from);
    if (penalty != penalties_.end() && Clock::now() < penalty->second.until) {
      tell("turned away a machine at " + from + " (it gave a wrong code a moment ago)");
      return;
    }
    // Threads of handshakes that ended are gone before a new one starts: a port scan leaves
    // nothing behind.
    for (auto it = workers_.begin(); it != workers_.end();) {
      if (it->done->load()) {
        it->thread.join();
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
    ++active_;
    Worker& w = workers_.emplace_back();
    w.thread = std::thread([this, from, done = w.done, l = std::move(link)]() mutable {
      shake(std::move(l), from);
      *done = true;
    });
  }

  void shake(Link link, const std::string& from) {
    link.cancelWhen(&cancel_);
    std::optional<std::string> why;
    bool wrongCode = false;
    HandshakeResult result;
    try {
      const std::uint8_t role = admitToRoom(link, options_.code);
      if (role == 'W') {
        welcomeWatcher(link, self_, options_.code);
        link.cancelWhen(nullptr);  // the gallery's from now on: the door may go first
        seatWatcher(std::move(link), from);
        std::lock_guard lock(mutex_);
        --active_;
        return;
      }
      if (taken()) {
        const std::string why = "the game has begun; it takes watchers only";
        refuseWith(link, why);
        throw HandshakeRefused(why);
      }
      result = hostHandshake(link, self_, options_.code);
    } catch (const WrongCode& e) {
      why = e.what();
      wrongCode = true;
    } catch (const std::runtime_error& e) {
      why = e.what();
    }
    std::unique_lock lock(mutex_);
    if (!why) {
      --active_;
      if (!joinerCame_) {
        joinerCame_ = true;
        link.cancelWhen(nullptr);
        winner_.emplace(Joined{std::move(link), result});
      } else {
        lock.unlock();
        link.close("another player joined first");
      }
      return;
    }
    if (wrongCode) {
      // The refusal waits out the address's penalty; the slot stays taken meanwhile.
      const auto until = punish(from);
      lock.unlock();
      while (!cancel_ && Clock::now() < until) {
        std::this_thread::sleep_for(milliseconds(50));
      }
      refuseWrongCode(link);
      lock.lock();
    }
    --active_;
    if (!cancel_) {
      tell("turned away a machine at " + from + " (" + *why + ")" +
           (joinerCame_ ? "" : "; still waiting for the other player"));
    }
  }

  bool taken() const { return joinerCame_; }

  // A watcher whose proof held goes to the gallery, or is told there is no room for it.
  void seatWatcher(Link link, const std::string& from) {
    if (!keepsOpen()) {
      refuseWith(link, "this game takes no watchers");
      tell("turned away a watcher at " + from + " (this game takes no watchers)");
      return;
    }
    if (options_.gallery->watching() >= options_.gallery->limit()) {
      refuseWith(link, "the game has as many watchers as it takes");
      tell("turned away a watcher at " + from + " (as many watchers as the game takes)");
      return;
    }
    if (!options_.gallery->admit(std::move(link), from)) {
      // Filled in the meantime (the link is gone with the admission that failed).
      tell("turned away a watcher at " + from + " (as many watchers as the game takes)");
    }
  }

  static void refuseWith(Link& link, const std::string& why) {
    try {
      link.send(Refuse{why});
    } catch (const LinkLost&) {
      // Gone already.
    }
    link.close("");
  }

  Clock::time_point punish(const std::string& from) {
    if (penalties_.size() >= kAddressesKept && !penalties_.count(from)) {
      penalties_.erase(std::min_element(
          penalties_.begin(), penalties_.end(),
          [](const auto& a, const auto& b) { return a.second.until < b.second.until; }));
    }
    Penalty& p = penalties_[from];
    p.wrongCodes = std::min(p.wrongCodes + 1, 16);
    const auto wait = std::min(kLongestPenalty, kFirstPenalty * (1 << (p.wrongCodes - 1)));
    p.until = Clock::now() + wait;
    return p.until;
  }

  void tell(const std::string& text) {
    if (joinerCame_ && options_.gallery) {
      options_.gallery->tell(text);  // the game's thread tells the player
      return;
    }
    if (options_.notice) {
      options_.notice(text);
    }
  }

  const DoorOptions options_;
  const Identity self_;
  std::optional<Listener> listener_;
  std::atomic<bool> cancel_{false};
  std::mutex mutex_;
  int active_ = 0;
  std::list<Worker> workers_;
  std::map<std::string, Penalty> penalties_;
  std::optional<Joined> winner_;
  std::atomic<bool> joinerCame_{false};  // a joiner who comes later is turned away
};

}  // namespace

Joined openDoor(const DoorOptions& options, const Identity& self) {
  auto door = std::make_shared<Door>(options, self);
  Joined joined = door->run();
  if (door->keepsOpen()) {
    options.gallery->keepDoor([door](const std::atomic<bool>& stop) { door->serveWatchers(stop); });
  }
  return joined;
}

void openRelaySeats(const DoorOptions& options, const Identity& self, const PeerAddress& relay,
                    const std::string& ticket) {
  auto door = std::make_shared<Door>(options, self, true);
  auto seats = std::make_shared<RelaySeats>(relay, options.code, ticket);
  const std::string name = relay.host + " port " + std::to_string(relay.port);
  options.gallery->keepDoor(
      [door, seats, name](const std::atomic<bool>& stop) { door->serveSeats(stop, *seats, name); });
}

}  // namespace zf::net

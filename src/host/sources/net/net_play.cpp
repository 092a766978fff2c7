// Hosting or joining, then the handshake.
#include "host/sources/net/net_play.h"

#include <unistd.h>

#include <future>

#include "host/sources/net/arithmetic_fingerprint.h"
#include "host/sources/net/door.h"
#include "host/sources/net/gallery.h"
#include "host/sources/net/handshake.h"
#include "host/sources/net/join_code.h"

namespace zf::net {
namespace {

void tell(const NetPlayOptions& options, const std::string& text) {
  if (options.notice) {
    options.notice(text);
  }
}

// How the joining player names this machine in the join command.
std::string thisMachine(const NetPlayOptions& options) {
  if (options.listen) {
    return options.listen->find(':') != std::string::npos ? "[" + *options.listen + "]"
                                                          : *options.listen;
  }
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') {
    return "THIS-MACHINE";
  }
  return name;
}

// Registers the code's room at the relay and waits there for the joiner; a joiner whose
// handshake fails ends the room, and the host registers again. A host that takes watchers
// gives the room a fresh ticket for its seats, and keeps a seat there from the room's opening.
Link hostThroughRelay(const NetPlayOptions& options, const std::string& code,
                      HandshakeResult& shake, Gallery* gallery) {
  const PeerAddress relay = parsePeerAddress(*options.via, kDefaultRelayPort);
  const Identity self = localIdentity(options.gameFolder);
  std::optional<std::string> ticket;
  if (gallery) {
    ticket = freshNonce().substr(0, kTicketBytes);
  }
  const auto deadline = std::chrono::steady_clock::now() + options.acceptWait;
  const std::string shown = shownJoinCode(code);
  const std::string command = "zimbro --join " + *options.via + " --code " + shown;
  // The code is shown once the relay has opened its room: a joiner who types it at once
  // must find the room there.
  bool shownCode = false;
  const auto announce = [&] {
    if (shownCode) {
      return;
    }
    shownCode = true;
    if (gallery) {
      DoorOptions door;
      door.code = code;
      door.notice = options.notice;
      door.gallery = gallery;
      openRelaySeats(door, self, relay, *ticket);
    }
    tell(options, "waiting for the other player at the relay " + relay.host + " port " +
                      std::to_string(relay.port) + " with the code " + shown +
                      "; they type: " + command);
    if (options.waiting) {
      options.waiting(shown, command);
    }
  };
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      throw ConnectionError("no one joined with the code within " +
                            std::to_string(options.acceptWait.count() / 1000) + " seconds");
    }
    Link link(Connection::connectTo(relay, options.connectWait, options.stop));
    link.cancelWhen(options.stop);
    try {
      enterRoom(link, 'H', code, left, announce, ticket);
    } catch (const LinkLost& e) {
      if (options.stop && *options.stop) {
        throw ConnectionError("the window was closed before anyone joined");
      }
      throw;
    } catch (const HandshakeRefused& e) {
      // A relay older than its seats refuses the ticket: the game is hosted without watchers.
      if (!ticket || std::string(e.what()).find("nothing before") == std::string::npos) {
        throw;
      }
      ticket.reset();
      tell(options, "the relay takes no watchers; hosting without them");
      continue;
    }
    link.cancelWhen(nullptr);
    try {
      shake = hostHandshake(link, self, code);
      return link;
    } catch (const WrongCode& e) {
      refuseWrongCode(link);
      tell(options, std::string("turned away a joiner (") + e.what() +
                        "); still waiting for the other player");
    } catch (const std::runtime_error& e) {  // another build, a joiner gone
      tell(options, std::string("turned away a joiner (") + e.what() +
                        "); still waiting for the other player");
    }
  }
}

}  // namespace

std::shared_ptr<LockstepSource> startNetworkGame(NetPlayOptions options) {
  requireNetwork();
  const bool hosting = options.hostPort.has_value();
  std::optional<std::string> code;
  if (options.code) {
    code = normalJoinCode(*options.code);
    if (!code) {
      throw std::runtime_error("'" + *options.code + "' is no join code");
    }
  } else if (hosting) {
    code = normalJoinCode(newJoinCode());
  } else {
    throw std::runtime_error("joining needs the code the hosting player was given (--code)");
  }
  // The fixed run of the fingerprint goes on while this machine connects or waits.
#ifdef __EMSCRIPTEN__
  // The page has no threads: the run goes on where the handshake first needs it.
  auto fingerprint = std::async(std::launch::deferred, arithmeticFingerprint);
#else
  auto fingerprint = std::async(std::launch::async, arithmeticFingerprint);
#endif
  std::optional<Link> link;
  HandshakeResult shake;
  // Watchers come to the door a direct host keeps open, or to its seats at the relay. (The
  // page has no threads to serve them.)
  std::shared_ptr<Gallery> gallery;
#ifndef __EMSCRIPTEN__
  if (hosting && options.watchers > 0) {
    gallery = std::make_shared<Gallery>(options.watchers);
  }
#endif
  if (hosting && options.via) {
    link.emplace(hostThroughRelay(options, *code, shake, gallery.get()));
  } else if (hosting) {
    DoorOptions door;
    door.listen = options.listen;
    door.port = *options.hostPort;
    door.code = *code;
    door.wait = options.acceptWait;
    door.notice = options.notice;
    door.stop = options.stop;
    door.gallery = gallery.get();
    door.listening = [&options, &code](std::uint16_t port) {
      const std::string shown = shownJoinCode(*code);
      const std::string command =
          "zimbro --join " + thisMachine(options) + ":" + std::to_string(port) + " --code " + shown;
      tell(options, "waiting for the other player to join on port " + std::to_string(port) +
                        " with the code " + shown + "; they type: " + command);
      if (options.waiting) {
        options.waiting(shown, command);
      }
    };
    Joined joined = openDoor(door, localIdentity(options.gameFolder));
    link.emplace(std::move(joined.link));
    shake = joined.shake;
  } else {
    const PeerAddress address = parsePeerAddress(options.join.value_or(""));
    link.emplace(Connection::connectTo(address, options.connectWait, options.stop));
    // A window closed while the host is asked, or while the two shake hands, ends the wait
    // at once rather than when the other machine's time is up.
    link->cancelWhen(options.stop);
    try {
      enterRoom(*link, 'J', *code, options.connectWait);
      fingerprint.wait();
      shake = joinHandshake(*link, localIdentity(options.gameFolder), *code);
    } catch (const LinkLost&) {
      if (options.stop && *options.stop) {
        throw ConnectionError("the window was closed before the game began");
      }
      throw;
    }
    link->cancelWhen(nullptr);
  }
  tell(options, std::string(hosting ? "the other player joined" : "joined the game") +
                    "; keys go in " + std::to_string(shake.delay) + " polls after they are typed");
  LockstepOptions lockstep;
  lockstep.company = hosting ? 1 : 2;
  lockstep.delay = shake.delay;
  lockstep.script = std::move(options.script);
  lockstep.gameFolder = options.gameFolder;
  lockstep.notice = options.notice;
  lockstep.stalled = options.stalled;
  lockstep.gallery = gallery;
  return std::make_shared<LockstepSource>(std::move(*link), std::move(lockstep));
}

}  // namespace zf::net

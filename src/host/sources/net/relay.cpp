// The relay's one loop: our listener takes connections and hands them to one libwebsockets
// context; its callback pairs rooms and passes bytes; once a second the rooms' times are
// checked.
// The browser's build has neither library: net_unavailable_web.cpp says so instead.
#ifndef __EMSCRIPTEN__
#include "host/sources/net/relay.h"

#include <libwebsockets.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "host/sources/net/connection.h"
#include "host/sources/net/message.h"
#include "host/sources/net/ws_socket.h"

namespace zf::net {
namespace {

using Clock = std::chrono::steady_clock;

// Beyond this many bytes waiting for one side, that side reads nothing: the room ends.
constexpr std::size_t kMaxWaiting = 8 * 1024 * 1024;

struct RelayRoom;

struct Peer {
  lws* wsi = nullptr;
  std::string from;
  Clock::time_point since = Clock::now();
  Decoder decoder;  // only the room's name is read
  RelayRoom* room = nullptr;
  std::deque<std::string> outbox;  // each with LWS_PRE bytes in front
  std::size_t waiting = 0;
  bool closing = false;
  std::optional<Clock::time_point> refusalDue;  // "no game with this code", told then
};

struct RelayRoom {
  std::string id;
  Peer* host = nullptr;
  Peer* joiner = nullptr;
  Clock::time_point since = Clock::now();
  double tokens = 0;  // bytes it may still pass now
  Clock::time_point refilled = Clock::now();
};

class Relay {
 public:
  explicit Relay(const RelayOptions& options) : options_(options) {}

  int callback(lws* wsi, lws_callback_reasons reason, void* in, std::size_t len) {
    switch (reason) {
      case LWS_CALLBACK_ESTABLISHED: {
        auto found = pending_.find(lws_get_socket_fd(wsi));
        Peer& p = peers_[wsi];
        p.wsi = wsi;
        if (found != pending_.end()) {
          p.from = found->second;
          pending_.erase(found);
        }
        return 0;
      }
      case LWS_CALLBACK_RECEIVE: {
        auto it = peers_.find(wsi);
        if (it == peers_.end()) {
          return -1;
        }
        received(it->second, std::string_view(static_cast<const char*>(in), len));
        return 0;
      }
      case LWS_CALLBACK_SERVER_WRITEABLE: {
        auto it = peers_.find(wsi);
        return it == peers_.end() ? -1 : writeNext(it->second);
      }
      case LWS_CALLBACK_CLOSED: {
        auto it = peers_.find(wsi);
        if (it != peers_.end()) {
          leave(it->second);
          peers_.erase(it);
        }
        return 0;
      }
      case LWS_CALLBACK_HTTP:
        return -1;
      default:
        return 0;
    }
  }

  void taken(int fd, const std::string& from) { pending_[fd] = from; }

  // Rooms and connections past their time.
  void checkTimes() {
    const auto now = Clock::now();
    for (auto& [wsi, p] : peers_) {
      if (p.refusalDue && now >= *p.refusalDue) {
        p.refusalDue.reset();
        p.closing = false;
        refuse(p, "no game with this code is waiting at the relay");
      }
      if (!p.room && !p.closing && now - p.since > options_.nameLimit) {
        refuse(p, "no room was named within 5 seconds");
      }
    }
    std::vector<std::string> over;
    for (auto& [id, room] : rooms_) {
      const bool playing = room.joiner != nullptr;
      if (now - room.since > (playing ? options_.playLimit : options_.waitLimit)) {
        over.push_back(id);
      }
    }
    for (const std::string& id : over) {
      RelayRoom& room = rooms_.at(id);
      end(room, room.joiner ? "the game has lasted as long as the relay holds one"
                            : "no one joined within the time the relay waits");
    }
  }

  RelayStats stats() const {
    RelayStats s;
    s.rooms = rooms_.size();
    s.connections = peers_.size();
    for (const auto& [id, room] : rooms_) {
      s.playing += room.joiner != nullptr;
    }
    return s;
  }

 private:
  void received(Peer& p, std::string_view bytes) {
    if (p.closing) {
      return;
    }
    if (p.room && p.room->joiner) {
      pass(p, bytes);
      return;
    }
    if (p.room) {
      refuse(p, "a host sends nothing before its joiner is there");
      return;
    }
    try {
      p.decoder.feed(bytes);
      auto m = p.decoder.next();
      if (!m) {
        return;
      }
      const auto* room = std::get_if<net::Room>(&*m);
      if (!room || p.decoder.buffered() > 0) {
        refuse(p, "the relay expects a room first, and nothing before its pairing");
        return;
      }
      enter(p, *room);
    } catch (const ProtocolError& e) {
      refuse(p, e.what());
    }
  }

  void enter(Peer& p, const net::Room& named) {
    auto it = rooms_.find(named.id);
    if (named.role == 'H') {
      if (it != rooms_.end()) {
        refuse(p, "a game with this code is already at the relay");
        return;
      }
      if (rooms_.size() >= options_.maxRooms) {
        refuse(p, "the relay is full; try again later");
        return;
      }
      RelayRoom& room = rooms_[named.id];
      room.id = named.id;
      room.host = &p;
      room.tokens = static_cast<double>(options_.burstBytes);
      p.room = &room;
      return;
    }
    const auto now = Clock::now();
    if (auto slow = slowed_.find(p.from); slow != slowed_.end() && now < slow->second.until) {
      refuse(p, "this address named a room with no game a moment ago; try again later");
      return;
    }
    if (it == rooms_.end() || it->second.joiner) {
      // Codes tried one after another from one address get slower and slower.
      if (slowed_.size() >= 1024 && !slowed_.count(p.from)) {
        slowed_.clear();
      }
      Slowed& slow = slowed_[p.from];
      slow.misses = std::min(slow.misses + 1, 6);
      slow.until = now + std::chrono::milliseconds(500) * (1 << (slow.misses - 1));
      // Told once the address's wait is over: a person who mistyped tries again then.
      p.refusalDue = slow.until;
      p.closing = true;
      return;
    }
    RelayRoom& room = it->second;
    room.joiner = &p;
    room.since = Clock::now();
    p.room = &room;
    const std::string paired = encode(Paired{});
    send(*room.host, paired);
    send(p, paired);
  }

  void pass(Peer& p, std::string_view bytes) {
    RelayRoom& room = *p.room;
    const auto now = Clock::now();
    room.tokens =
        std::min(static_cast<double>(options_.burstBytes),
                 room.tokens + std::chrono::duration<double>(now - room.refilled).count() *
                                   static_cast<double>(options_.bytesPerSecond));
    room.refilled = now;
    room.tokens -= static_cast<double>(bytes.size());
    Peer& other = &p == room.host ? *room.joiner : *room.host;
    if (room.tokens < 0) {
      end(room, "the game sent more than the relay passes");
      return;
    }
    if (other.waiting + bytes.size() > kMaxWaiting) {
      end(room, "the other side takes nothing the relay passes");
      return;
    }
    send(other, bytes);
  }

  void send(Peer& p, std::string_view bytes) {
    std::string message(LWS_PRE, '\0');
    message.append(bytes);
    p.waiting += bytes.size();
    p.outbox.push_back(std::move(message));
    lws_callback_on_writable(p.wsi);
  }

  int writeNext(Peer& p) {
    // Everything waiting goes as one message: the two sides read a stream of bytes, and a
    // busy relay must not fall behind one message a turn.
    while (p.outbox.size() > 1 && p.outbox.front().size() < 64 * 1024) {
      std::string second = std::move(p.outbox[1]);
      p.outbox.erase(p.outbox.begin() + 1);
      p.outbox.front().append(second, LWS_PRE, std::string::npos);
    }
    if (!p.outbox.empty()) {
      std::string& front = p.outbox.front();
      const std::size_t length = front.size() - LWS_PRE;
      if (lws_write(p.wsi, reinterpret_cast<unsigned char*>(front.data()) + LWS_PRE, length,
                    LWS_WRITE_BINARY) < 0) {
        return -1;
      }
      p.waiting -= length;
      p.outbox.pop_front();
    }
    if (!p.outbox.empty()) {
      lws_callback_on_writable(p.wsi);
      return 0;
    }
    return p.closing ? -1 : 0;
  }

  // Tells one side why (a refusal the game shows) and closes it once that is sent.
  void refuse(Peer& p, const std::string& why) {
    if (p.closing) {
      return;
    }
    send(p, encode(Refuse{why}));
    p.closing = true;
    if (options_.notice) {
      options_.notice("turned away " + p.from + ": " + why);
    }
  }

  void end(RelayRoom& room, const std::string& why) {
    for (Peer* p : {room.host, room.joiner}) {
      if (p) {
        p->room = nullptr;
        refuse(*p, why);
      }
    }
    const std::string id = room.id;
    rooms_.erase(id);
  }

  // A side left: its room ends, and the other side is closed.
  void leave(Peer& p) {
    if (!p.room) {
      return;
    }
    RelayRoom& room = *p.room;
    Peer* other = &p == room.host ? room.joiner : room.host;
    if (other) {
      other->room = nullptr;
      other->closing = true;
      lws_callback_on_writable(other->wsi);
    }
    const std::string id = room.id;
    rooms_.erase(id);
  }

  const RelayOptions& options_;
  std::map<lws*, Peer> peers_;
  std::map<std::string, RelayRoom> rooms_;
  std::map<int, std::string> pending_;  // sockets taken, by their address
  struct Slowed {
    int misses = 0;
    Clock::time_point until;
  };
  std::map<std::string, Slowed> slowed_;  // addresses that named rooms with no game
};

int relayCallback(lws* wsi, lws_callback_reasons reason, void*, void* in, std::size_t len) {
  lws_context* context = lws_get_context(wsi);
  auto* relay = context ? static_cast<Relay*>(lws_context_user(context)) : nullptr;
  return relay ? relay->callback(wsi, reason, in, len) : 0;
}

const lws_protocols kRelayProtocols[] = {
    {kWsProtocol, relayCallback, 0, 64 * 1024, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

void wake(lws_sorted_usec_list_t*) {}

std::atomic<bool> relayStop{false};

}  // namespace

int relayProgram(const std::optional<std::string>& listen, std::uint16_t port) {
  RelayOptions options;
  options.listen = listen;
  options.port = port;
  options.listening = [](std::uint16_t p) {
    std::cerr << "zimbro: relay listening on port " << p << std::endl;
  };
  options.notice = [](const std::string& text) { std::cerr << "zimbro: relay: " << text << "\n"; };
  std::signal(SIGINT, [](int) { relayStop = true; });
  std::signal(SIGTERM, [](int) { relayStop = true; });
  try {
    runRelay(options, relayStop);
  } catch (const ConnectionError& e) {
    std::cerr << "zimbro: no relay: " << e.what() << "\n";
    return 1;
  }
  std::cerr << "zimbro: relay stopped\n";
  return 0;
}

void runRelay(const RelayOptions& options, const std::atomic<bool>& stop, RelayStats* stats) {
  Listener listener = Listener::open(options.listen, options.port);
  Relay relay(options);
  lws_set_log_level(0, nullptr);
  lws_context_creation_info info;
  std::memset(&info, 0, sizeof info);
  info.port = CONTEXT_PORT_NO_LISTEN;
  info.protocols = kRelayProtocols;
  info.user = &relay;
  info.fd_limit_per_thread = static_cast<unsigned>(4 * options.maxRooms + 64);
  info.gid = static_cast<gid_t>(-1);
  info.uid = static_cast<uid_t>(-1);
  lws_context* context = lws_create_context(&info);
  if (!context) {
    throw ConnectionError("the WebSocket library cannot start");
  }
  const auto destroy =
      std::unique_ptr<lws_context, void (*)(lws_context*)>(context, lws_context_destroy);
  lws_vhost* vhost = lws_get_vhost_by_name(context, "default");
  if (options.listening) {
    options.listening(listener.port());
  }
  lws_sorted_usec_list_t timer{};
  auto lastLook = Clock::now() - std::chrono::seconds(1);
  while (!stop) {
    // New connections and the rooms' times are looked at every twentieth of a second; what
    // comes on the connections already open wakes the service at once.
    if (Clock::now() - lastLook >= std::chrono::milliseconds(50)) {
      lastLook = Clock::now();
      std::string from;
      while (auto fd = listener.takeSocket(std::chrono::milliseconds(0), &from)) {
        const int one = 1;
        ::setsockopt(*fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        relay.taken(*fd, from);
        if (!lws_adopt_socket_vhost(vhost, *fd)) {
          ::close(*fd);
        }
      }
      relay.checkTimes();
    }
    lws_sul_schedule(context, 0, &timer, wake, 50 * 1000);
    lws_service(context, 0);
    lws_sul_cancel(&timer);
  }
  if (stats) {
    *stats = relay.stats();
  }
}

}  // namespace zf::net

#endif  // __EMSCRIPTEN__

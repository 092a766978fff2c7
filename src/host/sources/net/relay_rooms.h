// The relay's rooms: who waits in which, pairing a host and its joiner (and a watcher with
// one of the host's seats), passing their bytes within the room's bounds, and ending a room
// with its reason. One object, served by the relay's one loop (relay.cpp) through
// libwebsockets' callback; its clock (relay_times.h) and its watchers (relay_watchers.h)
// are written apart, and relay.cpp includes all three.
#pragma once

#if !defined(__EMSCRIPTEN__) && !defined(ZIMBRO_WITHOUT_NET)
#include <libwebsockets.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/sources/net/message.h"
#include "host/sources/net/relay.h"
#include "host/sources/net/relay_peers.h"

namespace zf::net::relay {

class Relay {
 public:
  explicit Relay(const RelayOptions& options) : options_(options) {}

  int callback(lws* wsi, lws_callback_reasons reason, void* in, std::size_t len) {
    switch (reason) {
      case LWS_CALLBACK_ESTABLISHED: {
        auto found = pending_.find(lws_get_socket_fd(wsi));
        const bool full = peers_.size() >= options_.maxConnections;
        Peer& p = peers_[wsi];
        p.wsi = wsi;
        if (found != pending_.end()) {
          p.from = found->second;
          pending_.erase(found);
        }
        if (full) {
          refuse(p, "the relay is full; try again later");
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

  // Rooms, seats and connections past their time (relay_times.h).
  void checkTimes();

  RelayStats stats() const {
    RelayStats s;
    s.rooms = rooms_.size();
    s.connections = peers_.size();
    for (const auto& [key, room] : rooms_) {
      s.rooms -= room.watch;
      s.watching += room.watch;
      s.playing += !room.watch && room.joiner != nullptr;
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
    if (p.waits != Peer::Waits::nothing) {
      refuse(p, "a seat or a watcher sends nothing before its pairing");
      return;
    }
    try {
      p.decoder.feed(bytes);
      // Nothing but a room's name (and a host's ticket for its seats) is read before the
      // pairing: a longer message is not held.
      if (p.decoder.buffered() > 2 * 5 + 1 + kRoomIdBytes + kRoomIdBytes + kTicketBytes) {
        refuse(p, "the relay expects a room first");
        return;
      }
      while (!p.closing && p.waits == Peer::Waits::nothing && !(p.room && p.room->joiner)) {
        auto m = p.decoder.next();
        if (!m) {
          return;
        }
        const auto* room = std::get_if<net::Room>(&*m);
        const auto* seat = std::get_if<net::Seat>(&*m);
        if (p.room && seat && !p.room->ticket && sameRoom(seat->id, p.room->id)) {
          p.room->ticket = seat->ticket;  // the host takes watchers, through seats
        } else if (p.room) {
          refuse(p, "a host sends nothing before its joiner is there");
        } else if (room) {
          enter(p, *room);
        } else if (seat) {
          takeSeat(p, *seat);
        } else {
          refuse(p, "the relay expects a room first, and nothing before its pairing");
        }
      }
      if (!p.closing && p.decoder.buffered() > 0) {
        refuse(p, "the relay expects a room first, and nothing before its pairing");
      }
    } catch (const ProtocolError& e) {
      refuse(p, e.what());
    }
  }

  void enter(Peer& p, const net::Room& named) {
    auto it = rooms_.find(named.id);
    if (named.role == 'W') {
      watcherCame(p, it == rooms_.end() ? nullptr : &it->second);
      return;
    }
    if (named.role == 'H') {
      if (it != rooms_.end()) {
        refuse(p, "a game with this code is already at the relay");
        return;
      }
      if (stats().rooms >= options_.maxRooms) {
        refuse(p, "the relay is full; try again later");
        return;
      }
      RelayRoom& room = rooms_[named.id];
      room.key = named.id;
      room.id = named.id;
      room.host = &p;
      room.tokens = static_cast<double>(options_.burstBytes);
      p.room = &room;
      send(p, encode(Opened{}));
      return;
    }
    if (slowedDown(p)) {
      return;
    }
    if (it == rooms_.end() || it->second.joiner) {
      missed(p, "no game with this code is waiting at the relay");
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

  // An address that named a room with no game a moment ago is turned away at once; each
  // miss of an address makes its next wait longer (relay_times.h).
  bool slowedDown(Peer& p);
  void missed(Peer& p, const std::string& why);

  // The watchers' side of the rooms (relay_watchers.h): a watcher paired with one of its
  // host's seats at the relay.
  void watcherCame(Peer& p, RelayRoom* room);
  void takeSeat(Peer& p, const net::Seat& seat);
  void pairWatcher(const RelayRoom& room, Peer& seat, Peer& watcher);
  void unwait(Peer& p);
  void endWaiting(RelayRoom& room);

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
    if (room.watch && &p == room.host && other.waiting > kWatcherBacklog && !p.held) {
      p.held = true;
      lws_rx_flow_control(p.wsi, 0);
    }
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
    // A watcher that has taken most of what waited for it: its seat is read again.
    if (p.room && p.room->watch && &p == p.room->joiner && p.room->host->held &&
        p.waiting <= kWatcherBacklog / 2) {
      p.room->host->held = false;
      lws_rx_flow_control(p.room->host->wsi, 1);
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
    endWaiting(room);
    const std::string key = room.key;
    rooms_.erase(key);
  }

  // A side left: its room ends, and the other side is closed.
  void leave(Peer& p) {
    unwait(p);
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
    endWaiting(room);
    const std::string key = room.key;
    rooms_.erase(key);
  }

  const RelayOptions& options_;
  std::map<lws*, Peer> peers_;
  std::map<std::string, RelayRoom> rooms_;  // players' rooms by their id, watchers' pairs
  std::uint64_t pairsMade_ = 0;
  std::map<int, std::string> pending_;  // sockets taken, by their address
  struct Slowed {
    int misses = 0;
    Clock::time_point until;
  };
  std::map<std::string, Slowed> slowed_;  // addresses that named rooms with no game
};

}  // namespace zf::net::relay

#endif

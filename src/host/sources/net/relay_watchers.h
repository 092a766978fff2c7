// The relay's watchers: a host that takes watchers keeps seats at the relay, and each
// watcher of its room is paired with one, their bytes passed as a room's. Part of the relay's
// one object (relay_rooms.h), written apart.
#pragma once

#if !defined(__EMSCRIPTEN__) && !defined(ZIMBRO_WITHOUT_NET)
#include <sys/socket.h>

#include <algorithm>
#include <utility>

#include "host/sources/net/relay_rooms.h"

namespace zf::net::relay {

// A watcher names a room as a joiner does; it is paired with one of the host's seats, and
// the host shakes hands with it as it would at its own door.
inline void Relay::watcherCame(Peer& p, RelayRoom* room) {
  if (slowedDown(p)) {
    return;
  }
  if (!room || room->watch) {
    missed(p, "no game with this code is at the relay");
    return;
  }
  if (!room->ticket) {
    refuse(p, "this game takes no watchers");
    return;
  }
  if (room->watchers.size() >= kWatchersWaiting) {
    refuse(p, "too many watchers wait for this game; try again later");
    return;
  }
  if (!room->seats.empty()) {
    Peer* seat = room->seats.front();
    room->seats.erase(room->seats.begin());
    seat->waits = Peer::Waits::nothing;
    pairWatcher(*room, *seat, p);
    return;
  }
  p.waits = Peer::Waits::forSeat;
  p.waitsIn = room->id;
  p.since = Clock::now();
  room->watchers.push_back(&p);
}

// A host's seat: it waits in its room for the next watcher.
inline void Relay::takeSeat(Peer& p, const net::Seat& seat) {
  auto it = rooms_.find(seat.id);
  if (it == rooms_.end() || it->second.watch || !it->second.ticket ||
      !sameRoom(*it->second.ticket, seat.ticket)) {
    refuse(p, "no game at the relay takes watchers with this seat");
    return;
  }
  RelayRoom& room = it->second;
  if (!room.watchers.empty()) {
    Peer* watcher = room.watchers.front();
    room.watchers.pop_front();
    watcher->waits = Peer::Waits::nothing;
    pairWatcher(room, p, *watcher);
    return;
  }
  if (room.seats.size() >= kSeatsPerRoom) {
    refuse(p, "the game has as many seats at the relay as it keeps");
    return;
  }
  p.waits = Peer::Waits::forWatcher;
  p.waitsIn = room.id;
  room.seats.push_back(&p);
}

// The seat is told a watcher came, and is given the watcher's room as the host's own door
// would read it; from then on their bytes pass unread, as a room's.
inline void Relay::pairWatcher(const RelayRoom& room, Peer& seat, Peer& watcher) {
  const std::string key = "a watcher's pair " + std::to_string(++pairsMade_);
  RelayRoom& pair = rooms_[key];
  pair.key = key;
  pair.id = room.id;
  pair.watch = true;
  pair.host = &seat;
  pair.joiner = &watcher;
  pair.tokens = static_cast<double>(options_.burstBytes);
  seat.room = &pair;
  watcher.room = &pair;
  // What the system holds on the way, as on a host's own door: the watcher's unsent bytes,
  // and the seat's unread ones while the watcher has not taken what waits for it.
  ::setsockopt(lws_get_socket_fd(watcher.wsi), SOL_SOCKET, SO_SNDBUF, &kWatcherSendBuffer,
               sizeof kWatcherSendBuffer);
  ::setsockopt(lws_get_socket_fd(seat.wsi), SOL_SOCKET, SO_RCVBUF, &kWatcherSendBuffer,
               sizeof kWatcherSendBuffer);
  send(seat, encode(Paired{}));
  send(seat, encode(Room{'W', room.id}));
}

// A seat or a watcher that waits no more leaves its room's lists.
inline void Relay::unwait(Peer& p) {
  if (p.waits == Peer::Waits::nothing) {
    return;
  }
  p.waits = Peer::Waits::nothing;
  auto it = rooms_.find(p.waitsIn);
  if (it == rooms_.end()) {
    return;
  }
  auto& seats = it->second.seats;
  seats.erase(std::remove(seats.begin(), seats.end(), &p), seats.end());
  auto& watchers = it->second.watchers;
  watchers.erase(std::remove(watchers.begin(), watchers.end(), &p), watchers.end());
}

// A players' room that ends takes its free seats and its waiting watchers with it; the
// watchers already paired watch on.
inline void Relay::endWaiting(RelayRoom& room) {
  for (Peer* seat : std::exchange(room.seats, {})) {
    seat->waits = Peer::Waits::nothing;
    refuse(*seat, "the game's room at the relay has ended");
  }
  for (Peer* watcher : std::exchange(room.watchers, {})) {
    watcher->waits = Peer::Waits::nothing;
    refuse(*watcher, "the game's room at the relay has ended");
  }
}

}  // namespace zf::net::relay

#endif

// The page's connection: the browser's own WebSocket, binary messages, to the same path and
// protocol as the native programs'. The game's calls wait as they do natively, each bounded:
// the wait hands the page's event loop its turn (the build's asyncify), so the socket's events
// come in meanwhile. A page cannot listen, so it hosts only through a relay.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>

#include "host/sources/net/connection.h"
#include "host/sources/net/wire_names.h"

namespace zf::net {
namespace {

using Clock = std::chrono::steady_clock;

// Received bytes the game has not taken yet; a peer that sends more is cut off (the game's
// largest message, a state after a difference, is 4 MiB).
constexpr int kMostHeld = 16 * 1024 * 1024;

// The sockets live on Module.zfSockets, by number; each keeps what came and wakes a wait.
EM_JS(int, zf_ws_open, (const char* url, const char* protocol, int mostHeld), {
  if (typeof WebSocket == 'undefined') return -1;
  Module.zfSockets = Module.zfSockets || {next : 1};
  const id = Module.zfSockets.next++;
  const s = {queue : [], head : 0, held : 0, state : 0, waiter : null};
  const wake = function() {
    if (s.waiter) s.waiter();
  };
  try {
    s.ws = new WebSocket(UTF8ToString(url), UTF8ToString(protocol));
  } catch (e) {
    return -1;
  }
  s.ws.binaryType = 'arraybuffer';
  s.ws.onopen = function() {
    s.state = 1;
    wake();
  };
  s.ws.onmessage = function(e) {
    if (!(e.data instanceof ArrayBuffer)) {
      s.state = 4;  // a text message is no message of the game
      s.ws.close();
    } else if (s.held + e.data.byteLength > mostHeld) {
      s.state = 5;
      s.ws.close();
    } else {
      s.queue.push(new Uint8Array(e.data));
      s.held += e.data.byteLength;
    }
    wake();
  };
  s.ws.onclose = function(e) {
    if (s.state < 2) s.state = e.wasClean || s.state == 1 ? 2 : 3;
    wake();
  };
  s.ws.onerror = function() {
    if (s.state < 2) s.state = 3;
    wake();
  };
  Module.zfSockets[id] = s;
  return id;
});

// 0 connecting, 1 open, 2 closed by the peer, 3 failed, 4 sent text, 5 sent too much.
EM_JS(int, zf_ws_state, (int id), { return Module.zfSockets[id].state; });
EM_JS(int, zf_ws_held, (int id), { return Module.zfSockets[id].held; });
EM_JS(double, zf_ws_buffered, (int id), {
  const s = Module.zfSockets[id];
  return s.state == 1 ? s.ws.bufferedAmount : 0;
});

// Waits until the socket has news (it opened, bytes came, it closed) or `ms` pass.
EM_ASYNC_JS(void, zf_ws_wait, (int id, double ms), {
  const s = Module.zfSockets[id];
  await new Promise(function(resolve) {
    const timer = setTimeout(done, ms);
    function done() {
      clearTimeout(timer);
      s.waiter = null;
      resolve();
    }
    s.waiter = done;
  });
});

// Copies up to `size` received bytes to `out`, in order; how many.
EM_JS(int, zf_ws_take, (int id, char* out, int size), {
  const s = Module.zfSockets[id];
  let n = 0;
  while (n < size && s.queue.length) {
    const m = s.queue[0];
    const k = Math.min(size - n, m.length - s.head);
    HEAPU8.set(m.subarray(s.head, s.head + k), out + n);
    n += k;
    s.head += k;
    if (s.head == m.length) {
      s.queue.shift();
      s.head = 0;
    }
  }
  s.held -= n;
  return n;
});

EM_JS(int, zf_ws_send, (int id, const char* bytes, int size), {
  const s = Module.zfSockets[id];
  if (s.state != 1) return 0;
  s.ws.send(HEAPU8.slice(bytes, bytes + size));
  return 1;
});

EM_JS(void, zf_ws_close, (int id), {
  const s = Module.zfSockets[id];
  if (!s) return;
  if (s.state < 2) s.state = 2;
  try {
    s.ws.close(1000);
  } catch (e) {
  }
  if (s.waiter) s.waiter();
  delete Module.zfSockets[id];
});

// A machine's name or address as it may stand in the socket's address: nothing that would
// make the address say another path, user or place.
bool plainHost(const std::string& host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == ':';
  });
}

std::string whereTo(const PeerAddress& address) {
  return address.host + " port " + std::to_string(address.port);
}

// Waits for news until `deadline`; false once it has passed.
bool waitFor(int id, Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) {
    return false;
  }
  zf_ws_wait(id, static_cast<double>(left.count()));
  return true;
}

}  // namespace

struct Connection::Socket {
  int id = 0;
  ~Socket() { zf_ws_close(id); }
};

// The wasm build's headless runner under node (tools/determinism.sh) has no browser and
// plays alone.
EM_JS(int, zf_in_browser, (),
      { return typeof window != 'undefined' && typeof WebSocket != 'undefined'; });

void requireNetwork() {
  if (!zf_in_browser()) {
    throw ConnectionError("this build of the game plays no network game outside a browser");
  }
}

Connection::Connection() = default;
Connection::Connection(std::unique_ptr<Socket> socket) : socket_(std::move(socket)) {}
Connection::~Connection() = default;
Connection::Connection(Connection&& other) noexcept = default;
Connection& Connection::operator=(Connection&& other) noexcept = default;

Connection Connection::adopt(int) {
  throw ConnectionError("the page cannot take connections; it hosts through a relay");
}

Connection Connection::acceptOne(std::uint16_t, std::chrono::milliseconds,
                                 void (*)(std::uint16_t, void*), void*) {
  throw ConnectionError("the page cannot listen for a joiner; it hosts through a relay");
}

Connection Connection::connectTo(const PeerAddress& address, std::chrono::milliseconds wait,
                                 const std::atomic<bool>*) {
  if (!plainHost(address.host)) {
    throw ConnectionError("'" + address.host + "' is no machine's name or address");
  }
  const std::string host =
      address.host.find(':') != std::string::npos ? "[" + address.host + "]" : address.host;
  const std::string url = "ws://" + host + ":" + std::to_string(address.port) + kWsPath;
  auto socket = std::make_unique<Socket>();
  socket->id = zf_ws_open(url.c_str(), kWsProtocol, kMostHeld);
  if (socket->id < 0) {
    socket->id = 0;
    throw ConnectionError("this browser cannot open a connection to " + whereTo(address));
  }
  const auto deadline = Clock::now() + wait;
  while (zf_ws_state(socket->id) == 0) {
    if (!waitFor(socket->id, deadline)) {
      throw ConnectionError("no answer from " + whereTo(address) + " within " +
                            std::to_string(wait.count() / 1000) + " seconds");
    }
  }
  if (zf_ws_state(socket->id) != 1) {
    // The browser tells a page no more than that (no refusal, no name that failed).
    throw ConnectionError("no game answered at " + whereTo(address) +
                          " (nothing listens there, or it refused the connection)");
  }
  return Connection(std::move(socket));
}

// Open until closed here, as the native connection is: what came before the peer closed is
// still taken, and receive then says the peer has closed.
bool Connection::open() const { return socket_ != nullptr; }

void Connection::close() { socket_.reset(); }

void Connection::send(std::string_view bytes) {
  if (!socket_ || zf_ws_send(socket_->id, bytes.data(), static_cast<int>(bytes.size())) == 0) {
    throw ConnectionError("the connection broke");
  }
}

bool Connection::hasQueued() const { return socket_ && zf_ws_buffered(socket_->id) > 0; }

bool Connection::flush(std::chrono::milliseconds wait) {
  // The browser sends on its own; a bounded wait for its buffer to empty, in short naps.
  const auto deadline = Clock::now() + wait;
  while (hasQueued() && Clock::now() < deadline) {
    zf_ws_wait(socket_->id, 5);
  }
  return !hasQueued();
}

bool Connection::receive(std::string& into, std::chrono::milliseconds wait) {
  if (!socket_) {
    return false;
  }
  const int id = socket_->id;
  const auto deadline = Clock::now() + wait;
  while (zf_ws_held(id) == 0 && zf_ws_state(id) == 1 && waitFor(id, deadline)) {
  }
  if (const int held = zf_ws_held(id); held > 0) {
    const std::size_t start = into.size();
    into.resize(start + static_cast<std::size_t>(held));
    into.resize(start + static_cast<std::size_t>(zf_ws_take(id, into.data() + start, held)));
    return true;
  }
  switch (zf_ws_state(id)) {
    case 1:
      return true;  // nothing yet
    case 2:
      return false;
    case 4:
      throw ConnectionError("the other machine sent a text message, which is no game message");
    case 5:
      throw ConnectionError("the other machine sent more than 16 MiB the game had not asked for");
    default:
      throw ConnectionError("the connection broke");
  }
}

}  // namespace zf::net

#endif

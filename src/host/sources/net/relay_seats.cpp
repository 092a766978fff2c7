// The host's seats at the relay: one waits at a time, and another is opened as soon as a
// watcher takes it.
#include "host/sources/net/relay_seats.h"

#include <thread>

#include "host/sources/net/seal.h"

namespace zf::net {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kConnectWait(3000);
constexpr milliseconds kRetry(1000);

}  // namespace

RelaySeats::RelaySeats(PeerAddress relay, const std::string& code, std::string ticket)
    : relay_(std::move(relay)), room_(roomOf(code)), ticket_(std::move(ticket)) {}

std::optional<Link> RelaySeats::next(milliseconds wait, const std::atomic<bool>& stop) {
  if (!open_) {
    if (Clock::now() < retryAt_) {
      std::this_thread::sleep_for(
          std::min(wait, std::chrono::duration_cast<milliseconds>(retryAt_ - Clock::now())));
      return std::nullopt;
    }
    try {
      open_.emplace(Connection::connectTo(relay_, kConnectWait, &stop));
      open_->send(Seat{room_, ticket_});
    } catch (const std::runtime_error&) {
      open_.reset();
      retryAt_ = Clock::now() + kRetry;
      return std::nullopt;
    }
  }
  try {
    auto m = open_->receive(wait);
    if (!m) {
      return std::nullopt;
    }
    if (std::holds_alternative<Paired>(*m)) {
      std::optional<Link> taken = std::move(open_);
      open_.reset();
      return taken;
    }
    // A refusal (the room ends, or is not open yet) or anything else: a new seat, later.
  } catch (const std::runtime_error&) {
    // The relay closed the seat.
  }
  open_.reset();
  retryAt_ = Clock::now() + kRetry;
  return std::nullopt;
}

}  // namespace zf::net

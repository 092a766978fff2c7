// Hosting or joining, then the handshake.
#include "host/sources/net/net_play.h"

#include "host/sources/net/handshake.h"

namespace zf::net {
namespace {

void tellPort(std::uint16_t port, void* context) {
  const auto& notice = *static_cast<std::function<void(const std::string&)>*>(context);
  if (notice) {
    notice("waiting for the other player to join on port " + std::to_string(port));
  }
}

}  // namespace

std::shared_ptr<LockstepSource> startNetworkGame(NetPlayOptions options) {
  const bool hosting = options.hostPort.has_value();
  const Identity self = localIdentity(options.gameFolder);
  std::optional<Link> link;
  HandshakeResult shake;
  if (hosting) {
    link.emplace(
        Connection::acceptOne(*options.hostPort, options.acceptWait, tellPort, &options.notice));
    shake = hostHandshake(*link, self);
  } else {
    const PeerAddress address = parsePeerAddress(options.join.value_or(""));
    link.emplace(Connection::connectTo(address, options.connectWait));
    shake = joinHandshake(*link, self);
  }
  if (options.notice) {
    options.notice(std::string(hosting ? "the other player joined" : "joined the game") +
                   "; keys go in " + std::to_string(shake.delay) + " polls after they are typed");
  }
  LockstepOptions lockstep;
  lockstep.company = hosting ? 1 : 2;
  lockstep.delay = shake.delay;
  lockstep.script = std::move(options.script);
  lockstep.gameFolder = options.gameFolder;
  lockstep.notice = options.notice;
  return std::make_shared<LockstepSource>(std::move(*link), std::move(lockstep));
}

}  // namespace zf::net

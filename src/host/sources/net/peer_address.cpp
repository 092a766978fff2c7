// Reading the address of the machine to join: a name or an address, and perhaps a port.
#include <arpa/inet.h>

#include <algorithm>

#include "host/sources/net/connection.h"

namespace zf::net {
namespace {

// Gives the port, or -1 for text that is empty, longer than five characters, not all digits or
// outside 1..65535. The length is checked first, so the sum reaches at most 99999 and cannot
// overflow an int. "00080" gives 80; "0" and "70000" give -1.
int portNumber(std::string_view text) {
  if (text.empty() || text.size() > 5) {
    return -1;
  }
  int port = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return -1;
    }
    port = port * 10 + (c - '0');
  }
  return port >= 1 && port <= 65535 ? port : -1;
}

}  // namespace

// Splits the text by its colons: brackets first, then two or more colons as a bare IPv6 address,
// then one colon as HOST:PORT; with none, the whole text is the host. Throws ConnectionError with
// a message for the person.
PeerAddress parsePeerAddress(std::string_view text, std::uint16_t defaultPort) {
  PeerAddress a;
  a.port = defaultPort;
  std::string_view host = text;
  std::string_view port;
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) {
      throw ConnectionError("an address in [ ] needs its closing ]");
    }
    // For "[::1]:27199" the ] is at 4, so the host is "::1" and the rest ":27199". What stands
    // between the brackets is not checked as an address; "[]" fails below as an empty host.
    host = text.substr(1, close - 1);
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') {
        throw ConnectionError("after the ] of an address only :PORT may follow");
      }
      port = rest.substr(1);
      if (port.empty()) {
        throw ConnectionError("a : with no port after it");
      }
    }
  } else if (std::count(text.begin(), text.end(), ':') > 1) {
    // A bare IPv6 address has no room for a port: "::1:27199" is no address at all.
    in6_addr ignored{};
    // inet_pton needs a terminated string, which a view does not promise, hence the copy.
    if (::inet_pton(AF_INET6, std::string(text).c_str(), &ignored) != 1) {
      const std::size_t last = text.rfind(':');
      const std::string before(text.substr(0, last));
      if (::inet_pton(AF_INET6, before.c_str(), &ignored) == 1) {
        throw ConnectionError("'" + std::string(text) + "' is no address; an IPv6 address with a " +
                              "port goes in brackets: [" + before + "]" +
                              std::string(text.substr(last)));
      }
      throw ConnectionError("'" + std::string(text) +
                            "' is no address; an IPv6 address with a port is written "
                            "[ADDRESS]:PORT");
    }
  } else if (std::count(text.begin(), text.end(), ':') == 1) {
    const std::size_t colon = text.find(':');
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (port.empty()) {
      throw ConnectionError("a : with no port after it");
    }
  }
  if (host.empty()) {
    throw ConnectionError("no machine to join");
  }
  if (host.front() == '-') {
    throw ConnectionError("'" + std::string(host) + "' is no machine to join");
  }
  // Empty here means that no port was written, since a bare colon has already thrown; the default
  // stays.
  if (!port.empty()) {
    const int p = portNumber(port);
    if (p < 0) {
      throw ConnectionError("the port '" + std::string(port) + "' is no number 1..65535");
    }
    a.port = static_cast<std::uint16_t>(p);
  }
  a.host = std::string(host);
  return a;
}

}  // namespace zf::net

/*
 * Looks up names through the system resolver and reports failures as Winsock codes, with the
 * output cleared first so that a failed call leaves it empty.
 */
#include "platform/net/host_names.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>

#include "platform/net/socket_errors.h"

namespace nx::net {

int ResolveIPv4(std::string_view host, std::vector<std::uint32_t>& addresses) {
  addresses.clear();
  // A name with an embedded zero would be cut short by the resolver and name another host.
  if (host.find('\0') != std::string_view::npos) return WSAHOST_NOT_FOUND;
  const std::string name(host);

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
  addrinfo* found = nullptr;
  // errno is passed on with the result, so an older value must not remain in it.
  errno = 0;
  const int result = getaddrinfo(name.c_str(), nullptr, &hints, &found);
  if (result != 0) return WsaErrorFromAddrInfo(result, errno);
  // Only a successful call hands over a list; from here each return frees it.
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, freeaddrinfo);

  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET || entry->ai_addr == nullptr) continue;
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
    const std::uint32_t value = ntohl(address->sin_addr.s_addr);
    if (std::find(addresses.begin(), addresses.end(), value) == addresses.end()) addresses.push_back(value);
  }
  return addresses.empty() ? WSANO_DATA : 0;
}

int LocalHostName(std::string& name) {
  name.clear();
  char buffer[HOST_NAME_MAX + 1] = {};
  if (gethostname(buffer, sizeof buffer) < 0) return WsaErrorFromErrno(errno);
  // A name that fills the buffer may come back without a terminator.
  buffer[HOST_NAME_MAX] = '\0';
  name = buffer;
  return 0;
}

}  // namespace nx::net

#include "tests/peers/net_namespace.h"

#include <sched.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace nx::modbus_tcp::test {

bool EnterPrivateNetwork(std::string& reason) {
  static const std::string failure = [] {
    if (unshare(CLONE_NEWNET) != 0) return std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
    const std::string command = std::string("ip link set lo up && ip addr add ") + kPeerAddressText + "/32 dev lo";
    if (std::system(command.c_str()) != 0) return std::string("could not configure the namespace's loopback with ip");
    return std::string();
  }();
  reason = failure;
  return failure.empty();
}

bool AddVethPair(const std::string& name, const std::string& cidr, std::string& reason) {
  const std::string command = "ip link add " + name + " type veth peer name " + name + "p && ip addr add " + cidr +
                              " dev " + name + " && ip link set " + name + " up && ip link set " + name + "p up";
  if (std::system(command.c_str()) == 0) return true;
  reason = "could not add the veth pair " + name + " with ip";
  return false;
}

}  // namespace nx::modbus_tcp::test

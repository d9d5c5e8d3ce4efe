#include "tests/peers/namespace_pair.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace nx::test {
namespace {

constexpr const char* kInterface[2] = {"nxv0", "nxv1"};
constexpr const char* kAddressText[2] = {"10.78.0.1/24", "10.78.0.2/24"};

// The calling thread's network namespace, open (and inherited by the `ip` commands run).
int OpenOwnNamespace() { return open("/proc/thread-self/ns/net", O_RDONLY); }

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

// Brings up the side's loopback and veth end with its address, and routes multicast out of it.
bool ConfigureSide(int side) {
  const std::string interface = kInterface[side];
  return Run("ip link set lo up && ip addr add " + std::string(kAddressText[side]) + " dev " + interface +
             " && ip link set " + interface + " up && ip route add 224.0.0.0/4 dev " + interface);
}

}  // namespace

NamespacePair::~NamespacePair() {
  for (int& fd : m_namespace) {
    if (fd >= 0) close(fd);
  }
}

bool NamespacePair::Create(std::string& reason) {
  // On a thread of its own, which leaves the process's namespace to make both.
  std::thread maker([&] {
    for (int& fd : m_namespace) {
      if (unshare(CLONE_NEWNET) != 0) {
        reason = std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
        return;
      }
      fd = OpenOwnNamespace();
    }
    if (m_namespace[0] < 0 || m_namespace[1] < 0 || setns(m_namespace[0], CLONE_NEWNET) != 0) {
      reason = std::string("could not enter the namespace made: ") + std::strerror(errno);
      return;
    }
    const std::string pair = std::string("ip link add name ") + kInterface[0] + " type veth peer name " +
                             kInterface[1] + " netns /proc/self/fd/" + std::to_string(m_namespace[1]);
    if (!Run(pair)) {
      reason = "could not make a veth pair with ip";
      return;
    }
    if (!ConfigureSide(0) || setns(m_namespace[1], CLONE_NEWNET) != 0 || !ConfigureSide(1)) {
      reason = "could not configure the veth pair's ends with ip";
    }
  });
  maker.join();
  return reason.empty();
}

bool NamespacePair::RunIn(Side side, const std::function<void()>& work) const {
  bool entered = false;
  std::thread inside([&] {
    entered = setns(m_namespace[side], CLONE_NEWNET) == 0;
    if (entered) work();
  });
  inside.join();
  return entered;
}

}  // namespace nx::test

// Two network namespaces of the test's own joined by a veth pair, for datagrams that must leave
// loopback (broadcasts, multicasts) and yet never reach a real network. Each side has one
// address on a /24 of its own; code run in a side (RunIn) opens its sockets there, and a
// thread started from it (an event loop's, a simulator's) stays there.
//
//   test::NamespacePair pair;
//   std::string reason;
//   if (!pair.Create(reason)) GTEST_SKIP() << reason;
//   pair.RunIn(test::NamespacePair::kRight, [&] { server = std::make_unique<sim::UdpServer>(...); });
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace nx::test {

class NamespacePair {
 public:
  enum Side { kLeft = 0, kRight = 1 };

  // 10.78.0.1 and 10.78.0.2 on 10.78.0.0/24, host byte order.
  static constexpr std::uint32_t kLeftAddress = 0x0A4E0001u;
  static constexpr std::uint32_t kRightAddress = 0x0A4E0002u;
  static constexpr std::uint32_t kBroadcastAddress = 0x0A4E00FFu;
  static std::uint32_t AddressOf(Side side) { return side == kLeft ? kLeftAddress : kRightAddress; }

  NamespacePair() = default;
  ~NamespacePair();
  NamespacePair(const NamespacePair&) = delete;
  NamespacePair& operator=(const NamespacePair&) = delete;

  // Makes both namespaces, the veth pair, the addresses and a multicast route on each side;
  // false, with the reason, where the machine refuses (no CAP_SYS_ADMIN, no veth, no `ip`).
  bool Create(std::string& reason);
  // Runs `work` on a thread inside the side's namespace and waits for it; false (and `work`
  // not run) when the namespace cannot be entered.
  bool RunIn(Side side, const std::function<void()>& work) const;

 private:
  int m_namespace[2] = {-1, -1};
};

}  // namespace nx::test

// The consumer's checks of a received EGD datagram, with the per-exchange report flags that
// keep each complaint to once until that exchange's data is accepted again: a packet that is
// no production data (2501), of another protocol version (2502), with no data (2505), or that
// no consumer is configured for (2503); out-of-date data (2507) is reported every time.
// Datagrams shorter than the header carry no exchange and are dropped unreported; exchange
// numbers beyond the flag table are reported every time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/win/types.h"

namespace nx::ge::egd {

inline constexpr std::size_t kReportedExchanges = 16380;

// What a report names: the message ID, the exchange number, the producer's address (network
// byte order) and, for 2502, the version.
struct PacketReport {
  UINT id = 0;
  std::uint32_t exchangeNumber = 0;
  std::uint32_t producer = 0;
  int version = 0;
};

class ConsumerPacketChecks {
 public:
  // Hands the data of a packet that passed to the consumers: true when one took it.
  using Receive =
      std::function<bool(std::uint32_t producer, std::uint32_t exchangeNumber, std::span<const std::uint8_t> data)>;
  using Report = std::function<void(const PacketReport&)>;

  void OnPacket(std::span<const std::uint8_t> datagram, const Receive& receive, const Report& report);

 private:
  enum Flag : std::uint8_t { kNonProduction = 1, kVersion = 2, kNoData = 4, kNotConfigured = 8 };

  // Whether the complaint is to be made now (and marks it made).
  bool FirstTime(std::uint32_t exchangeNumber, Flag flag);

  std::array<std::uint8_t, kReportedExchanges> m_flags{};
};

// "10.1.1.5" for an address in network byte order.
std::u16string AddressText(std::uint32_t address);

}  // namespace nx::ge::egd

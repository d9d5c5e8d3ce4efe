#include "drivers/ge/drv_ge_egd/packet_checks.h"

#include <string>

#include "drivers/ge/drv_ge_egd/strings.h"
#include "drivers/protocols/ge/egd_packet.h"

namespace nx::ge::egd {

namespace protocol = nx::protocols::ge;

bool ConsumerPacketChecks::FirstTime(std::uint32_t exchangeNumber, Flag flag) {
  if (exchangeNumber >= m_flags.size()) return true;
  std::uint8_t& flags = m_flags[exchangeNumber];
  if ((flags & flag) != 0) return false;
  flags = static_cast<std::uint8_t>(flags | flag);
  return true;
}

void ConsumerPacketChecks::OnPacket(std::span<const std::uint8_t> datagram, const Receive& receive,
                                    const Report& report) {
  const std::optional<protocol::EgdHeader> header = protocol::ReadEgdHeader(datagram);
  if (!header) return;
  const PacketReport facts{
      .exchangeNumber = header->exchangeId, .producer = header->producerId, .version = header->pduVersion};
  auto complain = [&](UINT id) {
    PacketReport made = facts;
    made.id = id;
    report(made);
  };
  if (header->pduType != protocol::kEgdPduType) {
    if (FirstTime(facts.exchangeNumber, kNonProduction)) complain(strings::kNonProduction);
    return;
  }
  if (header->pduVersion != protocol::kEgdPduVersion) {
    if (FirstTime(facts.exchangeNumber, kVersion)) complain(strings::kUnsupportedVersion);
    return;
  }
  if (header->OutOfDate()) {
    complain(strings::kOutOfDate);
    return;
  }
  const std::span<const std::uint8_t> data = protocol::EgdData(datagram);
  if (data.empty()) {
    if (FirstTime(facts.exchangeNumber, kNoData)) complain(strings::kNoProductionData);
    return;
  }
  if (receive(facts.producer, facts.exchangeNumber, data)) {
    if (facts.exchangeNumber < m_flags.size()) m_flags[facts.exchangeNumber] = 0;
    return;
  }
  if (FirstTime(facts.exchangeNumber, kNotConfigured)) complain(strings::kNotConfigured);
}

std::u16string AddressText(std::uint32_t address) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&address);
  std::u16string text;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) text += u'.';
    for (const char c : std::to_string(bytes[i])) text += static_cast<char16_t>(c);
  }
  return text;
}

}  // namespace nx::ge::egd

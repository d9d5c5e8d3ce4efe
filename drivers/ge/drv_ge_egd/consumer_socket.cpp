#include "drivers/ge/drv_ge_egd/consumer_socket.h"

#include <arpa/inet.h>

#include <utility>

#include "drivers/ge/drv_ge_egd/packet_checks.h"
#include "drivers/ge/drv_ge_egd/strings.h"
#include "drivers/protocols/ge/egd_packet.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring.h"

namespace nx::ge::egd {

namespace {

// A socket bound to a unicast address hears no group's datagrams here, so a consumer with
// groups binds to every address and joins them on its adapter.
kit::DatagramNodeSettings SettingsFor(std::uint32_t bindAddress, std::uint32_t groupMask) {
  return {.local = {groupMask != 0 ? net::kAnyAddress : bindAddress, protocols::ge::kEgdPort},
          .interfaceAddress = bindAddress,
          .maxDatagram = protocols::ge::kEgdHeaderBytes + protocols::ge::kEgdMaxDataBytes};
}

}  // namespace

std::u16string HostAddressText(std::uint32_t address) { return AddressText(htonl(address)); }

ConsumerSocket::ConsumerSocket(kit::EventLoop& loop, std::uint32_t bindAddress, std::uint32_t groupMask,
                               Handler handler)
    : m_loop(loop),
      m_bindAddress(bindAddress),
      m_groupMask(groupMask),
      m_handler(std::move(handler)),
      m_node(loop, SettingsFor(bindAddress, groupMask)) {}

ConsumerSocket::~ConsumerSocket() {
  m_loop.RunAndWait([this] { LeaveGroups(); });
  m_node.Close();
}

bool ConsumerSocket::Open() {
  if (m_bindAddress == net::kAnyAddress) {
    FwLogText(strings::kConsumerBoundDefault, 0);
  } else {
    CString text;
    text.Format(strings::kConsumerBoundTo, HostAddressText(m_bindAddress).c_str());
    FwLogText(text, 0);
  }
  if (const int error = m_node.Open(); error != 0) {
    FwLogMessage(strings::kConsumerBind, error);
    return false;
  }
  bool joined = true;
  m_loop.RunAndWait([&] {
    m_node.SetDefaultReceiver(this);
    for (std::uint32_t group = 1; group <= protocols::ge::kEgdGroups && joined; ++group) {
      if ((m_groupMask & (1u << (group - 1))) == 0) continue;
      if (const int error = m_node.Join(protocols::ge::EgdGroupAddress(group), m_bindAddress); error != 0) {
        FwLogMessage(strings::kJoinGroup, HostAddressText(protocols::ge::EgdGroupAddress(group)).c_str(), error);
        joined = false;
      } else {
        m_joined |= 1u << (group - 1);
      }
    }
    if (!joined) {
      LeaveGroups();
      m_node.SetDefaultReceiver(nullptr);
    }
  });
  if (!joined) m_node.Close();
  return joined;
}

void ConsumerSocket::LeaveGroups() {
  for (std::uint32_t group = 1; group <= protocols::ge::kEgdGroups; ++group) {
    if ((m_joined & (1u << (group - 1))) != 0) m_node.Leave(protocols::ge::EgdGroupAddress(group), m_bindAddress);
  }
  m_joined = 0;
}

void ConsumerSocket::OnDatagram(const net::Endpoint&, std::span<const std::uint8_t> datagram) { m_handler(datagram); }

}  // namespace nx::ge::egd

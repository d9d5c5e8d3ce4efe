#include "drivers/siemens/drv_s7_listen/s7_listen_channel.h"

#include <string>
#include <thread>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/siemens/drv_s7_listen/settings_props.h"
#include "drivers/siemens/drv_s7_listen/strings.h"
#include "drivers/siemens/drv_s7_listen/tag_image.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::s7listen {
namespace {

// A failed bind is tried again at this interval until it succeeds.
constexpr net::Timeout kBindRetry{1000};

UINT ReasonOf(FrameFault fault) {
  switch (fault) {
    case FrameFault::PacketLength:
      return strings::kReasonPacketLength;
    case FrameFault::PacketCutOff:
      return strings::kReasonPacketCutOff;
    case FrameFault::UnknownTpdu:
      return strings::kReasonUnknownTpdu;
    case FrameFault::BadRequest:
      return strings::kReasonBadRequest;
    case FrameFault::RefusedRequest:
      return strings::kReasonRefusedRequest;
    case FrameFault::NotLastUnit:
      return strings::kReasonNotLastUnit;
    case FrameFault::BadJobHeader:
      return strings::kReasonBadJobHeader;
    default:
      return strings::kReasonNotS7;
  }
}

void LogRefused(const net::Endpoint& peer, FrameFault fault) {
  CString reason;
  reason.LoadString(ReasonOf(fault));
  const std::u16string address = kit::FormatIpv4(peer.address);
  FwLogMessage(strings::kFrameRefused, address.c_str(), static_cast<const WCHAR*>(reason));
}

// The channel's diagnostics, from the connections' threads.
ListenerWatch DiagnosticsOf(CChannel* channel) {
  return {.received =
              [channel](std::span<const std::uint8_t> packet) {
                channel->OnRxFrame(packet.data(), static_cast<DWORD>(packet.size()));
              },
          .sent =
              [channel](std::span<const std::uint8_t> packet) {
                channel->OnTxFrame(packet.data(), static_cast<DWORD>(packet.size()));
              },
          .refused = LogRefused};
}

}  // namespace

CVirtualS7Channel::CVirtualS7Channel(CChannelContext* context, CChannel* channel)
    : m_context(context),
      m_channel(channel),
      m_listener([this](std::uint8_t rack, std::uint8_t slot) { return m_cpus.Find(rack, slot); },
                 DiagnosticsOf(channel)) {}

CVirtualS7Channel::~CVirtualS7Channel() { m_listener.Stop(); }

void CVirtualS7Channel::Tick(DWORD) {
  RefreshCpus();
  KeepListening();
  ServeRequests();
}

void CVirtualS7Channel::RefreshCpus() {
  std::vector<CpuEntry> entries;
  for (int i = 0;; ++i) {
    CDevice* device = m_channel->GetDevice(i);
    if (device == nullptr) break;
    CVirtualS7DeviceProp* prop = CpuPropOf(device);
    if (prop == nullptr) continue;
    const CpuSettings cpu = prop->Get();
    entries.push_back({cpu.rack, cpu.slot, prop->Image()});
  }
  m_cpus.Replace(std::move(entries));
}

void CVirtualS7Channel::KeepListening() {
  auto* prop = static_cast<CVirtualS7ChannelProp*>(m_channel->GetCustomProp());
  const std::uint16_t port = prop != nullptr ? prop->Get().port : ChannelSettings{}.port;
  if (m_port == port) return;
  // A new start closes every connection of the old port.
  m_port = port;
  m_listener.Start(port, kBindRetry, [port](int) { FwLogMessage(strings::kListenFailed, static_cast<int>(port)); });
}

void CVirtualS7Channel::ServeRequests() {
  const bool listening = m_listener.IsListening();
  for (int served = 0; served < kMaxRequestsPerTick; ++served) {
    CScanTag* record = FwGetNextRequest(m_context, 0);
    if (record == nullptr) return;
    CVirtualS7DeviceProp* prop = CpuPropOf(record->device);
    const ListenAddress& address = TagFields<ListenAddress>(*record);
    if (record->flags.writeRequest) {
      const bool written = listening && prop != nullptr && WriteTagValue(*prop->Image(), address, record->writeValue);
      FwCompleteWrite(record, written, true, kOwnWriteHandles, true);
    } else if (listening && prop != nullptr && ReadTagValue(*prop->Image(), address, record->value)) {
      FwTagUpdate(record, true, nullptr, nullptr);
    } else {
      FwReadFailed(record, true, true);
    }
    std::this_thread::yield();
  }
}

}  // namespace nx::s7listen

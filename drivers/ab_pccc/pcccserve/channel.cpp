/*
 * Drives the unsolicited server from the channel's tick: a countdown decides when the port is
 * checked, then waiting tag requests are served until none is left or the tick's limit is reached.
 * Listener and table belong to the ServerState the channel refers to, which must therefore outlive
 * it.
 */
#include "drivers/ab_pccc/pcccserve/channel.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/ab_pccc/pcccserve/device_prop.h"
#include "drivers/ab_pccc/pcccserve/strings.h"
#include "drivers/ab_pccc/pcccserve/tag_access.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::pcccserve {

CUnsolChannel::CUnsolChannel(kit::ChannelSlot slot, ServerState& state)
    : ChannelObject(std::move(slot)), m_state(state) {}

void CUnsolChannel::Tick(DWORD) {
  // The countdown starts at 1, so the very first tick already checks the server and starts it.
  if (--m_ticks <= 0) {
    m_ticks = kTicksPerCheck;
    CheckServer();
  }
  for (int i = 0; i < kRequestsPerTick; ++i) {
    CScanTag* tag = FwGetNextRequest(Context(), 0);
    if (tag == nullptr) return;
    ServeRequest(tag);
  }
}

void CUnsolChannel::CheckServer() {
  CDevice* device = Channel() != nullptr ? Channel()->GetDevice(0) : nullptr;
  if (device == nullptr) return;
  auto* prop = static_cast<CUnsolDeviceProp*>(device->GetCustomProp());
  const int port = prop != nullptr ? prop->Port() : static_cast<int>(kDefaultPort);
  // The stored port starts at -1, which no 16-bit port equals, so the first check also passes here
  // and leaves the server marked as not running.
  if (port != m_state.port) {
    m_state.port = port;
    if (m_state.running) m_state.server.Stop();
    m_state.running = false;
  }
  if (m_state.running) return;
  // A failed start is not tried again until the port changes.
  m_state.running = true;
  if (!m_state.server.Start(static_cast<std::uint16_t>(port), m_state.idle)) {
    m_state.server.Stop();
    FwLogMessage(strings::kStartFailed);
  }
}

void CUnsolChannel::ServeRequest(CScanTag* tag) {
  const Plc2Address& address = ::TagFields<Plc2Address>(*tag);
  if (tag->flags.writeRequest) {
    const bool written = WriteTag(m_state.table, *tag, address);
    if (written) {
      // The tag reports what the table now holds, not what was asked for: a written NaN reads back
      // as 0.
      ReadTag(m_state.table, *tag, address);
      FwTagUpdate(tag, true, nullptr, nullptr);
    }
    FwCompleteWrite(tag, written, true, kOwnWriteHandles, true);
    return;
  }
  ReadTag(m_state.table, *tag, address);
  FwTagUpdate(tag, true, nullptr, nullptr);
}

}  // namespace nx::pcccserve

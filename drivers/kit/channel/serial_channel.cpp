#include "drivers/kit/channel/serial_channel.h"

#include <algorithm>

#include "common/contract/device.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::kit {

SerialChannel::SerialChannel(ChannelSlot slot, SerialReceiver& receiver, const SerialMasterRules& rules)
    : ChannelObject(std::move(slot)), m_port(Context()), m_master(m_port, *this, receiver, rules) {}

SerialChannel::~SerialChannel() {
  if (m_record != nullptr) FwReleaseRequest(m_record);
}

SerialClient::Taken SerialChannel::TakeNextRequest(SerialMaster&) {
  if (StartOwnWork()) return m_master.Busy() ? Taken::Started : Taken::Nothing;
  CScanTag* record = FwGetNextRequest(Context(), 0);
  if (record == nullptr) return Taken::Nothing;
  return Serve(*record);
}

SerialClient::Taken SerialChannel::Begin(std::span<const std::uint8_t> frame, SerialTransaction transaction,
                                         const SerialStep& step) {
  Open(transaction);
  if (!m_master.SetFrame(frame, step)) {
    FailRequest(m_record);
    End();
    return Taken::ServedLocally;
  }
  return Taken::Started;
}

void SerialChannel::Open(SerialTransaction transaction) {
  CDevice* device = m_record->device;
  transaction.device = device;
  transaction.attempts = AttemptsOf(*device).Allowed();
  transaction.timeoutMs = static_cast<std::uint32_t>(std::max(0, device->GetRequestTimeout()));
  m_master.Begin(transaction);
}

void SerialChannel::End() {
  m_record = nullptr;
  if (m_master.Busy()) m_master.End();
}

SerialClient::Taken SerialChannel::ServeFromBlock(CScanTag& record) {
  ServeBlockMember(&record, [this](CScanTag* member) { DecodeTagValue(member); });
  return Taken::ServedLocally;
}

void SerialChannel::OnTimedOut(SerialMaster&) {
  FailRequest(m_record);
  End();
}

void SerialChannel::OnSentWithoutReply(SerialMaster&) { End(); }

}  // namespace nx::kit

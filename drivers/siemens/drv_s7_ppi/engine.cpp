#include "drivers/siemens/drv_s7_ppi/engine.h"

#include <algorithm>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/values/number_value.h"
#include "drivers/protocols/s7/ppi_frames.h"
#include "drivers/siemens/drv_s7_ppi/channel_prop.h"
#include "drivers/siemens/drv_s7_ppi/models.h"
#include "drivers/siemens/drv_s7_ppi/ppi_job.h"
#include "drivers/siemens/drv_s7_ppi/strings.h"
#include "drivers/siemens/drv_s7_ppi/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/format.h"

namespace nx::s7ppi {
namespace {

namespace s7 = protocols::s7;

// Every attempt sends the request again; the time-out runs from the last byte received.
constexpr kit::SerialMasterRules kRules{
    .attempts = kit::AttemptsMeaning::Sends,
    .timeoutFromLastByte = true,
    .quietTimeouts = 0,
    .lateReplyTimeouts = 0,
};

// Polls answered with E5 in a row that a request may take.
constexpr int kMaxNotReady = 3;
constexpr std::uint16_t kItemOutOfRange = 0x05;
constexpr std::uint8_t kReferences = 16;

bool IsAnalogOutput(const CScanTag& record) { return FieldsOf(record).area == PpiArea::AQ; }

// An analog output's value is the one last written, 0 before the first write.
void ServeAnalogOutput(CScanTag& record) {
  if (!FieldsOf(record).written) kit::SetNumberValue(record.dataType, 0, record.value);
}

// The tag's address with the request's first byte or element in place of its number.
std::u16string BlockAddress(const CScanTag& record, std::uint32_t start) {
  std::u16string prefix(PrefixOf(FieldsOf(record).area));
  if (record.tag != nullptr) {
    const std::u16string_view address = record.tag->GetAddress();
    prefix = address.substr(0, std::min(address.find_first_of(u"0123456789"), address.size()));
  }
  return text::Format(u"%s%05u", prefix.c_str(), start);
}

}  // namespace

CPpiChannel::CPpiChannel(kit::ChannelSlot slot) : SerialChannel(std::move(slot), m_receiver, kRules) {}

void CPpiChannel::DecodeTagValue(CScanTag* record) {
  if (IsAnalogOutput(*record)) {
    ServeAnalogOutput(*record);
    return;
  }
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  const int room =
      record->flags.blockRecord || record->flags.inBlock ? kBlockBufferBytes - record->offset : record->dataSize;
  DecodeValue(*record, std::span(data, static_cast<std::size_t>(std::max(0, room))));
}

// ---- the request cycle ----

kit::SerialClient::Taken CPpiChannel::Serve(CScanTag& record) {
  if (record.flags.writeRequest) return Start(record);
  if (IsAnalogOutput(record) || !kit::ReadsFromDevice(record)) return ServeLocally(record);
  return Start(record);
}

// A tag read with its block (its value from the block's last read) and analog outputs, which
// are not read back.
kit::SerialClient::Taken CPpiChannel::ServeLocally(CScanTag& record) {
  if (!IsAnalogOutput(record)) return ServeFromBlock(record);
  if (record.flags.blockRecord || record.flags.isArray) {
    FwReadSucceeded(&record, false);
  } else {
    ServeAnalogOutput(record);
    FwTagUpdate(&record, false, nullptr, nullptr);
  }
  return Taken::ServedLocally;
}

kit::SerialClient::Taken CPpiChannel::Start(CScanTag& record) {
  CDevice* device = record.device;
  m_ppm = device->GetModel() != nullptr && ModelIndex(device->GetModel()) == kModelPpm;
  m_reference = m_ppm ? static_cast<std::uint8_t>((m_reference + 1) % kReferences) : 0;
  m_station = static_cast<std::uint8_t>(device->GetIntId());
  m_masterId = static_cast<std::uint8_t>(
      ChannelSettingsOf(Channel() != nullptr ? Channel()->GetCustomProp() : nullptr).masterId);
  const std::optional<s7::Frame> message = JobMessage(record, m_reference);
  std::optional<s7::Frame> frame = message ? s7::PpiRequest(m_station, m_masterId, *message) : std::nullopt;
  if (!frame) {
    kit::FailRequest(&record);
    return Taken::ServedLocally;
  }
  m_request = m_ppm ? s7::WithPpmCrc(std::move(*frame)) : std::move(*frame);
  m_receiver.Expect(m_station, m_masterId, record.flags.writeRequest, m_ppm);
  m_notReady = 0;
  Hold(record);
  return Begin(m_request);
}

kit::SerialClient::Verdict CPpiChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  switch (m_receiver.LastOutcome()) {
    case PpiReceiver::Outcome::Acknowledged:
      m_notReady = 0;
      return Poll(s7::kPpiFirstPoll);
    case PpiReceiver::Outcome::NotReady:
      if (++m_notReady > kMaxNotReady) return Verdict::TimeOutNow;
      return Poll(s7::NextPollFunction(m_lastPoll));
    case PpiReceiver::Outcome::BadReply:
      return Verdict::TimeOutNow;
    case PpiReceiver::Outcome::Reply:
      return OnReply();
  }
  return Verdict::Foreign;
}

kit::SerialClient::Verdict CPpiChannel::Poll(std::uint8_t function) {
  m_lastPoll = function;
  Master().SendLinkBytes(s7::PpiPoll(m_station, m_masterId, function));
  m_receiver.AwaitReply();
  return Verdict::Awaiting;
}

kit::SerialClient::Verdict CPpiChannel::OnReply() {
  if (m_receiver.Error() != 0) {
    FailWithError(m_receiver.Error());
    return Verdict::Done;
  }
  // The reply to another job: another may follow.
  if (m_receiver.PduReference() != m_reference) return Verdict::Foreign;
  return Complete();
}

kit::SerialClient::Verdict CPpiChannel::Complete() {
  CScanTag* const record = Record();
  if (record->flags.writeRequest) {
    if (IsAnalogOutput(*record)) {
      record->value = record->writeValue;
      FieldsOf(*record).written = true;
    }
    FwCompleteWrite(record, true, false, kOwnWriteHandles, true);
    End();
    return Verdict::Done;
  }
  // Data of another size than asked for belong to no read of this request.
  const std::vector<std::uint8_t>& data = m_receiver.Data();
  if (data.size() != ExtentOf(*record).bytes || !StoreRead(*record, data)) return Verdict::TimeOutNow;
  if (record->flags.blockRecord || record->flags.isArray) {
    FwReadSucceeded(record, true);
  } else {
    FwTagUpdate(record, true, nullptr, nullptr);
  }
  End();
  return Verdict::Done;
}

// The station refused the job: an address out of range deactivates the tag or its block.
void CPpiChannel::FailWithError(std::uint16_t error) {
  CScanTag* const record = Record();
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, true);
  } else if (error == kItemOutOfRange) {
    const ReadExtent extent = ExtentOf(*record);
    CString device;
    record->GetDeviceName(device);
    FwLogMessage(strings::kBlockOutOfRange, BlockAddress(*record, extent.start).c_str(), static_cast<int>(extent.bytes),
                 static_cast<const WCHAR*>(device));
    FwIllegalAddress(record);
  } else if (record->flags.blockRecord) {
    FwReadFailed(record, true, false);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
  }
  End();
}

}  // namespace nx::s7ppi

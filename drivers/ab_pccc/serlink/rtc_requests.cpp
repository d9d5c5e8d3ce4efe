// The MicroLogix clock's block writes on the serial driver's channel: the first write to a
// device's clock reads the clock first (a function-file read of its element); a member other
// than _SET then only lands in the pending bytes and completes at once; _SET written true sends
// the whole clock in one block write, false sends nothing. Members read with their pending
// bytes; _SET always reads false.
#include "drivers/ab_pccc/common/tag_values.h"
#include "drivers/ab_pccc/serlink/engine.h"
#include "drivers/ab_pccc/serlink/models.h"
#include "drivers/ab_pccc/serlink/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::serlink {
namespace {

constexpr std::uint8_t kClockFileType = 0xE4;
constexpr std::uint32_t kSetMember = pccc::PackSubElement("_SET");

pccc::PcccValue Truth(bool value) {
  pccc::PcccValue v;
  v.integer = value ? 1 : 0;
  return v;
}

}  // namespace

bool CDf1Channel::IsRtcBlockMember(const CScanTag& record) const {
  const Df1TagFields& f = FieldsOf(record);
  return m_functionFileWrites && IsMicroLogix(f.model) && f.isFunctionFile != 0 &&
         (f.fileTypeCode & 0xFF) == kClockFileType;
}

std::optional<pccc::PcccValue> CDf1Channel::RtcValueOf(const CScanTag& record,
                                                       std::span<const std::uint8_t> data) const {
  const Df1TagFields& f = FieldsOf(record);
  if (f.subElementName == kSetMember) return Truth(false);
  const RtcWrites::Clock* clock = m_rtc.Find(record.device, f.functionFileInstance);
  if (clock == nullptr) return pccc::DecodeTagValue(AddressOf(record), record.dataType, data, m_dialect);
  const std::array<std::uint8_t, kRtcBytes> view = RtcWrites::View(*clock, data);
  return pccc::DecodeTagValue(AddressOf(record), record.dataType, view, m_dialect);
}

bool CDf1Channel::StartRtcWrite(CScanTag* record, const pccc::MessageHeader& header) {
  const Df1TagFields& f = FieldsOf(*record);
  if (m_rtc.Of(record->device, f.functionFileInstance).read) return ContinueRtcWrite(record, header);
  m_readBeforeWrite = true;
  if (SendRead(AddressOf(*record), {.element = f.element, .byteCount = kRtcBytes}, header)) return true;
  FailWriteByFramework();
  return false;
}

// True while the transaction goes on with a block write; false once the write has completed.
bool CDf1Channel::ContinueRtcWrite(CScanTag* record, const pccc::MessageHeader& header) {
  const pccc::PcccAddress address = AddressOf(*record);
  RtcWrites::Clock& clock = m_rtc.Of(record->device, address.functionFileInstance);
  const pccc::PcccValue value = pccc::WrittenValue(*record);
  if (address.subElementName != kSetMember) {
    if (!RtcWrites::Merge(clock, address, record->dataType, value, m_dialect)) {
      FailWriteByFramework();
      return false;
    }
    pccc::SetTagValue(*record, value);
    FwCompleteWrite(record, true, false, kOwnWriteHandles, true);
    End();
    return false;
  }
  if (value.integer == 0) {
    FwCompleteWrite(record, true, false, kOwnWriteHandles, true);
    End();
    return false;
  }
  const auto* place = static_cast<const std::uint8_t*>(FwGetTagData(record));
  const std::size_t readBytes = std::min<std::size_t>(kRtcBytes, static_cast<std::size_t>(record->dataSize));
  const std::size_t length =
      place == nullptr
          ? 0
          : RtcWrites::Build(clock, header, address, std::span<const std::uint8_t>(place, readBytes), m_message);
  if (!SendMessage(std::span<const std::uint8_t>(m_message.data(), length))) {
    FailWriteByFramework();
    return false;
  }
  return true;
}

// The clock as read before its first write goes into its block's data; the write goes on at
// once, with its attempts afresh.
void CDf1Channel::ContinueAfterRead(std::span<const std::uint8_t> data) {
  CScanTag* const record = Record();
  m_readBeforeWrite = false;
  if (data.size() != kRtcBytes) {
    Fail(Df1Failure::Framing);
    return;
  }
  auto* place = static_cast<std::uint8_t*>(FwGetTagData(record));
  if (place == nullptr || static_cast<std::size_t>(record->dataSize) < kRtcBytes) {
    FailWriteByFramework();
    return;
  }
  std::copy(data.begin(), data.end(), place);
  m_rtc.Of(record->device, FieldsOf(*record).functionFileInstance).read = true;
  ClearLastFailure(*record);
  BeginTransaction();
  ContinueRtcWrite(record, NextHeader());
}

// The block write went through: _SET reads true until it is read again.
void CDf1Channel::CompleteRtcWrite() {
  CScanTag* const record = Record();
  RtcWrites::Written(m_rtc.Of(record->device, FieldsOf(*record).functionFileInstance));
  pccc::SetTagValue(*record, Truth(true));
}

}  // namespace nx::serlink

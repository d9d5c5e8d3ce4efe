// The request cycle's hooks: taking requests, their frames, and what each reply does. The
// cycle itself (RTS, send, time-out, attempts, the quiet line) is the kit's serial master.
#include "drivers/honeywell_roc/hw_udc_ser/engine.h"

#include <utility>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/honeywell_roc/hw_udc_ser/decode.h"
#include "drivers/honeywell_roc/hw_udc_ser/requests.h"
#include "drivers/honeywell_roc/hw_udc_ser/strings.h"
#include "drivers/honeywell_roc/hw_udc_ser/tag_fields.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/transport/channel_rts.h"
#include "drivers/protocols/modbus/group_functions.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/protocols/modbus/words.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::udc_ser {
namespace {

namespace exception = nx::modbus::exception;
using nx::modbus::Cause;

constexpr std::uint8_t kDeviceBusy = 5;
constexpr std::uint32_t kBusyPauseMs = 300;

// The cycle of an RTU master: a stalled tick counts as 10 ms, RTS falls the tick after its raise
// time, every frame is sent with the port's wait, bytes announced behind a reply are drained,
// and each reply that ends a transaction starts the next one at once.
constexpr nx::kit::SerialMasterRules kRules{
    .sendAfterRaiseTime = true,
    .sendWaitsAlways = true,
    .timeoutFromLastByte = false,
    .drainPendingBytes = true,
    .nextRequestAtOnce = true,
};

struct Range {
  int first = 0;
  int last = 0;
};

// A block's addresses as the user numbers them, with the area's prefix.
Range RangeOf(const CScanTag& record) {
  const UdcSerFields& f = FieldsOf(record);
  int prefix = 0;
  if (f.area == kInputCoilsArea) prefix = 100000;
  if (f.area == kInternalArea) prefix = 300000;
  if (f.area == kHoldingArea) prefix = 400000;
  if (f.zeroBased && !IsGroupArea(f.area)) prefix += 1;
  Range range;
  if (IsCoilArea(f.area)) {
    range.first = f.coilStart;
    range.last = range.first + f.coilCount - 1;
  } else {
    const kit::ReadSpan span = kit::ReadSpanOf(record, f.address, false, IsFloatGroup(f.area) ? 4 : 2);
    range.first = span.start;
    range.last = range.first + record.dataSize / 2 - 1;
  }
  return {prefix + range.first, prefix + range.last};
}

CString DeviceName(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

const WCHAR* AddressText(const CScanTag& record) { return record.tag != nullptr ? record.tag->GetAddress() : u""; }

}  // namespace

CUdcSerChannel::CUdcSerChannel(nx::kit::ChannelSlot slot) : SerialChannel(std::move(slot), *this, kRules) {}

nx::kit::SerialClient::Taken CUdcSerChannel::Serve(CScanTag& record) {
  m_busyRetry = false;
  if (record.flags.writeRequest) {
    const bool bitRead = FieldsOf(record).readBeforeWrite && record.dataType == DATATYPE_BOOLEAN;
    return StartTransaction(record, bitRead ? Phase::BitRead : Phase::Write,
                            bitRead ? BuildBitRead(record) : BuildWriteRequest(record, std::nullopt));
  }
  if (kit::ReadsFromDevice(record)) return StartTransaction(record, Phase::Read, BuildReadRequest(record));
  // A block member handed out on its own: its value comes from its block's last read.
  if (record.flags.lastReadGood && DecodeMember(record)) {
    FwTagUpdate(&record, false, nullptr, nullptr);
  } else {
    FwTagInvalidate(&record, nullptr, nullptr);
  }
  return Taken::ServedFromData;
}

// A request without a frame of its own (a value with no encoding) fails without traffic.
nx::kit::SerialClient::Taken CUdcSerChannel::StartTransaction(CScanTag& record, Phase phase,
                                                              const std::optional<nx::modbus::Request>& request) {
  Hold(record);
  m_phase = phase;
  m_unit = static_cast<BYTE>(record.device->GetIntId());
  m_request = request;
  m_frameLength = 0;
  if (request) {
    m_frameLength = nx::modbus::kRtuFraming.wrap({.unit = m_unit}, request->Pdu(), m_frame);
  }
  nx::kit::SerialTransaction transaction{.delayMs = std::exchange(m_pauseMs, 0)};
  nx::kit::TakeChannelRts(Channel(), transaction);
  return Begin(std::span<const BYTE>(m_frame.data(), m_frameLength), transaction);
}

bool CUdcSerChannel::SetFrame(const nx::modbus::Request& request) {
  m_request = request;
  m_frameLength = nx::modbus::kRtuFraming.wrap({.unit = m_unit}, request.Pdu(), m_frame);
  return Master().SetFrame(std::span<const BYTE>(m_frame.data(), m_frameLength));
}

// A busy device's request goes again once the pause is over.
void CUdcSerChannel::OnRetry(nx::kit::SerialMaster& master) {
  if (!std::exchange(m_busyRetry, false)) return;
  master.SetFrame(std::span<const BYTE>(m_frame.data(), m_frameLength), {.delayMs = kBusyPauseMs});
}

void CUdcSerChannel::Listen() {
  m_reply.Expect(nx::modbus::PduSizer::ForFunctions(nx::modbus::groups::kGroupReplyLayouts), {});
}

void CUdcSerChannel::ListenAgain() { m_reply.Restart(); }

nx::kit::SerialReceiver::Result CUdcSerChannel::Feed(std::uint8_t byte, std::size_t pending) {
  return m_reply.Feed(byte, pending) == nx::modbus::RtuReplyAssembler::Result::Reply ? Result::Frame : Result::Pending;
}

// A reply with a bad CRC, another function code or a broken shape is no reply: the time-out
// follows at once and the request goes again while attempts last.
nx::kit::SerialClient::Verdict CUdcSerChannel::OnFrame(nx::kit::SerialMaster&, std::size_t) {
  const std::span<const BYTE> frame = m_reply.Frame();
  if (frame.empty() || frame[0] != m_unit) return Verdict::Foreign;
  if (!m_request || nx::modbus::Crc16(frame) != m_reply.ReceivedCrc()) return Verdict::TimeOutNow;
  const nx::modbus::Verdict verdict = nx::modbus::CheckPdu(*m_request, frame.subspan(1));
  if (verdict.cause == Cause::Exception) return HandleException(verdict.exceptionCode);
  if (verdict.cause == Cause::BadCount && m_phase == Phase::Read) {
    FwLogMessage(strings::kBadLength, frame.size() > 2 ? static_cast<int>(frame[2]) : 0,
                 static_cast<int>(m_request->expect.byteCount));
    FwReadFailed(Record(), false, false);
    return Finish();
  }
  if (verdict.cause != Cause::Ok) return Verdict::TimeOutNow;
  switch (m_phase) {
    case Phase::BitRead:
      return ContinueBitWrite(verdict.data);
    case Phase::Write:
      FwCompleteWrite(Record(), true, false, kOwnWriteHandles, true);
      return Finish();
    case Phase::Read:
      break;
  }
  return DeliverRead(verdict.data);
}

nx::kit::SerialClient::Verdict CUdcSerChannel::ContinueBitWrite(std::span<const BYTE> data) {
  if (data.size() < 2) return Verdict::TimeOutNow;
  const std::uint16_t value = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
  const std::optional<nx::modbus::Request> write = BuildWriteRequest(*Record(), value);
  if (!write || !SetFrame(*write)) {
    FwCompleteWrite(Record(), false, true, kOwnWriteHandles, false);
    return Finish();
  }
  m_phase = Phase::Write;
  return Verdict::Done;
}

nx::kit::SerialClient::Verdict CUdcSerChannel::DeliverRead(std::span<const BYTE> data) {
  CScanTag* const record = Record();
  const UdcSerFields& f = FieldsOf(*record);
  if (IsGroupArea(f.area)) data = data.subspan(std::min(data.size(), nx::modbus::groups::kReplyHeadBytes));
  bool good = false;
  if (record->flags.isArray) {
    good = StoreArrayData(*record, data);
  } else if (record->flags.blockRecord) {
    good = StoreBlockData(*record, data);
  } else {
    // A tag read on its own (its value would cross its block's end).
    good = DecodeValue(*record, data, 0);
  }
  if (!good) {
    FwReadFailed(record, false, false);
  } else if (record->flags.blockRecord || record->flags.isArray) {
    FwReadSucceeded(record, true);
  } else {
    FwTagUpdate(record, true, nullptr, nullptr);
  }
  return Finish();
}

nx::kit::SerialClient::Verdict CUdcSerChannel::HandleException(std::uint8_t code) {
  if (m_phase != Phase::Read) return HandleWriteException(code);
  CScanTag* const record = Record();
  if (!record->flags.blockRecord) {
    // One tag's read: a busy device is asked again after the pause while attempts last.
    if (code == kDeviceBusy) {
      if (!Master().LastAttempt()) {
        m_busyRetry = true;
        return Verdict::Resend;
      }
      m_pauseMs = kBusyPauseMs;
      FwReadSucceeded(record, false);
      return Finish();
    }
    const CString device = DeviceName(*record);
    FwLogMessage(strings::kReadException, AddressText(*record), static_cast<const WCHAR*>(device),
                 static_cast<int>(code));
    FwReadFailed(record, true, true);
    return Finish();
  }
  if (code == exception::kIllegalDataAddress || code == exception::kIllegalDataValue) {
    ReportBlockError(strings::kBadBlockAddress, code);
    FwIllegalAddress(record);
  } else if (code == kDeviceBusy) {
    m_pauseMs = kBusyPauseMs;
    FwReadFailed(record, true, true);
  } else {
    ReportBlockError(strings::kBlockException, code);
    FwReadFailed(record, true, true);
  }
  return Finish();
}

// A busy device has taken the write (it carries it out when it can). The register read of a
// bit write brought no value to write: it is asked again after the pause while attempts last.
nx::kit::SerialClient::Verdict CUdcSerChannel::HandleWriteException(std::uint8_t code) {
  CScanTag* const record = Record();
  if (code == kDeviceBusy && m_phase == Phase::BitRead && !Master().LastAttempt()) {
    m_busyRetry = true;
    return Verdict::Resend;
  }
  if (code == kDeviceBusy) m_pauseMs = kBusyPauseMs;
  if (code == kDeviceBusy && m_phase == Phase::Write) {
    FwCompleteWrite(record, true, false, kOwnWriteHandles, true);
    return Finish();
  }
  const CString device = DeviceName(*record);
  FwLogMessage(strings::kWriteException, AddressText(*record), static_cast<const WCHAR*>(device),
               static_cast<int>(code));
  FwCompleteWrite(record, false, false, kOwnWriteHandles, true);
  return Finish();
}

void CUdcSerChannel::ReportBlockError(UINT textId, std::uint8_t code) {
  const Range range = RangeOf(*Record());
  const CString device = DeviceName(*Record());
  if (textId == strings::kBadBlockAddress) {
    FwLogMessage(textId, range.first, range.last, static_cast<const WCHAR*>(device));
  } else {
    FwLogMessage(textId, range.first, range.last, static_cast<const WCHAR*>(device), static_cast<int>(code));
  }
}

nx::kit::SerialClient::Verdict CUdcSerChannel::Finish() {
  m_request.reset();
  m_busyRetry = false;
  End();
  return Verdict::Done;
}

void CUdcSerChannel::DecodeTagValue(CScanTag* record) { DecodeMember(*record); }

}  // namespace nx::udc_ser

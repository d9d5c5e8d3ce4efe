#include "drivers/ab_pccc/serlink/engine.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/ab_pccc/common/tag_values.h"
#include "drivers/ab_pccc/serlink/device_prop.h"
#include "drivers/ab_pccc/serlink/models.h"
#include "drivers/ab_pccc/serlink/tag_fields.h"
#include "drivers/kit/transport/channel_rts.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::serlink {
namespace {

// The cycle of a DF1 master: the frame goes again at the next tick after a time-out (the
// transaction numbers tell a late reply from the one awaited), `attempts` counts the sends, and
// the next request waits for the next tick.
constexpr kit::SerialMasterRules kRules{
    .attempts = kit::AttemptsMeaning::Sends,
    .quietTimeouts = 0,
    .lateReplyTimeouts = 0,
};

using Heard = Df1LinkReceiver::Heard;

}  // namespace

CDf1Channel::CDf1Channel(kit::ChannelSlot slot) : SerialChannel(std::move(slot), *this, kRules) {}

void CDf1Channel::DecodeTagValue(CScanTag* record) {
  if (const std::optional<pccc::PcccValue> value = BlockValueOf(record)) pccc::SetTagValue(*record, *value);
}

// A block member's value from its block's data (a clock member's from its pending bytes where
// they are marked).
std::optional<pccc::PcccValue> CDf1Channel::BlockValueOf(CScanTag* record) {
  const auto* place = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (place == nullptr) return std::nullopt;
  const std::span<const std::uint8_t> data(place, static_cast<std::size_t>(record->dataSize));
  if (IsRtcBlockMember(*record)) return RtcValueOf(*record, data);
  return pccc::DecodeTagValue(AddressOf(*record), record->dataType, data, m_dialect);
}

// ---- the request cycle ----

kit::SerialClient::Taken CDf1Channel::Serve(CScanTag& record) {
  LoadRequestSettings(&record);
  if (ServeFromBlock(&record) || ServeKeptString(&record)) return Taken::ServedLocally;
  return StartRequest(&record) ? Taken::Started : Taken::ServedLocally;
}

// A block member handed out alone takes its value from its block's last read.
bool CDf1Channel::ServeFromBlock(CScanTag* record) {
  if (record->flags.writeRequest || record->flags.blockRecord || ReadsOnItsOwn(*record)) return false;
  const std::optional<pccc::PcccValue> value = record->flags.lastReadGood ? BlockValueOf(record) : std::nullopt;
  if (value) {
    pccc::SetTagValue(*record, *value);
    FwTagUpdate(record, false, nullptr, nullptr);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
  }
  return true;
}

// An ST tag addressed with W is read once; afterwards it shows what was last read or written.
bool CDf1Channel::ServeKeptString(CScanTag* record) {
  if (record->flags.writeRequest || (FieldsOf(*record).keepWrittenString & kStringKept) != kStringKept) return false;
  FwTagUpdate(record, false, nullptr, nullptr);
  return true;
}

void CDf1Channel::LoadRequestSettings(CScanTag* record) {
  m_settings = ChannelSettingsOf(Channel()->GetCustomProp());
  m_device = static_cast<std::uint8_t>(record->device->GetIntId());
  const Df1DeviceSettings device = DeviceSettingsOf(record->device->GetCustomProp());
  m_check = CheckOf(device);
  m_dialect = {.plc5 = IsPlc5(FieldsOf(*record).model), .swapPlc5Floats = SwapsPlc5Floats(device)};
  m_functionFileWrites = device.functionFileWrites;
  // The KF2/KF3 module answers the line for the controllers behind it, which DST names.
  m_lineStation = ProtocolOf(m_settings) == Df1Protocol::Kf2Kf3HalfDuplex
                      ? static_cast<std::uint8_t>(m_settings.stationNumber & 0xFF)
                      : m_device;
}

bool CDf1Channel::HalfDuplex() const {
  const Df1Protocol protocol = ProtocolOf(m_settings);
  return protocol == Df1Protocol::HalfDuplex || protocol == Df1Protocol::Kf2Kf3HalfDuplex;
}

// The held request's transaction, with the channel's manual RTS timing: its attempts afresh.
void CDf1Channel::BeginTransaction() {
  nx::kit::SerialTransaction transaction;
  nx::kit::TakeChannelRts(Channel(), transaction);
  Open(transaction);
}

bool CDf1Channel::StartRequest(CScanTag* record) {
  Hold(*record);
  BeginTransaction();
  return BuildRequest(record);
}

// The request's message with a transaction number of its own (a half-duplex request rebuilt
// takes a new one), framed for the link.
bool CDf1Channel::BuildRequest(CScanTag* record) {
  m_isWrite = record->flags.writeRequest;
  m_polling = false;
  m_ackReceived = false;
  m_readBeforeWrite = false;
  const pccc::MessageHeader header = NextHeader();
  return m_isWrite ? StartWrite(record, header) : StartRead(record, header);
}

// The header of the next message, with the next transaction number; the number is taken only
// when the message goes out (SendMessage), so that a request served without traffic takes none.
pccc::MessageHeader CDf1Channel::NextHeader() const {
  return {.dst = m_device, .src = static_cast<std::uint8_t>(m_settings.stationNumber & 0xFF), .tns = m_tns.Peek()};
}

bool CDf1Channel::StartWrite(CScanTag* record, const pccc::MessageHeader& header) {
  m_readBytes.reset();
  m_functionItems = 0;
  if (IsRtcBlockMember(*record)) return StartRtcWrite(record, header);
  const std::size_t length = pccc::BuildAddressWrite(header, AddressOf(*record), record->dataType,
                                                     pccc::WrittenValue(*record), m_dialect, m_message);
  if (SendMessage(std::span<const std::uint8_t>(m_message.data(), length))) return true;
  FailWriteByFramework();
  return false;
}

bool CDf1Channel::StartRead(CScanTag* record, const pccc::MessageHeader& header) {
  const pccc::PcccAddress address = AddressOf(*record);
  const pccc::ReadSpan span = ReadsOnItsOwn(*record)
                                  ? pccc::OwnReadSpan(address)
                                  : pccc::BlockReadSpan(address, static_cast<std::size_t>(record->offset),
                                                        static_cast<std::size_t>(record->dataSize));
  if (SendRead(address, span, header)) return true;
  if (record->dataType == DATATYPE_STRING) {
    FwTagInvalidate(record, nullptr, nullptr);
  } else {
    FwReadFailed(record, true, true);
  }
  End();
  return false;
}

bool CDf1Channel::SendRead(const pccc::PcccAddress& address, const pccc::ReadSpan& span,
                           const pccc::MessageHeader& header) {
  m_functionItems = 0;
  m_readBytes = span.byteCount;
  if (address.isFunctionFile != 0) {
    // Each item's word comes back behind a byte of its own.
    std::array<pccc::FunctionFileItem, pccc::kMaxFunctionFileItems> items{};
    m_functionItems = pccc::FunctionFileItems(address, span, items);
    m_functionBytes = span.byteCount;
    m_readBytes = m_functionItems * 3;
  }
  const std::size_t length = pccc::BuildAddressRead(header, address, span, m_dialect, m_message);
  return SendMessage(std::span<const std::uint8_t>(m_message.data(), length));
}

bool CDf1Channel::SendMessage(std::span<const std::uint8_t> message) {
  if (message.empty()) return false;
  const std::size_t length = HalfDuplex() ? pccc::FrameHalfDuplex(m_lineStation, message, m_check, m_frame)
                                          : pccc::FrameFullDuplex(message, m_check, m_frame);
  if (length == 0) return false;
  m_requestTns = m_tns.Peek();
  if (!Master().SetFrame(std::span<const std::uint8_t>(m_frame.data(), length))) return false;
  m_tns.Next();
  return true;
}

void CDf1Channel::OnTimedOut(kit::SerialMaster&) {
  if (HalfDuplex() && !m_polling) {
    PollForReply();
    return;
  }
  Fail(Df1Failure::Timeout);
}

// ---- the receive path ----

void CDf1Channel::Listen() { m_receiver.Reset(m_check, false); }
void CDf1Channel::ListenAgain() { m_receiver.Reset(m_check, false); }

// A radio modem sends no link sequences: only messages count.
kit::SerialReceiver::Result CDf1Channel::Feed(std::uint8_t byte, std::size_t) {
  m_heard = m_receiver.Feed(byte);
  if (HalfDuplex()) return FeedHalfDuplex();
  switch (m_heard) {
    case Heard::Nak:
    case Heard::Enquiry:
      return RadioModem() ? Result::Pending : Result::Frame;
    case Heard::Message:
      return Result::Frame;
    default:
      return Result::Pending;
  }
}

kit::SerialClient::Verdict CDf1Channel::OnFrame(kit::SerialMaster& master, std::size_t) {
  if (HalfDuplex()) return OnHalfDuplexUnit();
  switch (m_heard) {
    case Heard::Nak:
      // The device refused the frame: the request fails at once.
      Fail(Df1Failure::Timeout);
      return Verdict::Done;
    case Heard::Enquiry:
      // The device asks for our answer to its last reply again.
      master.SendLinkBytes(pccc::kDleAck);
      return Verdict::Awaiting;
    default:
      break;
  }
  // A radio modem answers nothing back: a bad reply is waited past for the next.
  const bool acknowledge = !RadioModem();
  if (!m_receiver.CheckOk()) {
    if (master.SpendAttempt()) {
      // The device sends its reply again after a NAK.
      if (acknowledge) master.SendLinkBytes(pccc::kDleNak);
      return Verdict::Awaiting;
    }
    Fail(Df1Failure::Checksum);
    if (acknowledge) master.SendLinkBytes(pccc::kDleAck);
    return Verdict::Done;
  }
  const Verdict verdict = OnMessage();
  if (acknowledge) master.SendLinkBytes(pccc::kDleAck);
  return verdict;
}

kit::SerialClient::Verdict CDf1Channel::OnMessage() {
  const std::span<const std::uint8_t> message = m_receiver.Message();
  const bool ownStation = !message.empty() && message[0] == (m_settings.stationNumber & 0xFF);
  if (RadioModem() && !ownStation) {
    // Another station's reply on the shared channel costs an attempt.
    if (Master().SpendAttempt()) return Verdict::Foreign;
    if (m_isWrite) {
      FailWriteByFramework();
    } else {
      Fail(Df1Failure::Framing);
    }
    return Verdict::Done;
  }
  if (ProtocolOf(m_settings) == Df1Protocol::FullDuplex && m_settings.onlyAcceptOwnStation && !ownStation) {
    return Verdict::Foreign;
  }
  const pccc::ReplyVerdict verdict = pccc::CheckReply(message, m_requestTns, m_readBytes);
  switch (verdict.cause) {
    case pccc::ReplyCause::Ok: {
      std::span<const std::uint8_t> data = verdict.data;
      if (m_functionItems > 0) {
        const std::size_t unpacked = pccc::UnpackFunctionFileReply(data, m_functionItems, m_unpacked);
        if (unpacked != m_functionBytes) {
          Fail(Df1Failure::Framing);
          return Verdict::Done;
        }
        data = std::span<const std::uint8_t>(m_unpacked.data(), unpacked);
      }
      if (m_readBeforeWrite) {
        ContinueAfterRead(data);
      } else if (m_isWrite) {
        CompleteWrite();
      } else {
        CompleteRead(data);
      }
      return Verdict::Done;
    }
    case pccc::ReplyCause::TnsMismatch:
      return OnOtherTransaction();
    case pccc::ReplyCause::Status:
      Fail(Df1Failure::Status, verdict.status, verdict.extendedStatus);
      return Verdict::Done;
    case pccc::ReplyCause::Short:
    case pccc::ReplyCause::LengthMismatch:
    case pccc::ReplyCause::Command:
      Fail(Df1Failure::Framing);
      return Verdict::Done;
  }
  return Verdict::Done;
}

// An answer to an earlier request. On full duplex the awaited one may still come; a
// half-duplex slave that has taken the message is polled again for it.
kit::SerialClient::Verdict CDf1Channel::OnOtherTransaction() {
  if (!HalfDuplex()) return Verdict::Foreign;
  if (m_ackReceived) {
    StartPolls();
  } else {
    Fail(Df1Failure::SinkFull);
  }
  return Verdict::Done;
}

void CDf1Channel::CompleteRead(std::span<const std::uint8_t> data) {
  CScanTag* const record = Record();
  if (ReadsOnItsOwn(*record)) {
    const std::optional<pccc::PcccValue> value =
        pccc::DecodeOwnRead(AddressOf(*record), record->dataType, data, m_dialect);
    if (!value) {
      Fail(Df1Failure::Framing);
      return;
    }
    pccc::SetTagValue(*record, *value);
    ClearLastFailure(*record);
    if (record->dataType == DATATYPE_STRING) {
      Df1TagFields& fields = MutableFieldsOf(*record);
      if ((fields.keepWrittenString & kStringWritten) != 0) fields.keepWrittenString |= kStringRead;
      FwTagUpdate(record, true, nullptr, nullptr);
    } else {
      FwReadSucceeded(record, true);
    }
  } else if (auto* target = static_cast<std::uint8_t*>(FwGetTagData(record))) {
    std::memcpy(target, data.data(), std::min(data.size(), static_cast<std::size_t>(record->dataSize)));
    ClearLastFailure(*record);
    FwReadSucceeded(record, true);
  } else {
    FwReadFailed(record, false, false);
  }
  End();
}

// The written value shows at once: in the block's data for a block member (a member served
// from that data before the block's next read shows it), as the value of an ST tag kept as
// written.
void CDf1Channel::CompleteWrite() {
  CScanTag* const record = Record();
  if (IsRtcBlockMember(*record)) {
    CompleteRtcWrite();
  } else if (!ReadsOnItsOwn(*record)) {
    if (auto* place = static_cast<std::uint8_t*>(FwGetTagData(record))) {
      pccc::StoreTagValue(AddressOf(*record), record->dataType, pccc::WrittenValue(*record),
                          std::span<std::uint8_t>(place, static_cast<std::size_t>(record->dataSize)), m_dialect);
    }
  } else if (record->dataType == DATATYPE_STRING && (FieldsOf(*record).keepWrittenString & kStringWritten) != 0) {
    pccc::PcccValue written = pccc::WrittenValue(*record);
    if (written.text.size() > pccc::kMaxStLength) written.text.resize(pccc::kMaxStLength);
    pccc::SetTagValue(*record, written);
  }
  FwCompleteWrite(record, true, false, kOwnWriteHandles, true);
  End();
}

void CDf1Channel::Fail(Df1Failure failure, std::uint8_t status, std::uint8_t extendedStatus) {
  CScanTag* const record = Record();
  const FailureDetail detail{failure, status, extendedStatus};
  const bool timeout = failure == Df1Failure::Timeout;
  if (m_isWrite) {
    LogWriteFailure(*record, detail);
    FwCompleteWrite(record, false, false, kOwnWriteHandles, timeout);
  } else {
    LogReadFailureOnce(*record, detail);
    if (record->dataType == DATATYPE_STRING) {
      FwTagInvalidate(record, nullptr, nullptr);
    } else {
      FwReadFailed(record, timeout, timeout);
    }
  }
  End();
}

// The framework reports a write it was told failed with its own message.
void CDf1Channel::FailWriteByFramework() {
  FwCompleteWrite(Record(), false, true, kOwnWriteHandles, false);
  End();
}

}  // namespace nx::serlink

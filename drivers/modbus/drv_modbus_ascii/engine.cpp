/*
 * Carries out one request at a time for a channel. Serve answers a tag without traffic where it
 * can; otherwise it builds a request, turns it into ASCII text and gives it to the serial master.
 * The master calls back as the exchange goes on: Listen and Feed gather the reply, OnFrame has it
 * processed, and OnTimedOut fails the request. m_request, m_unit, m_isWrite and m_rmwRead carry
 * the state between these calls, until EndTransaction closes the request. Some writes take two
 * rounds, a register read and then the write built from its data.
 */
#include "drivers/modbus/drv_modbus_ascii/engine.h"

#include <algorithm>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/transport/channel_rts.h"
#include "drivers/modbus/drv_modbus_ascii/decode.h"
#include "drivers/modbus/drv_modbus_ascii/settings.h"
#include "drivers/modbus/drv_modbus_ascii/strings.h"
#include "drivers/modbus/drv_modbus_ascii/tag_layout.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/protocols/modbus/words.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/ansi.h"

namespace nx::modbus_ascii {
namespace {

namespace exception = nx::modbus::exception;

// The cycle of an ASCII master: a stalled tick counts as 10 ms, the frame goes on the tick that
// runs the RTS raise time down, the port's wait only under manual RTS, each character of the
// reply restarts the time-out, and the next request waits for the next tick.
constexpr nx::kit::SerialMasterRules kRules{
    .sendAfterRaiseTime = false,
    .sendWaitsAlways = false,
    .timeoutFromLastByte = true,
    .drainPendingBytes = false,
    .nextRequestAtOnce = false,
};

// The displayed number of the first address of an area in messages.
int AreaOffset(std::uint8_t code) {
  switch (code) {
    case area::kInputCoils:
      return 100000;
    case area::kInputRegisters:
      return 300000;
    case area::kHoldingRegisters:
      return 400000;
    default:
      return 0;
  }
}

// Reads a 16-bit field, high byte first: 0x01 0x2C gives 300. A PDU too short for the field gives
// 0 instead of a read past its end.
std::uint16_t FieldAt(std::span<const std::uint8_t> pdu, std::size_t at) {
  return pdu.size() >= at + 2 ? static_cast<std::uint16_t>(pdu[at] << 8 | pdu[at + 1]) : 0;
}

}  // namespace

CModbusAsciiChannel::CModbusAsciiChannel(nx::kit::ChannelSlot slot)
    : ImportSerialChannel(std::move(slot), *this, kRules) {}

nx::kit::ImportRequest CModbusAsciiChannel::ImportOf(CDevice& device) const {
  const AsciiDeviceSettings settings = SettingsOf(&device);
  return {settings.importFile, (settings.flags & AsciiDeviceSettings::kDisplayDescriptions) != 0, {}};
}

// A member without block data keeps the value it has, as DecodeFromBlock then returns before
// touching it.
void CModbusAsciiChannel::DecodeTagValue(CScanTag* record) { DecodeFromBlock(*record); }

// ---- the request cycle ----

nx::kit::SerialClient::Taken CModbusAsciiChannel::Serve(CScanTag& record) {
  // Comes before anything is held or opened, so a tag served locally leaves no transaction to
  // close.
  if (ServeWithoutTraffic(&record)) return Taken::ServedLocally;
  // The start functions can fail at once, and their failure paths work on Record(), so the tag is
  // held first.
  Hold(record);
  LoadTransactionSettings(&record);
  if (record.flags.writeRequest) {
    StartWrite(&record);
  } else {
    StartRead(&record);
  }
  // A start that could not build its frame has already failed the tag and ended the transaction.
  // The master's state therefore tells whether a request is really under way.
  return Master().Busy() ? Taken::Started : Taken::Nothing;
}

// Reads of write-only tags keep the value last written; a block member handed out alone takes
// its value from its block's last read. Neither goes to the device.
bool CModbusAsciiChannel::ServeWithoutTraffic(CScanTag* record) {
  if (record->flags.writeRequest) return false;
  const AsciiTagFields& f = FieldsOf(*record);
  if ((f.options & option::kWriteOnly) != 0) {
    if (record->flags.blockRecord) {
      FwReadSucceeded(record, false);
    } else {
      FwTagUpdate(record, false, nullptr, nullptr);
    }
    return true;
  }
  // Block records, arrays and strings outside a block are read with a request of their own; what
  // is left are members of a block.
  const bool ownRequest = record->flags.blockRecord || record->flags.isArray ||
                          (record->dataType == DATATYPE_STRING && (f.options & option::kStringInBlock) == 0);
  if (ownRequest) return false;
  // After a failed block read the bytes are old, so the member is invalidated rather than updated
  // from them.
  if (record->flags.lastReadGood && DecodeFromBlock(*record)) {
    FwTagUpdate(record, false, nullptr, nullptr);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
  }
  return true;
}

void CModbusAsciiChannel::LoadTransactionSettings(CScanTag* record) {
  CDevice* device = record->device;
  // Kept for the whole exchange: it goes into each frame, and ProcessReply compares the reply's
  // station with it.
  m_unit = static_cast<BYTE>(device->GetIntId());
  nx::kit::SerialTransaction transaction;
  nx::kit::TakeChannelRts(Channel(), transaction);
  Open(transaction);
}

void CModbusAsciiChannel::StartWrite(CScanTag* record) {
  m_isWrite = true;
  // m_isWrite stays true during the read that comes first, so that a failure in that round is
  // reported as a failed write.
  m_rmwRead = NeedsReadModifyWrite(*record);
  if (!SetFrame(m_rmwRead ? BuildRegisterRead(*record) : BuildWriteRequest(*record))) FailWrite(true, false);
}

void CModbusAsciiChannel::StartRead(CScanTag* record) {
  m_isWrite = false;
  m_rmwRead = false;
  const std::optional<ReadRequest> read = BuildReadRequest(*record);
  // ProcessReadReply needs both numbers to put the coils of the reply in their places in the
  // block.
  m_firstBit = read ? read->firstBit : 0;
  m_bitCount = read ? read->bitCount : 0;
  if (!SetFrame(read ? std::optional<nx::modbus::Request>(read->request) : std::nullopt)) FailRead(false);
}

bool CModbusAsciiChannel::SetFrame(const std::optional<nx::modbus::Request>& request) {
  // Kept after sending, since the reply check and the range messages both work from the request.
  m_request = request;
  if (!request) return false;
  // Writes are judged by their function code alone.
  m_request->expect.compareEcho = false;
  // The binary frame is the unit, the PDU and a check byte; the text form has two hex digits for
  // each byte, a colon in front and CR LF behind. A read request with a PDU of 5 bytes makes 7
  // binary bytes and 17 characters.
  std::array<BYTE, nx::modbus::kAsciiMaxBinaryLength> binary{};
  const std::size_t length = nx::modbus::kAsciiFraming.wrap({.unit = m_unit}, request->Pdu(), binary);
  m_frameLength = nx::modbus::ToAsciiText(std::span<const BYTE>(binary.data(), length), m_frame);
  // An empty text or a refusal by the master counts as a failed start, which the callers turn into
  // a failed read or write.
  return m_frameLength > 0 && Master().SetFrame(std::span<const BYTE>(m_frame.data(), m_frameLength));
}

void CModbusAsciiChannel::OnTimedOut(nx::kit::SerialMaster&) {
  // Silence is the one failure passed on with updateDevice set; garbled replies and exceptions
  // come from a device that did answer.
  if (m_isWrite) {
    FailWrite(true, true);
  } else {
    FailRead(true);
  }
}

// Frames to unit 0 wait for a reply like any other; nothing is sent without one.
void CModbusAsciiChannel::OnSentWithoutReply(nx::kit::SerialMaster&) { EndTransaction(); }

void CModbusAsciiChannel::EndTransaction() {
  // Clears the request, so messages that quote its addresses, such as those of ReportRange, have
  // to be logged before this.
  m_rmwRead = false;
  m_request.reset();
  End();
}

void CModbusAsciiChannel::FailWrite(bool logFailure, bool updateDevice) {
  FwCompleteWrite(Record(), false, logFailure, kOwnWriteHandles, updateDevice);
  EndTransaction();
}

void CModbusAsciiChannel::FailRead(bool updateDevice) {
  FwReadFailed(Record(), updateDevice, updateDevice);
  EndTransaction();
}

// ---- replies ----

void CModbusAsciiChannel::Listen() {
  // In the first round of a read-modify-write the reply has the form of a read, although the
  // request as a whole is a write.
  m_listenWrite = m_isWrite && !m_rmwRead;
  m_listenFunction = m_request->Function();
  m_receiver.Expect(m_listenWrite, m_listenFunction);
}

// Repeats what Listen saved, so the receiver starts afresh for the same request.
void CModbusAsciiChannel::ListenAgain() { m_receiver.Expect(m_listenWrite, m_listenFunction); }

nx::kit::SerialReceiver::Result CModbusAsciiChannel::Feed(std::uint8_t byte, std::size_t) {
  // A byte the receiver ignores gives Pending, not Progress, so that noise on the line does not
  // count as part of the reply.
  switch (m_receiver.Feed(byte)) {
    case nx::modbus::AsciiReplyReceiver::Result::Ignored:
      return Result::Pending;
    case nx::modbus::AsciiReplyReceiver::Result::Accepted:
      return Result::Progress;
    case nx::modbus::AsciiReplyReceiver::Result::Reply:
      return Result::Frame;
  }
  return Result::Pending;
}

nx::kit::SerialClient::Verdict CModbusAsciiChannel::OnFrame(nx::kit::SerialMaster&, std::size_t) {
  return ProcessReply();
}

nx::kit::SerialClient::Verdict CModbusAsciiChannel::ProcessReply() {
  std::array<BYTE, nx::modbus::kAsciiMaxBinaryLength> binary{};
  std::size_t length = 0;
  if (m_receiver.Decode(binary, length) != nx::modbus::Cause::Ok) {
    // A garbled reply fails the request at once, without a message.
    if (m_isWrite) {
      FailWrite(false, false);
    } else {
      FailRead(false);
    }
    return Verdict::Done;
  }
  // Another station's reply (one that answers an earlier request late): the wait goes on.
  if (binary[0] != m_unit) return Verdict::Foreign;
  // Leaves out the unit byte in front and the check byte at the end: 7 decoded bytes hold a PDU of
  // 5.
  const std::span<const std::uint8_t> pdu(binary.data() + 1, length - 2);
  const nx::modbus::Verdict verdict = nx::modbus::CheckPdu(*m_request, pdu);
  switch (verdict.cause) {
    case nx::modbus::Cause::Ok:
      break;
    case nx::modbus::Cause::Exception:
      HandleException(verdict.exceptionCode);
      return Verdict::Done;
    case nx::modbus::Cause::WrongFunction:
      // Not the reply to this request: the request times out on the next tick.
      return Verdict::TimeOutNow;
    case nx::modbus::Cause::BadCount:
      // The second byte of a read reply is its byte count; a PDU too short to have one is shown as
      // 0.
      FwLogMessage(strings::kBlockLengthMismatch, pdu.size() > 1 ? static_cast<int>(pdu[1]) : 0,
                   static_cast<int>(m_request->expect.byteCount));
      if (m_isWrite) {
        FailWrite(false, false);
      } else {
        FailRead(false);
      }
      return Verdict::Done;
    default:
      if (m_isWrite) {
        FailWrite(false, false);
      } else {
        FailRead(false);
      }
      return Verdict::Done;
  }
  if (m_rmwRead) {
    // Cleared before the second frame is set, so that the next Listen expects the reply to a
    // write. The transaction stays open and the same tag goes on to its write.
    m_rmwRead = false;
    if (!SetFrame(BuildWriteRequest(*Record(), verdict.data))) FailWrite(true, false);
    return Verdict::Done;
  }
  if (m_isWrite) {
    ProcessWriteReply();
  } else {
    ProcessReadReply(verdict.data);
  }
  return Verdict::Done;
}

void CModbusAsciiChannel::ProcessWriteReply() {
  // The tag takes the written value before the write is reported complete, and the transaction
  // ends last because both steps use Record().
  StoreWrittenValue();
  FwCompleteWrite(Record(), true, false, kOwnWriteHandles, true);
  EndTransaction();
}

// The written value becomes the tag's value (and its bytes in its block, so that the block's
// next delivery, also for write-only tags that are never read, shows it).
void CModbusAsciiChannel::StoreWrittenValue() {
  CScanTag* const record = Record();
  const AsciiTagFields& f = FieldsOf(*record);
  // Arrays have no place in a block, so they skip the byte update and take the written value as a
  // copy.
  auto* bytes = record->flags.isArray ? nullptr : static_cast<BYTE*>(FwGetTagData(record));
  if (bytes != nullptr && record->flags.blockable) {
    const nx::modbus::WordOrder order = OrderOf(f);
    if (area::IsCoil(f.area) && (f.options & option::kCoilGroup) != 0) {
      const WORD value = record->writeValue.GetWord();
      for (unsigned i = 0; i < f.groupBits; ++i) {
        // A group may run across a byte boundary: with a shift of 6, its coil 3 is at 9, which is
        // bit 1 of the second byte.
        const unsigned at = f.groupShift + i;
        const auto bit = static_cast<BYTE>(1u << (at % 8));
        bytes[at / 8] = nx::kit::WithBit(bytes[at / 8], bit, ((value >> i) & 1) != 0);
      }
    } else if (area::IsCoil(f.area)) {
      const auto bit = static_cast<BYTE>(1u << (record->offset % 8));
      bytes[0] = nx::kit::WithBit(bytes[0], bit, record->writeValue.GetBool() != FALSE);
    } else if (record->dataType == DATATYPE_BOOLEAN) {
      // Goes through the register's value in its wire order, so that the mask meets the right bit
      // and the other 15 bits stay as last read.
      std::array<BYTE, 2> wire = {bytes[0], bytes[1]};
      std::uint16_t value = nx::modbus::GetU16(wire, order);
      value = nx::kit::WithBit(value, f.mask, record->writeValue.GetBool() != FALSE);
      nx::modbus::PutU16(value, order, wire);
      std::copy(wire.begin(), wire.end(), bytes);
    } else if (record->dataType == DATATYPE_STRING) {
      CString text;
      CVariantValue::ValueToText(record->writeValue, text);
      const std::vector<BYTE> wire = nx::protocols::TextToRegisters(
          nx::text::Utf16ToAnsi(std::u16string_view(text, static_cast<std::size_t>(text.GetLength()))), f.stringLength,
          f.lowFirstString != 0);
      std::copy(wire.begin(), wire.end(), bytes);
    } else {
      const std::vector<BYTE> wire = WrittenRegisterBytes(*record);
      // Limited to the tag's own size, so that neighbours in the block are not overwritten.
      std::copy_n(wire.begin(), std::min<std::size_t>(wire.size(), static_cast<std::size_t>(record->dataSize)), bytes);
    }
  }
  // For a block member the value is decoded back from the bytes just stored, so it looks the same
  // as after a read. The written value itself is used for write-only tags, for arrays, and where
  // there are no bytes or they do not decode.
  if ((f.options & option::kWriteOnly) != 0 || bytes == nullptr || !DecodeFromBlock(*record)) {
    record->value.Copy(record->writeValue);
  }
  FwTagUpdate(record, true, nullptr, nullptr);
}

void CModbusAsciiChannel::ProcessReadReply(std::span<const std::uint8_t> data) {
  CScanTag* const record = Record();
  if (record->flags.isArray) {
    if (DecodeArrayData(*record, data)) {
      FwReadSucceeded(record, true);
    } else {
      FwReadFailed(record, false, false);
    }
  } else if (!record->flags.blockRecord) {
    // Neither an array nor a block record, so this is a string read with its own request; the
    // other block members were answered in ServeWithoutTraffic.
    DecodeString(*record, data);
    FwTagUpdate(record, true, nullptr, nullptr);
  } else if (auto* target = static_cast<BYTE*>(FwGetTagData(record))) {
    if (record->flags.bitAddressed) {
      // The reply packs its first coil into bit 0, while the block keeps coils at their own bit
      // positions. With m_firstBit 19 the first coil goes to bit 3 of byte 0 and the sixth to bit
      // 0 of byte 1. Bits outside the request keep their value, and a short reply ends the loop
      // early.
      for (std::uint32_t i = 0; i < m_bitCount && i / 8 < data.size(); ++i) {
        const std::uint32_t at = m_firstBit % 8 + i;
        const auto bit = static_cast<BYTE>(1u << (at % 8));
        target[at / 8] = static_cast<BYTE>((data[i / 8] >> (i % 8)) & 1 ? target[at / 8] | bit : target[at / 8] & ~bit);
      }
    } else {
      // Bounded by both the reply and the block, so neither is read or written past its end.
      std::copy_n(data.begin(), std::min<std::size_t>(data.size(), static_cast<std::size_t>(record->dataSize)), target);
    }
    FwReadSucceeded(record, true);
  } else {
    FwReadFailed(record, false, false);
  }
  EndTransaction();
}

CString CModbusAsciiChannel::DeviceName() const {
  CString name;
  Record()->GetDeviceName(name);
  return name;
}

// The request's first and last address as the messages show them.
void CModbusAsciiChannel::ReportRange(UINT textId, int code) {
  const AsciiTagFields& f = FieldsOf(*Record());
  const std::span<const std::uint8_t> pdu = m_request->Pdu();
  // Turns wire addresses back into the numbers users enter. With zeroBased set, a read of 10
  // holding registers from wire address 99 is shown as 400100 to 400109.
  const int shift = AreaOffset(f.area) + (f.zeroBased != 0 ? 1 : 0);
  const int first = FieldAt(pdu, 1) + shift;
  // A count of 0 is taken as 1, so that the last address is never below the first.
  const int last = first + std::max(1, static_cast<int>(FieldAt(pdu, 3))) - 1;
  const CString device = DeviceName();
  FwLogMessage(textId, first, last, static_cast<const WCHAR*>(device), code);
}

void CModbusAsciiChannel::HandleException(std::uint8_t code) {
  CScanTag* const record = Record();
  const CString device = DeviceName();
  if (m_isWrite) {
    FwLogMessage(strings::kWriteException, record->tag->GetAddress(), static_cast<const WCHAR*>(device),
                 static_cast<int>(code));
    // The message above already names the exception code, so the failure is not logged a second
    // time.
    FailWrite(false, false);
    return;
  }
  // These two codes mean that the device refuses the range or the count asked for. The tag is then
  // reported as having an illegal address, while other codes only fail this read.
  const bool addressError = code == exception::kIllegalDataAddress || code == exception::kIllegalDataValue;
  if (record->flags.isArray) {
    if (addressError) {
      ReportRange(strings::kBadArray, 0);
      FwIllegalAddress(record);
    } else {
      FwLogMessage(strings::kReadException, record->tag->GetAddress(), static_cast<const WCHAR*>(device),
                   static_cast<int>(code));
      FwReadFailed(record, false, false);
    }
  } else if (addressError) {
    // A string read on its own also comes here and is reported by its register range like a block.
    ReportRange(strings::kBadBlockAddress, 0);
    FwIllegalAddress(record);
  } else {
    ReportRange(strings::kBlockException, code);
    FwReadFailed(record, false, false);
  }
  EndTransaction();
}

}  // namespace nx::modbus_ascii

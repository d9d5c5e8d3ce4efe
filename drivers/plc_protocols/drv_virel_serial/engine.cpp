#include "drivers/plc_protocols/drv_virel_serial/engine.h"

#include <algorithm>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_read_data.h"
#include "drivers/kit/transport/channel_rts.h"
#include "drivers/plc_protocols/common/virel/address_hooks.h"
#include "drivers/plc_protocols/common/virel/requests.h"
#include "drivers/plc_protocols/common/virel/tag_fields.h"
#include "drivers/plc_protocols/drv_virel_serial/strings.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::virel_serial {
namespace {

namespace exception = modbus::exception;
using virel::SerialProtocol;

virel::SerialProtocol ProtocolOf(CChannel* channel) {
  auto* prop = channel != nullptr ? dynamic_cast<virel::CVirelChannelProp*>(channel->GetCustomProp()) : nullptr;
  return prop != nullptr ? prop->Get().protocol : SerialProtocol::Ascii;
}

// Both framings send after the RTS raise time and take the next request at once after a reply;
// RTU frames always wait for the port, ASCII ones only under manual RTS, and each ASCII
// character restarts the time-out.
kit::SerialMasterRules RulesFor(SerialProtocol protocol) {
  const bool rtu = protocol == SerialProtocol::Rtu;
  return {.sendAfterRaiseTime = true,
          .sendWaitsAlways = rtu,
          .timeoutFromLastByte = !rtu,
          .drainPendingBytes = false,
          .nextRequestAtOnce = true};
}

bool IsRegisterBit(const CScanTag& record) {
  const virel::VirelTagFields& fields = virel::FieldsOf(record);
  return !record.flags.isArray && record.dataType == DATATYPE_BOOLEAN &&
         fields.modbus.area == modbus::TcpArea::HoldingRegisters;
}

CString DeviceName(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

}  // namespace

CVirelSerialChannel::CVirelSerialChannel(kit::ChannelSlot slot)
    : ImportSerialChannel(slot, *this, RulesFor(ProtocolOf(slot.channel))), m_protocol(ProtocolOf(slot.channel)) {}

void CVirelSerialChannel::DecodeTagValue(CScanTag* record) {
  if (const std::optional<modbus::BlockMemberData> member = modbus::BlockMemberDataOf(*record)) {
    virel::DecodeVirelValue(*record, member->data, member->coilBit);
  }
}

// The device's import file, with its descriptions.
kit::ImportRequest CVirelSerialChannel::ImportOf(CDevice& device) const {
  return {virel::DeviceSettingsOf(&device).importFile, true, {}};
}

// ---- the request cycle ----

kit::SerialClient::Taken CVirelSerialChannel::Serve(CScanTag& record) {
  if (ServeWithoutTraffic(record)) return Taken::ServedLocally;
  Hold(record);
  m_unit = static_cast<BYTE>(record.device->GetIntId());
  kit::SerialTransaction transaction;
  kit::TakeChannelRts(Channel(), transaction);
  Open(transaction);
  m_isWrite = record.flags.writeRequest;
  m_readPhase = false;
  if (m_isWrite) {
    StartWrite(record);
  } else if (!SetFrame(virel::BuildVirelRead(record))) {
    FwReadFailed(&record, false, false);
    EndTransaction();
  }
  return Master().Busy() ? Taken::Started : Taken::Nothing;
}

// Reads of write-only tags keep the value last written; a block member asked for alone takes
// its value from its block's last read. Neither goes to the device.
bool CVirelSerialChannel::ServeWithoutTraffic(CScanTag& record) {
  if (record.flags.writeRequest) return false;
  if (virel::FieldsOf(record).writeOnly) {
    if (record.flags.blockRecord) {
      FwReadSucceeded(&record, false);
    } else {
      FwTagUpdate(&record, false, nullptr, nullptr);
    }
    return true;
  }
  if (kit::ReadsFromDevice(record)) return false;
  ServeFromBlock(record);
  return true;
}

// A bit of a register is written with the whole register: as its block holds it while the
// block's data is good, otherwise as a read of the register first returns it.
void CVirelSerialChannel::StartWrite(CScanTag& record) {
  std::optional<modbus::Request> request;
  if (IsRegisterBit(record)) {
    const auto word = kit::ValidBlockWord(record, FwGetTagData(&record), 2);
    if (word) {
      request = virel::BuildVirelWrite(record, static_cast<std::uint16_t>((*word)[0] << 8 | (*word)[1]));
    } else {
      m_readPhase = true;
      request = modbus::ReadRegisters(modbus::fc::kReadHoldingRegisters, virel::FieldsOf(record).modbus.address, 1);
    }
  } else {
    request = virel::BuildVirelWrite(record, 0);
  }
  if (!SetFrame(request)) {
    FwCompleteWrite(&record, false, true, kOwnWriteHandles, false);
    EndTransaction();
  }
}

bool CVirelSerialChannel::SetFrame(const std::optional<modbus::Request>& request) {
  m_request = request;
  if (!request) return false;
  // A write reply is judged by its function code alone.
  m_request->expect.compareEcho = false;
  std::array<BYTE, modbus::kAsciiMaxBinaryLength> binary{};
  std::size_t length = 0;
  if (m_protocol == SerialProtocol::Rtu) {
    length = modbus::kRtuFraming.wrap({.unit = m_unit}, request->Pdu(), m_frame);
  } else {
    const std::size_t binaryLength = modbus::kAsciiFraming.wrap({.unit = m_unit}, request->Pdu(), binary);
    length = modbus::ToAsciiText(std::span<const BYTE>(binary.data(), binaryLength), m_frame);
  }
  return length > 0 && Master().SetFrame(std::span<const BYTE>(m_frame.data(), length));
}

void CVirelSerialChannel::OnTimedOut(kit::SerialMaster& master) {
  m_readPhase = false;
  m_request.reset();
  SerialChannel::OnTimedOut(master);
}

void CVirelSerialChannel::EndTransaction() {
  m_readPhase = false;
  m_request.reset();
  End();
}

// ---- replies ----

void CVirelSerialChannel::Listen() {
  m_listenWrite = m_isWrite && !m_readPhase;
  m_listenFunction = m_request->Function();
  if (m_protocol == SerialProtocol::Rtu) {
    m_rtu.Expect(modbus::PduSizer::ForTransaction(*m_request), {});
  } else {
    m_ascii.Expect(m_listenWrite, m_listenFunction);
  }
}

void CVirelSerialChannel::ListenAgain() {
  if (m_protocol == SerialProtocol::Rtu) {
    m_rtu.Restart();
  } else {
    m_ascii.Expect(m_listenWrite, m_listenFunction);
  }
}

kit::SerialReceiver::Result CVirelSerialChannel::Feed(std::uint8_t byte, std::size_t pending) {
  if (m_protocol == SerialProtocol::Rtu) {
    return m_rtu.Feed(byte, pending) == modbus::RtuReplyAssembler::Result::Reply ? Result::Frame : Result::Pending;
  }
  switch (m_ascii.Feed(byte)) {
    case modbus::AsciiReplyReceiver::Result::Ignored:
      return Result::Pending;
    case modbus::AsciiReplyReceiver::Result::Accepted:
      return Result::Progress;
    case modbus::AsciiReplyReceiver::Result::Reply:
      return Result::Frame;
  }
  return Result::Pending;
}

kit::SerialClient::Verdict CVirelSerialChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (m_request == std::nullopt) return Verdict::Foreign;
  bool failNow = false;
  const std::optional<std::span<const std::uint8_t>> pdu = ReplyPdu(failNow);
  if (failNow) {
    FailNow();
    return Verdict::Done;
  }
  if (!pdu) return Verdict::TimeOutNow;
  // Another station's answer (an earlier request's, late) is not this request's: the wait goes
  // on, so that its data never stands for this station's.
  if (m_answeringUnit != m_unit) return Verdict::Foreign;
  return Judge(*pdu);
}

// The reply's PDU and its station. RTU: nothing for a bad CRC (retried). ASCII: a garbled text
// or a bad LRC fails the request at once.
std::optional<std::span<const std::uint8_t>> CVirelSerialChannel::ReplyPdu(bool& failNow) {
  if (m_protocol == SerialProtocol::Rtu) {
    const std::span<const BYTE> frame = m_rtu.Frame();
    if (frame.size() < 2 || modbus::Crc16(frame) != m_rtu.ReceivedCrc()) return std::nullopt;
    m_answeringUnit = frame[0];
    return frame.subspan(1);
  }
  std::size_t length = 0;
  if (m_ascii.Decode(m_binary, length) != modbus::Cause::Ok || length < 3) {
    failNow = true;
    return std::nullopt;
  }
  m_answeringUnit = m_binary[0];
  return std::span<const std::uint8_t>(m_binary.data() + 1, length - 2);
}

kit::SerialClient::Verdict CVirelSerialChannel::Judge(std::span<const std::uint8_t> pdu) {
  const modbus::Verdict verdict = modbus::CheckPdu(*m_request, pdu);
  switch (verdict.cause) {
    case modbus::Cause::Ok:
      break;
    case modbus::Cause::Exception:
      HandleException(verdict.exceptionCode);
      return Verdict::Done;
    case modbus::Cause::BadCount:
      FwLogMessage(strings::kBlockLengthMismatch, pdu.size() > 1 ? static_cast<int>(pdu[1]) : 0,
                   static_cast<int>(m_request->expect.byteCount));
      return Verdict::TimeOutNow;
    default:
      return Verdict::TimeOutNow;  // another function, a short reply: an attempt is used
  }
  if (m_readPhase) {
    // The register's value: the write goes out on the next tick, within the same request.
    if (verdict.data.size() < 2) return Verdict::TimeOutNow;
    m_readPhase = false;
    const auto current = static_cast<std::uint16_t>(verdict.data[0] << 8 | verdict.data[1]);
    if (!SetFrame(virel::BuildVirelWrite(*Record(), current))) {
      FwCompleteWrite(Record(), false, true, kOwnWriteHandles, false);
      EndTransaction();
    }
    return Verdict::Done;
  }
  if (m_isWrite) {
    CompleteWrite();
  } else {
    CompleteRead(verdict.data);
  }
  return Verdict::Done;
}

// A garbled ASCII reply: a write fails with its message, a read without touching the device's
// error state.
void CVirelSerialChannel::FailNow() {
  if (m_isWrite) {
    FwCompleteWrite(Record(), false, true, kOwnWriteHandles, false);
  } else {
    FwReadFailed(Record(), false, false);
  }
  EndTransaction();
}

void CVirelSerialChannel::CompleteWrite() {
  CScanTag* const record = Record();
  // A bit written through its register: the block's copy of the register follows, so that the
  // next bit write before the block's next read starts from it.
  if (IsRegisterBit(*record)) {
    auto* data = static_cast<BYTE*>(FwGetTagData(record));
    const std::uint16_t written = virel::FieldsOf(*record).modbus.registerValue;
    if (data != nullptr && kit::ValidBlockWord(*record, data, 2)) {
      data[0] = static_cast<BYTE>(written >> 8);
      data[1] = static_cast<BYTE>(written & 0xFF);
    }
  }
  virel::ShowWrittenValue(*record);
  FwCompleteWrite(record, true, false, kOwnWriteHandles, true);
  EndTransaction();
}

void CVirelSerialChannel::CompleteRead(std::span<const std::uint8_t> data) {
  CScanTag* const record = Record();
  if (record->flags.blockRecord || record->flags.isArray) {
    if (modbus::StoreArrayOrBlock(*record, data, static_cast<BYTE*>(FwGetTagData(record)))) {
      FwReadSucceeded(record, true);
    } else {
      FwReadFailed(record, false, false);
    }
  } else if (virel::DecodeVirelValue(*record, data, 0)) {
    FwTagUpdate(record, true, nullptr, nullptr);
  } else {
    FwReadFailed(record, false, false);
  }
  EndTransaction();
}

// The request's first and last address, each plus 1, and the device.
void CVirelSerialChannel::LogRange(UINT textId, int code) {
  const modbus::ModbusTcpFields& fields = virel::FieldsOf(*Record()).modbus;
  const int first = fields.start + 1;
  const int last = fields.start + std::max<int>(1, fields.count);
  const CString device = DeviceName(*Record());
  FwLogMessage(textId, first, last, static_cast<const WCHAR*>(device), code);
}

void CVirelSerialChannel::HandleException(std::uint8_t code) {
  CScanTag* const record = Record();
  const CString device = DeviceName(*record);
  const WCHAR* address = record->tag != nullptr ? record->tag->GetAddress() : u"";
  if (m_isWrite) {
    FwLogMessage(strings::kWriteException, address, static_cast<const WCHAR*>(device), static_cast<int>(code));
    FwCompleteWrite(record, false, false, kOwnWriteHandles, false);
  } else if (code == exception::kIllegalDataAddress || code == exception::kIllegalDataValue) {
    LogRange(record->flags.isArray ? strings::kBadArray : strings::kBadBlockAddress, 0);
    FwIllegalAddress(record);
  } else if (record->flags.blockRecord || record->dataType == DATATYPE_STRING) {
    LogRange(strings::kBlockException, code);
    FwReadFailed(record, false, false);
  } else {
    FwLogMessage(strings::kReadException, address, static_cast<const WCHAR*>(device), static_cast<int>(code));
    FwReadFailed(record, false, false);
  }
  EndTransaction();
}

}  // namespace nx::virel_serial

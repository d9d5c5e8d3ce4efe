#include "drivers/mitsubishi/mel_ser/engine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/contract/device.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/number_value.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/mitsubishi/common/melsec_serial_devices.h"
#include "drivers/mitsubishi/mel_ser/device_prop.h"
#include "drivers/mitsubishi/mel_ser/strings.h"
#include "drivers/mitsubishi/mel_ser/tag_fields.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/protocols/melsec/melsec_words.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::mitsubishi {
namespace {

namespace melsec = protocols::melsec;

constexpr kit::SerialMasterRules kRules{};
constexpr std::size_t kWordBytes = 2;
constexpr std::size_t kMaxText = 128;
constexpr std::uint32_t kBitsPerByte = 8;
constexpr std::uint8_t kNakRetry = 0x02;
constexpr std::uint8_t kNakIllegalAddress = 0x06;
constexpr std::uint16_t kEndIllegalAddress = 0x4031;
constexpr std::uint16_t kEndPcNumber = 0x4B00;
constexpr std::uint16_t kEndNetworkNumber = 0x7164;
constexpr std::uint16_t kEndBusy = 0x7F24;

bool FirstWordLowOf(CDevice* device) {
  return device == nullptr || SerialSettingsOf(device->GetCustomProp()).firstWordLow;
}

std::uint32_t ValueOf(std::span<const std::uint8_t> bytes, bool firstWordLow) {
  const auto word = [&](std::size_t i) { return static_cast<std::uint32_t>(bytes[i] | bytes[i + 1] << 8); };
  if (bytes.size() < 2 * kWordBytes) return word(0);
  return firstWordLow ? word(0) | word(2) << 16 : word(0) << 16 | word(2);
}

void PutValue(std::uint32_t value, bool firstWordLow, std::span<std::uint8_t> bytes) {
  const auto put = [&](std::size_t i, std::uint32_t w) {
    bytes[i] = static_cast<std::uint8_t>(w & 0xFF);
    bytes[i + 1] = static_cast<std::uint8_t>(w >> 8 & 0xFF);
  };
  if (bytes.size() < 2 * kWordBytes) {
    put(0, value);
    return;
  }
  put(0, firstWordLow ? value & 0xFFFF : value >> 16);
  put(2, firstWordLow ? value >> 16 : value & 0xFFFF);
}

bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data, bool firstWordLow) {
  const auto mask = SerialMaskOf(record);
  const kit::WordOrder order = nx::melsec::MelsecWordOrder(firstWordLow);
  if (record.dataType == DATATYPE_BOOLEAN) {
    return kit::DecodeRegisterBit(data, static_cast<std::uint16_t>(mask.value_or(1)), order, record.value);
  }
  if (mask) {
    const std::size_t bytes = IsWideType(record.dataType) ? 2 * kWordBytes : kWordBytes;
    if (data.size() < bytes) return false;
    const bool on = (ValueOf(data.first(bytes), firstWordLow) & *mask) != 0;
    return kit::SetNumberValue(record.dataType, on ? 1 : 0, record.value);
  }
  return kit::DecodeRegisterValue(record.dataType, data, order, record.value);
}

bool IsStringTag(const CScanTag& record) { return SerialFieldsOf(record).stringKind != StringKind::None; }

bool IsWordBit(const CScanTag& record) {
  return SerialMaskOf(record).has_value() && IsSerialWordDevice(SerialFieldsOf(record).device);
}

std::string Hex2(std::uint8_t value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
  return text;
}

// A device address as the PLC's manuals write it, for the deactivation message.
CString DeviceText(int device, std::uint32_t number) {
  const char* code = MelsecSerialDeviceAt(device).asciiCode;
  const bool hex = MelsecSerialDeviceAt(device).hex;
  const char* format = "%s%04d";
  if (IsSerialStringDevice(device)) {
    const bool high = IsSerialHighKind(device);
    format = hex ? (high ? "%sSH%04X" : "%sSL%04X") : (high ? "%sSH%05d" : "%sSL%05d");
  } else if (hex) {
    format = "%s%04X";
  } else if (device == kSerD || device == kSerR || device == kSerSD || device == kSerZ) {
    format = "%s%05d";
  }
  char text[32];
  std::snprintf(text, sizeof text, format, code, static_cast<unsigned>(number));
  return CString(std::u16string(text, text + std::strlen(text)).c_str());
}

}  // namespace

CMelSerialChannel::CMelSerialChannel(kit::ChannelSlot slot) : SerialChannel(std::move(slot), *this, kRules) {}

void CMelSerialChannel::DecodeTagValue(CScanTag* record) {
  if (record->flags.isArray || IsStringTag(*record)) return;
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  DecodeValue(*record, std::span(data, static_cast<std::size_t>(std::max(0, record->dataSize))),
              FirstWordLowOf(record->device));
}

// ---- the request cycle ----

kit::SerialClient::Taken CMelSerialChannel::Serve(CScanTag& record) {
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) return ServeFromBlock(record);
  LoadSettings(&record);
  return record.flags.writeRequest ? StartWrite(&record) : StartRead(&record);
}

// The device's settings, taken at the start of every transaction.
void CMelSerialChannel::LoadSettings(CScanTag* record) {
  CDevice* device = record->device;
  const MelSerialDeviceSettings settings = SerialSettingsOf(device->GetCustomProp());
  m_route.aSeries = SerialFieldsOf(*record).ASeries();
  m_route.route = {.station = static_cast<std::uint8_t>(device->GetIntId()),
                   .network = static_cast<std::uint8_t>(settings.networkNumber),
                   .pcNumber = static_cast<std::uint8_t>(settings.pcNumber)};
  m_firstWordLow = settings.firstWordLow;
}

kit::SerialClient::Taken CMelSerialChannel::StartRead(CScanTag* record) {
  const MelSerialTagFields& f = SerialFieldsOf(*record);
  m_request = SerialRequest{};
  m_request.device = f.device;
  const auto size = static_cast<std::uint32_t>(std::max(0, record->dataSize));
  m_request.words = (size + 1) / 2;
  if (record->flags.blockRecord) {
    const auto offset = static_cast<std::uint32_t>(std::max(0, record->offset));
    const bool bits = IsSerialBitDevice(f.device);
    m_request.start = (record->blockKey1 & 0xFFFF) + (bits ? offset * kBitsPerByte : offset / 2);
  } else {
    m_request.start = static_cast<std::uint32_t>(f.number);
  }
  BuildFrame();
  return Start(record, Kind::Read);
}

kit::SerialClient::Taken CMelSerialChannel::StartWrite(CScanTag* record) {
  Hold(*record);
  const std::uint8_t* wordRead = nullptr;
  if (IsWordBit(*record)) {
    const std::size_t bytes = IsWideType(record->dataType) ? 2 * kWordBytes : kWordBytes;
    const auto valid = kit::ValidBlockWord(*record, FwGetTagData(record), bytes);
    if (!valid) {
      m_request = SerialRequest{};
      m_request.device = SerialFieldsOf(*record).device;
      m_request.start = static_cast<std::uint32_t>(SerialFieldsOf(*record).number);
      m_request.words = static_cast<std::uint32_t>(bytes / kWordBytes);
      BuildFrame();
      return Start(record, Kind::PreRead);
    }
    wordRead = valid->data();
  }
  if (!BuildWrite(wordRead)) {
    FailWrite(true);
    return Taken::ServedLocally;
  }
  BuildFrame();
  return Start(record, Kind::Write);
}

kit::SerialClient::Taken CMelSerialChannel::Start(CScanTag* record, Kind kind) {
  Hold(*record);
  m_kind = kind;
  return Begin(m_frame);
}

// The write of the record's value; `wordRead`: the word (or 32-bit value) a bit goes into.
bool CMelSerialChannel::BuildWrite(const std::uint8_t* wordRead) {
  CScanTag& record = *Record();
  const MelSerialTagFields& f = SerialFieldsOf(record);
  const CVariantValue& value = record.writeValue;
  const kit::WordOrder order = nx::melsec::MelsecWordOrder(m_firstWordLow);
  m_request = SerialRequest{};
  m_request.device = f.device;
  m_request.start = static_cast<std::uint32_t>(f.number);
  m_request.write = true;
  m_written.clear();
  const auto size = static_cast<std::size_t>(std::max(0, record.dataSize));
  if (record.flags.isArray) {
    const DATATYPE type = kit::ElementType(record);
    const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
    auto* elements = static_cast<const std::uint8_t*>(const_cast<CVariantValue&>(value).GetDataPtr());
    const std::size_t bytes = count * kit::RegisterValueBytes(type);
    if (elements == nullptr || value.GetDataSize() < bytes) return false;
    m_request.data.resize(bytes);
    return kit::EncodeRegisterArray(type, std::span(elements, bytes), count, order, m_request.data);
  }
  if (IsStringTag(record)) {
    CString text;
    CVariantValue::ValueToText(value, text);
    std::string narrow;
    for (int i = 0; i < text.GetLength(); ++i) narrow.push_back(static_cast<char>(text[i]));
    m_request.data = protocols::TextToRegisters(narrow, size, f.stringKind == StringKind::Low);
    return !m_request.data.empty();
  }
  const auto mask = SerialMaskOf(record);
  if (record.dataType == DATATYPE_BOOLEAN && IsSerialBitDevice(f.device)) {
    m_request.bitWrite = true;
    m_request.on = value.GetBool();
    const auto valid = kit::ValidBlockWord(record, FwGetTagData(&record), kWordBytes);
    if (valid && mask) {
      const auto word = static_cast<std::uint16_t>((*valid)[0] | (*valid)[1] << 8);
      const auto merged = kit::WithBit(word, *mask, m_request.on);
      m_written = {static_cast<std::uint8_t>(merged & 0xFF), static_cast<std::uint8_t>(merged >> 8)};
    }
    return true;
  }
  if (wordRead != nullptr && mask) {
    const std::size_t bytes = IsWideType(record.dataType) ? 2 * kWordBytes : kWordBytes;
    const std::uint32_t merged =
        kit::WithBit(ValueOf(std::span(wordRead, bytes), m_firstWordLow), *mask, value.GetDouble() != 0);
    m_request.data.resize(bytes);
    PutValue(merged, m_firstWordLow, m_request.data);
  } else {
    std::array<std::uint8_t, 4> wire{};
    if (!kit::EncodeRegisterValue(record.dataType, value, order, wire)) return false;
    m_request.data.assign(wire.begin(),
                          wire.begin() + static_cast<std::ptrdiff_t>(kit::RegisterValueBytes(record.dataType)));
  }
  m_written = m_request.data;
  return true;
}

void CMelSerialChannel::BuildFrame() { m_frame = SerialFrame(m_route, m_request, m_bitUnits); }

// ---- the receive path ----

void CMelSerialChannel::Listen() {
  m_link.Listen(m_kind == Kind::Write, m_bitUnits);
  m_fourC.Listen();
}

kit::SerialReceiver::Result CMelSerialChannel::Feed(std::uint8_t byte, std::size_t) {
  if (Record() == nullptr) return Result::Pending;
  const bool whole = m_route.aSeries ? m_link.Take(byte) : m_fourC.Take(byte);
  return whole ? Result::Frame : Result::Progress;
}

kit::SerialClient::Verdict CMelSerialChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  return m_route.aSeries ? OnComputerLinkAnswer() : OnFourCAnswer();
}

kit::SerialClient::Verdict CMelSerialChannel::OnComputerLinkAnswer() {
  if (m_kind == Kind::Write) return OnComputerLinkWriteAnswer();
  const std::uint8_t station = m_route.route.station;
  const std::uint8_t pc = m_route.route.pcNumber;
  if (m_link.Nak()) {
    const std::uint8_t code = m_link.ErrorCode();
    Master().SendLinkBytes(melsec::ComputerLinkReply(melsec::kAck, station, pc, Hex2(code)));
    if (code == kNakRetry) return AttemptOr(true, true);
    if (code == kNakIllegalAddress) {
      Deactivate();
      return Verdict::Done;
    }
    const bool logged = LogUnlessInError(strings::kErrorCode, code);
    FailRead(!logged, true);
    return Verdict::Done;
  }
  const std::size_t expected = std::size_t{m_request.words} * 2 * kWordBytes;
  const bool countAgrees = m_link.DataCharacters() == expected && !m_link.Garbled();
  const bool sumAgrees = m_link.SumAgrees();
  if (!countAgrees || !sumAgrees || m_link.Station() != station || m_link.PcNumber() != pc) {
    Master().SendLinkBytes(melsec::ComputerLinkReply(melsec::kNak, station, pc));
    if (!Master().LastAttempt()) return Verdict::TimeOutNow;
    if (sumAgrees && m_link.DataCharacters() != expected) {
      FwLogMessage(strings::kBlockLengthMismatch, static_cast<int>(m_link.DataCharacters()),
                   static_cast<int>(expected));
    }
    FailRead(!sumAgrees, true);
    return Verdict::Done;
  }
  Master().SendLinkBytes(melsec::ComputerLinkReply(melsec::kAck, station, pc));
  const std::vector<std::uint8_t> data = m_link.Data();
  return OnGoodRead(data);
}

kit::SerialClient::Verdict CMelSerialChannel::OnComputerLinkWriteAnswer() {
  const std::uint8_t station = m_route.route.station;
  if (m_link.Nak()) {
    Master().SendLinkBytes(melsec::ComputerLinkReply(melsec::kAck, station, 0xFF));
    const std::uint8_t code = m_link.ErrorCode();
    if (code == kNakRetry && !Master().LastAttempt()) return Verdict::TimeOutNow;
    if (code != kNakRetry && code != kNakIllegalAddress) LogUnlessInError(0, code);
    FailWrite(false);
    return Verdict::Done;
  }
  if (m_link.Garbled() || m_link.Station() != station || m_link.PcNumber() != m_route.route.pcNumber) {
    if (!Master().LastAttempt()) return Verdict::TimeOutNow;
    FailWrite(true);
    return Verdict::Done;
  }
  kit::CompleteWriteWith(Record(), m_written);
  End();
  return Verdict::Done;
}

kit::SerialClient::Verdict CMelSerialChannel::OnFourCAnswer() {
  const bool write = m_kind == Kind::Write;
  const melsec::FourCAnswer answer =
      melsec::JudgeFourCAnswer(m_fourC, m_route.route, write ? -1 : static_cast<int>(m_request.words * kWordBytes));
  if (answer.kind == melsec::FourCAnswer::Kind::Error && answer.endCode == kEndBusy) return Verdict::TimeOutNow;
  if (write) {
    if (answer.kind == melsec::FourCAnswer::Kind::Done) {
      kit::CompleteWriteWith(Record(), m_written);
      End();
      return Verdict::Done;
    }
    if (answer.kind == melsec::FourCAnswer::Kind::Error) LogUnlessInError(0, answer.endCode);
    FailWrite(false);
    return Verdict::Done;
  }
  switch (answer.kind) {
    case melsec::FourCAnswer::Kind::Done:
      return OnGoodRead(answer.data);
    case melsec::FourCAnswer::Kind::Bad:
      FailRead(false, true);
      return Verdict::Done;
    case melsec::FourCAnswer::Kind::Error:
      break;
  }
  switch (answer.endCode) {
    case kEndIllegalAddress:
      Deactivate();
      break;
    case kEndPcNumber:
      FailRead(!LogUnlessInError(strings::kPcNumberProblem, -1), true);
      break;
    case kEndNetworkNumber:
      FailRead(!LogUnlessInError(strings::kNetworkNumberProblem, -1), true);
      break;
    default:
      LogUnlessInError(strings::kErrorCode, answer.endCode);
      FailRead(false, true);
      break;
  }
  return Verdict::Done;
}

kit::SerialClient::Verdict CMelSerialChannel::OnGoodRead(std::span<const std::uint8_t> data) {
  CScanTag* const record = Record();
  if (m_kind == Kind::PreRead) {
    const std::size_t bytes = m_request.words * kWordBytes;
    if (data.size() < bytes || !BuildWrite(data.data())) {
      FailWrite(true);
      return Verdict::Done;
    }
    m_kind = Kind::Write;
    BuildFrame();
    Master().SetFrame(m_frame);
    Listen();
    return Verdict::Done;
  }
  const auto size = static_cast<std::size_t>(std::max(0, record->dataSize));
  bool good = true;
  if (IsStringTag(*record)) {
    const bool low = SerialFieldsOf(*record).stringKind == StringKind::Low;
    record->value.SetStringA(protocols::TextFromRegisters(data, std::min(size, kMaxText), low).c_str());
    FwTagUpdate(record, true, nullptr, nullptr);
    End();
    return Verdict::Done;
  }
  if (record->flags.isArray) {
    auto* elements = static_cast<std::uint8_t*>(FwGetTagData(record));
    const std::size_t count = std::size_t{record->arrayRows} * record->arrayColumns;
    good = elements != nullptr &&
           kit::DecodeArray(kit::ElementType(*record), data, nx::melsec::MelsecWordOrder(m_firstWordLow), count,
                            {elements, record->value.GetDataSize()});
  } else if (record->flags.blockRecord) {
    auto* target = static_cast<std::uint8_t*>(FwGetTagData(record));
    good = target != nullptr;
    if (good) std::memcpy(target, data.data(), std::min(size, data.size()));
  } else {
    good = DecodeValue(*record, data, m_firstWordLow);
  }
  if (good) {
    FwReadSucceeded(record, true);
  } else {
    FwReadFailed(record, true, true);
  }
  End();
  return Verdict::Done;
}

// A bad answer uses an attempt; at the last the request fails.
kit::SerialClient::Verdict CMelSerialChannel::AttemptOr(bool report, bool deviceError) {
  if (!Master().LastAttempt()) return Verdict::TimeOutNow;
  FailRead(report, deviceError);
  return Verdict::Done;
}

// A read failed; the read of a bit write's word fails its write, which is not sent.
void CMelSerialChannel::FailRead(bool report, bool deviceError) {
  if (m_kind == Kind::PreRead) {
    FailWrite(true);
    return;
  }
  FwReadFailed(Record(), report, deviceError);
  End();
}

void CMelSerialChannel::FailWrite(bool deviceError) {
  FwCompleteWrite(Record(), false, true, kOwnWriteHandles, deviceError);
  End();
}

// The device refused the range: message 1503 with its first address and the one just past it,
// and the block, array or text is deactivated.
void CMelSerialChannel::Deactivate() {
  if (m_kind == Kind::PreRead) {
    FailWrite(false);
    return;
  }
  CString device;
  Record()->GetDeviceName(device);
  const int d = m_request.device;
  const CString first = DeviceText(d, m_request.start);
  const CString past = DeviceText(d, m_request.start + SpanPoints(m_request));
  FwLogMessage(strings::kBlockDeactivated, static_cast<const WCHAR*>(device), static_cast<const WCHAR*>(first),
               static_cast<const WCHAR*>(past));
  if (IsStringTag(*Record())) {
    FwDeactivateTag(Record());
  } else {
    FwIllegalAddress(Record());
  }
  End();
}

// Message `id` (0: the error-code message, always logged on writes) with the device's name;
// on reads only while the device is not in its error state. True when it was logged.
bool CMelSerialChannel::LogUnlessInError(UINT id, int code) {
  const bool write = m_kind == Kind::Write;
  if (!write && Record()->device->GetErrorState()) return false;
  CString device;
  Record()->GetDeviceName(device);
  if (id == 0 || id == strings::kErrorCode) {
    FwLogMessage(strings::kErrorCode, code, static_cast<const WCHAR*>(device));
  } else {
    FwLogMessage(id, static_cast<const WCHAR*>(device));
  }
  return true;
}

}  // namespace nx::mitsubishi

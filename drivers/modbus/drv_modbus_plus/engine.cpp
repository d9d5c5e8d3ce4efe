#include "drivers/modbus/drv_modbus_plus/engine.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/modbus/drv_modbus_plus/models.h"
#include "drivers/modbus/drv_modbus_plus/strings.h"
#include "drivers/modbus/drv_modbus_plus/tags.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_plus {
namespace {

using nx::kit::ElementType;
using nx::kit::WordOrder;
using nx::mbplus::AddressOf;
using nx::mbplus::ArrayElements;
using nx::mbplus::CMbpChannel;
using nx::mbplus::CompleteWrite;
using nx::mbplus::DeviceName;
using nx::mbplus::DeviceNameText;
using nx::mbplus::IsString;
using nx::mbplus::MbpTransaction;
using nx::mbplus::ReplyStep;
using nx::mbplus::address::SwapBytes;

// Write-only tags' reads one Dispatch answers before it returns.
constexpr int kWriteOnlyReadsBeforeReturn = 50;

// The driver's own once-logged message of a tag (the others are the layer's).
namespace status {
inline constexpr std::uint8_t kBoardErrorLogged = 4;
}  // namespace status

MbpTagFields& FieldsOf(CScanTag& record) { return TagFields<MbpTagFields>(record); }

bool IsTio(const CScanTag& record) { return record.device != nullptr && ModelIndex(record.device->GetModel()) == 1; }
bool ModbusOrder(const MbpTagFields& f) { return (f.options & option::kModbusByteOrder) != 0; }
bool IsBits(const MbpTagFields& f) { return f.addressType == area::kOutputCoils || f.addressType == area::kInputCoils; }

// The request's frame: byte 0 is 0, then the PDU.
class Frame {
 public:
  explicit Frame(MbpTransaction& transaction) : m_tx(transaction) {
    m_tx.length = 0;
    Byte(0);
  }
  void Byte(std::uint32_t value) {
    if (m_tx.length < m_tx.request.size()) m_tx.request[m_tx.length++] = static_cast<std::uint8_t>(value);
  }
  void Word(std::uint32_t value) {
    Byte(value >> 8);
    Byte(value);
  }
  void Bytes(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) Byte(b);
  }
  // A 16-bit value by the device's byte order: high byte first with the Modbus order.
  void Value(std::uint16_t value, bool modbusOrder) { Word(modbusOrder ? value : SwapBytes(value)); }

 private:
  MbpTransaction& m_tx;
};

nx::mbplus::ReadRange RangeOf(CScanTag& record) {
  const MbpTagFields& f = FieldsOf(record);
  // A TIO Module's string reads the registers it has left.
  const std::uint32_t bytes =
      IsTio(record) && IsString(record) ? f.tioStringLength : static_cast<std::uint32_t>(record.dataSize);
  return nx::mbplus::ReadRangeOf(record, f.startAddress, IsBits(f), bytes);
}

void BuildRead(MbpTransaction& tx, std::uint8_t function, nx::mbplus::ReadRange range) {
  Frame frame(tx);
  frame.Byte(function);
  frame.Word(range.start);
  frame.Word(range.count);
}

std::size_t ExpectedByteCount(CScanTag& record) {
  const MbpTagFields& f = FieldsOf(record);
  if (record.flags.isArray && ElementType(record) == DATATYPE_BOOLEAN) return (ArrayElements(record) - 1) / 8 + 1;
  if (IsTio(record) && IsString(record)) return f.tioStringLength;
  return static_cast<std::size_t>(record.dataSize);
}

// The bit write's register value: R with the tag's bit set or cleared.
std::uint16_t WithBit(const MbpTagFields& f, std::uint16_t value, bool on) {
  const std::uint16_t mask = SwapBytes(f.bitMask);
  return static_cast<std::uint16_t>(on ? value | mask : value & ~mask);
}

void SingleRegisterWrite(Frame& frame, std::uint8_t function, std::uint16_t start, std::uint16_t value,
                         bool modbusOrder) {
  frame.Byte(function);
  frame.Word(start);
  if (function == 16) {
    frame.Word(1);
    frame.Byte(2);
  }
  frame.Value(value, modbusOrder);
}

// The write request of the tag's write value; false when the value does not go into the
// tag's form.
bool BuildWrite(MbpTransaction& tx, CScanTag& record, CMbpChannel& channel) {
  MbpTagFields& f = FieldsOf(record);
  const int type = ElementType(record);
  const bool tio = IsTio(record);
  const bool modbusOrder = ModbusOrder(f);
  const std::uint8_t function = f.writeFunction;
  Frame frame(tx);
  tx.write = true;
  if (IsString(record)) {
    const std::vector<std::uint8_t> bytes = nx::mbplus::WriteTextRegisters(record, f.stringType == 2);
    frame.Byte(function);
    frame.Word(f.startAddress);
    frame.Word(static_cast<std::uint32_t>(bytes.size() / 2));
    frame.Byte(static_cast<std::uint32_t>(bytes.size()));
    frame.Bytes(bytes);
    if ((f.options & option::kWriteOnly) != 0) record.value = record.writeValue;
    return true;
  }
  if (record.flags.isArray) {
    const std::size_t count = ArrayElements(record);
    const auto* elements = static_cast<const BYTE*>(const_cast<CVariantValue&>(record.writeValue).GetDataPtr());
    const std::size_t size = record.writeValue.GetDataSize();
    if (elements == nullptr) return false;
    if (type == DATATYPE_BOOLEAN) {
      if (size < 2 * count) return false;
      std::vector<std::uint8_t> bits((count - 1) / 8 + 1);
      for (std::size_t i = 0; i < count; ++i) {
        if ((elements[2 * i] | elements[2 * i + 1]) != 0) bits[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
      }
      frame.Byte(function);
      frame.Word(f.startAddress);
      frame.Word(static_cast<std::uint32_t>(count));
      frame.Byte(static_cast<std::uint32_t>(bits.size()));
      frame.Bytes(bits);
      return true;
    }
    std::vector<std::uint8_t> wire(count * nx::kit::RegisterValueBytes(static_cast<DATATYPE>(type)));
    if (wire.empty() ||
        !nx::kit::EncodeRegisterArray(static_cast<DATATYPE>(type), {elements, size}, count, OrderOf(f), wire)) {
      return false;
    }
    frame.Byte(16);
    frame.Word(f.startAddress);
    frame.Word(static_cast<std::uint32_t>(wire.size() / 2));
    frame.Byte(static_cast<std::uint32_t>(wire.size()));
    frame.Bytes(wire);
    return true;
  }
  if (type == DATATYPE_BOOLEAN) {
    const bool on = record.writeValue.GetBool();
    switch (function) {
      case 5:
        frame.Byte(5);
        frame.Word(f.startAddress);
        frame.Word(on ? 0xFF00 : 0);
        return true;
      case 15:
        frame.Byte(15);
        frame.Word(f.startAddress);
        frame.Word(1);
        frame.Byte(1);
        frame.Byte(on ? 1 : 0);
        return true;
      case 22: {
        const std::uint16_t mask = SwapBytes(f.bitMask);
        frame.Byte(22);
        frame.Word(f.startAddress);
        frame.Value(static_cast<std::uint16_t>(~mask), modbusOrder);
        frame.Value(on ? mask : 0, modbusOrder);
        return true;
      }
      default:
        break;
    }
    if (tio && f.tioReadBack == 0) {
      // The channel's last written word takes the bit: no read first.
      std::uint16_t& last = channel.LastWrittenWord();
      last = WithBit(f, last, on);
      SingleRegisterWrite(frame, 16, f.startAddress, last, modbusOrder);
      return true;
    }
    // Read the register first; the write follows its reply.
    tx.write = false;
    tx.readModifyWrite = true;
    BuildRead(tx, f.readFunction != 0 ? f.readFunction : 3, {f.startAddress, 1});
    return true;
  }
  if ((f.options & option::kPacked) != 0 && function == 15) {
    const unsigned count = std::clamp<unsigned>(f.packedCount, 1, 16);
    const std::uint32_t value = record.writeValue.GetDWord() & ((1u << count) - 1);
    frame.Byte(15);
    frame.Word(f.startAddress);
    frame.Word(count);
    frame.Byte(count < 9 ? 1 : 2);
    frame.Byte(value);
    if (count >= 9) frame.Byte(value >> 8);
    return true;
  }
  const std::size_t bytes = nx::kit::RegisterValueBytes(static_cast<DATATYPE>(type));
  std::array<std::uint8_t, 8> wire{};
  if (bytes == 0 || !nx::kit::EncodeRegisterValue(static_cast<DATATYPE>(type), record.writeValue, OrderOf(f),
                                                  std::span(wire).first(bytes))) {
    return false;
  }
  if (bytes == 2) {
    const std::uint16_t value = static_cast<std::uint16_t>(wire[0] << 8 | wire[1]);
    // The TIO Module takes every register write as one register of function 16.
    if (tio) channel.LastWrittenWord() = modbusOrder ? value : SwapBytes(value);
    frame.Byte(tio ? 16 : function);
    frame.Word(f.startAddress);
    if (tio || function == 16) {
      frame.Word(1);
      frame.Byte(2);
    }
    frame.Word(value);
    return true;
  }
  frame.Byte(16);
  frame.Word(f.startAddress);
  frame.Word(static_cast<std::uint32_t>(bytes / 2));
  frame.Byte(static_cast<std::uint32_t>(bytes));
  frame.Bytes(std::span(wire).first(bytes));
  return true;
}

// The 6-digit references of the tag's range as messages show them.
struct Shown {
  int first = 0;
  int last = 0;
  int area = 0;
};

Shown ShownRange(CScanTag& record) {
  const MbpTagFields& f = FieldsOf(record);
  const nx::mbplus::ReadRange range = RangeOf(record);
  Shown shown;
  switch (f.addressType) {
    case area::kOutputCoils:
      shown.area = 0;
      break;
    case area::kInputCoils:
      shown.area = 1;
      break;
    case area::kInputRegisters:
      shown.area = 3;
      break;
    default:
      shown.area = 4;
      break;
  }
  shown.first = shown.area * 100000 + static_cast<int>(range.start);
  shown.last = shown.first + static_cast<int>(std::max<std::uint32_t>(range.count, 1)) - 1;
  if (IsTio(record) && IsString(record)) {
    shown.first = 464513;
    shown.last = 464545;
  }
  if ((f.options & option::kZeroBased) != 0) {
    ++shown.first;
    ++shown.last;
  }
  return shown;
}

// Logged once per tag until a good reply: the block, array or string the device refused.
void ReportBadAddress(CScanTag& record, int code) {
  MbpTagFields& f = FieldsOf(record);
  if ((f.statusBits & nx::mbplus::status::kBadAddressLogged) != 0) return;
  f.statusBits |= nx::mbplus::status::kBadAddressLogged;
  const Shown shown = ShownRange(record);
  const CString device = DeviceName(record);
  const bool hex = AddressOf(record)[0] == u'H' || AddressOf(record)[0] == u'h';
  if (record.flags.isArray) {
    FwLogMessage(strings::kBadArray, shown.first, shown.last, DeviceNameText(device));
  } else if (code == 0 && hex) {
    FwLogMessage(strings::kBadHexBlockAddress, shown.area, shown.first % 100000, shown.area, shown.last % 100000,
                 DeviceNameText(device));
  } else if (code == 0) {
    FwLogMessage(strings::kBadBlockAddress, shown.first, shown.last, DeviceNameText(device));
  } else if (hex) {
    FwLogMessage(strings::kHexBlockException, shown.area, shown.first % 100000, shown.area, shown.last % 100000,
                 DeviceNameText(device), code);
  } else {
    FwLogMessage(strings::kBlockException, shown.first, shown.last, DeviceNameText(device), code);
  }
}

void LogWriteException(CScanTag& record, int code) {
  const CString device = DeviceName(record);
  FwLogMessage(strings::kWriteException, AddressOf(record), DeviceNameText(device), code);
}

// A tag's registers from `wire` (high byte first) into its value or array storage.
bool DecodeInto(CScanTag& record, std::span<const std::uint8_t> wire) {
  const MbpTagFields& f = FieldsOf(record);
  if (IsString(record)) {
    const std::size_t bytes = f.stringType != 0 || !IsTio(record) ? static_cast<std::size_t>(record.dataSize)
                                                                  : std::size_t{f.tioStringLength};
    record.value.SetStringA(nx::protocols::TextFromRegisters(wire, bytes, f.stringType == 2).c_str());
    return true;
  }
  if (record.flags.isArray) return nx::mbplus::DecodeArrayInto(record, wire, OrderOf(f));
  return DecodeTagData(f, ElementType(record), wire, record.value);
}

// The tag's place in the adapter's images: its coils' or inputs' bytes from its byte index,
// or its registers (the holding registers for any area but the other three).
nx::mbplus::ImagePlace ImagePlaceOf(CScanTag& record) {
  const MbpTagFields& f = FieldsOf(record);
  const nx::modbus::Table table = nx::mbplus::ImageTableOf(f.addressType).value_or(nx::modbus::Table::HoldingRegisters);
  return nx::mbplus::SlaveImagePlace(record, table, f.startAddress);
}

// A data slave tag's value from the adapter's images, as far as they go.
bool ReadSlaveTag(CScanTag& record, nx::mbplus::MbpAdapterImage& image) {
  return nx::mbplus::ReadSlaveImage(image, ImagePlaceOf(record), false,
                                    [&](std::span<const std::uint8_t> wire) { return DecodeInto(record, wire); });
}

// A data slave tag's write value into the adapter's images (inputs and input registers too).
bool WriteSlaveTag(CScanTag& record, nx::mbplus::MbpAdapterImage& image) {
  MbpTagFields& f = FieldsOf(record);
  const int type = ElementType(record);
  return nx::mbplus::WriteSlaveImage(image, ImagePlaceOf(record), false, [&](std::vector<std::uint8_t>& wire) {
    if (IsString(record)) {
      wire = nx::mbplus::WriteTextRegisters(record, f.stringType == 2);
      return true;
    }
    if (!record.flags.isArray) return EncodeTagData(f, type, record.writeValue, wire);
    const auto* elements = static_cast<const BYTE*>(const_cast<CVariantValue&>(record.writeValue).GetDataPtr());
    const std::size_t count = ArrayElements(record);
    if (elements == nullptr || type == DATATYPE_BOOLEAN) return false;
    wire.assign(count * nx::kit::RegisterValueBytes(static_cast<DATATYPE>(type)), 0);
    return !wire.empty() &&
           nx::kit::EncodeRegisterArray(static_cast<DATATYPE>(type), {elements, record.writeValue.GetDataSize()}, count,
                                        OrderOf(f), wire);
  });
}

}  // namespace

void CMbpRequests::AfterWrite(CScanTag& record, const MbpTransaction& tx) {
  MbpTagFields& f = FieldsOf(record);
  const int type = ElementType(record);
  if (f.unsolicited != 0) {
    // The registers written: one for function 6, else those after the byte count.
    std::vector<std::uint16_t> registers;
    const bool single = tx.request[1] == 6;
    for (std::size_t at = single ? 4 : 7; at + 1 < tx.length; at += 2) {
      registers.push_back(static_cast<std::uint16_t>(tx.request[at] << 8 | tx.request[at + 1]));
      if (single) break;
    }
    if (nx::mbplus::CMbpUnsolicitedTable* table = m_layer.Unsolicited()) {
      table->WriteImage(f.unsolicitedIndex, f.startAddress, registers);
    }
    return;
  }
  const bool registerBit = type == DATATYPE_BOOLEAN && !record.flags.isArray &&
                           (f.writeFunction == 6 || f.writeFunction == 16 || f.writeFunction == 22);
  if (registerBit || (f.options & option::kWriteOnly) != 0) {
    record.value = record.writeValue;
    return;
  }
  if (!record.flags.active) return;
  if (record.flags.isArray) {
    record.value = record.writeValue;
    FwTagUpdate(&record, true, nullptr, nullptr);
    return;
  }
  auto* data = static_cast<BYTE*>(FwGetTagData(&record));
  if (!IsTio(record) && f.stringType == 0 && !IsString(record) && data != nullptr && record.dataSize > 0 &&
      EncodeTagData(f, type, record.writeValue, {data, static_cast<std::size_t>(record.dataSize)})) {
    record.value = record.writeValue;
    FwTagUpdate(&record, true, nullptr, nullptr);
  }
}

int CMbpRequests::Serve(CMbpChannel& channel, CScanTag& record, MbpTransaction& tx) {
  MbpTagFields& f = FieldsOf(record);
  const bool write = record.flags.writeRequest;
  const bool block = record.flags.blockRecord;
  if (!write && (f.options & option::kWriteOnly) != 0) {
    if (block) {
      FwReadSucceeded(&record, false);
    } else {
      FwTagUpdate(&record, false, nullptr, nullptr);
    }
    return 1;
  }
  if (f.dataSlave != 0 && !(write && f.unsolicited != 0)) {
    if (m_layer.Kind() == nx::mbplus::AdapterKind::Hilscher) {
      if (write) {
        CompleteWrite(record, false);
      } else {
        FwReadFailed(&record, true, false);
      }
      return 1;
    }
    if (f.unsolicited != 0) {
      const int registers = std::max(record.dataSize / 2, 1);
      std::vector<std::uint16_t> values(static_cast<std::size_t>(registers));
      std::vector<std::uint8_t> wire;
      nx::mbplus::CMbpUnsolicitedTable* table = m_layer.Unsolicited();
      bool read = table != nullptr && table->ReadImage(f.unsolicitedIndex, f.startAddress, values);
      for (const std::uint16_t value : values) {
        wire.push_back(static_cast<std::uint8_t>(value >> 8));
        wire.push_back(static_cast<std::uint8_t>(value));
      }
      read = read && DecodeInto(record, wire);
      if (read) {
        FwTagUpdate(&record, true, nullptr, nullptr);
      } else {
        FwTagInvalidate(&record, nullptr, nullptr);
      }
      return 1;
    }
    nx::mbplus::ServeSlaveRequest(m_layer, channel, record, write, [&](nx::mbplus::MbpAdapterImage& image) {
      return write ? WriteSlaveTag(record, image) : ReadSlaveTag(record, image);
    });
    return 1;
  }
  if (f.addressType == area::kGlobalData) {
    const nx::mbplus::GlobalDataTag tag{.word = f.startAddress,
                                        .order = GlobalDataOrder(f),
                                        .statusBits = &f.statusBits,
                                        .writeOnly = (f.options & option::kWriteOnly) != 0};
    return m_globalData.Serve(channel, record, tag);
  }
  if (write) {
    if (f.unsolicited != 0) {
      nx::mbplus::CMbpUnsolicitedTable* table = m_layer.Unsolicited();
      tx.unsolicitedPath = table != nullptr ? table->MasterPath(f.unsolicitedIndex) : std::u16string();
    }
    if (!BuildWrite(tx, record, channel)) {
      CompleteWrite(record, false);
      return 1;
    }
    return 0;
  }
  if (block || record.flags.isArray || IsString(record)) {
    if (IsTio(record) && IsString(record) && f.tioStringLength == 0) {
      f.tioStringLength = static_cast<std::uint16_t>(record.dataSize);
    }
    BuildRead(tx, f.readFunction, RangeOf(record));
    return 0;
  }
  nx::mbplus::ServeBlockMember(record, [&](std::span<const BYTE> data, CVariantValue& value) {
    return DecodeTagData(f, ElementType(record), data, value);
  });
  return 1;
}

bool CMbpRequests::Dispatch(CMbpChannel& channel, MbpTransaction& tx) {
  bool writeOnlyRead = false;
  return nx::mbplus::DispatchRequests(
      channel, tx,
      [&](CScanTag& record) {
        writeOnlyRead = !record.flags.writeRequest && (FieldsOf(record).options & option::kWriteOnly) != 0;
        return Serve(channel, record, tx);
      },
      [&](CScanTag& record, int taken) {
        // Write-only tags' reads are answered at once: the thread yields between them.
        if (!writeOnlyRead || record.flags.blockRecord) return true;
        if (taken >= kWriteOnlyReadsBeforeReturn) return false;
        std::this_thread::yield();
        return true;
      });
}

void CMbpRequests::PathNotOpen(CMbpChannel& channel, MbpTransaction& tx) {
  CScanTag& record = *tx.record;
  if (m_layer.Kind() == nx::mbplus::AdapterKind::Netlib && tx.device != nullptr && !tx.device->GetErrorState()) {
    const std::u16string id = !tx.unsolicitedPath.empty()
                                  ? tx.unsolicitedPath
                                  : std::u16string(channel.DeviceRecord(tx.device->GetDriverNum()).configuredId);
    FwLogMessage(strings::kPathNotOpened, id.c_str());
  }
  if (tx.write || tx.readModifyWrite) {
    CompleteWrite(record, false);
  } else {
    FwReadFailed(&record, true, true);
  }
}

void CMbpRequests::FailRequest(CMbpChannel&, MbpTransaction& tx) {
  CScanTag& record = *tx.record;
  if (tx.retriedException != 0) LogWriteException(record, tx.retriedException);
  if (tx.write || tx.readModifyWrite) {
    CompleteWrite(record, false);
  } else {
    FwReadFailed(&record, true, true);
  }
}

void CMbpRequests::CardFailed(CMbpChannel& channel, MbpTransaction& tx, int result) {
  CScanTag& record = *tx.record;
  MbpTagFields& f = FieldsOf(record);
  const CString device = DeviceName(record);
  if (tx.write || tx.readModifyWrite) {
    FwLogMessage(strings::kBoardWriteError, AddressOf(record), DeviceNameText(device), result);
  } else if ((f.statusBits & status::kBoardErrorLogged) == 0) {
    f.statusBits |= status::kBoardErrorLogged;
    FwLogMessage(strings::kBoardReadError, AddressOf(record), DeviceNameText(device), result);
  }
  FailRequest(channel, tx);
}

ReplyStep CMbpRequests::OnReply(CMbpChannel& channel, MbpTransaction& tx) {
  CScanTag& record = *tx.record;
  MbpTagFields& f = FieldsOf(record);
  if (tx.replyLength < 2) {
    FailRequest(channel, tx);
    return ReplyStep::Done;
  }
  const std::uint8_t function = tx.reply[1];
  if ((function & nx::modbus::kExceptionFlag) == 0) {
    if (tx.readModifyWrite) {
      if (function != tx.request[1] || tx.replyLength < 4 || tx.reply[2] < 2) {
        FailRequest(channel, tx);
        return ReplyStep::Done;
      }
      std::uint16_t value = static_cast<std::uint16_t>(tx.reply[3] << 8 | tx.reply[4]);
      if (!ModbusOrder(f)) value = SwapBytes(value);
      value = WithBit(f, value, record.writeValue.GetBool());
      Frame frame(tx);
      SingleRegisterWrite(frame, f.writeFunction == 16 ? 16 : 6, f.startAddress, value, ModbusOrder(f));
      if (IsTio(record)) channel.LastWrittenWord() = value;
      tx.readModifyWrite = false;
      tx.write = true;
      return ReplyStep::SendNext;
    }
    if (!tx.write) {
      const std::size_t expected = ExpectedByteCount(record);
      const nx::mbplus::ReadVerdict verdict =
          nx::mbplus::JudgeReadReply(std::span(tx.reply).subspan(1, tx.replyLength), tx.request[1], expected);
      if (verdict.kind == nx::mbplus::ReadVerdict::Kind::WrongFunction) {
        FailRequest(channel, tx);
        return ReplyStep::Done;
      }
      if (verdict.kind != nx::mbplus::ReadVerdict::Kind::Ok) {
        FwLogMessage(strings::kBlockLength, static_cast<int>(verdict.received), static_cast<int>(expected));
        FwReadFailed(&record, true, false);
        return ReplyStep::Done;
      }
      nx::mbplus::CompleteGoodRead(record, f.statusBits, verdict.data,
                                   [&](std::span<const std::uint8_t> data) { return DecodeInto(record, data); });
      return ReplyStep::Done;
    }
    if (function != tx.request[1]) {
      FailRequest(channel, tx);
      return ReplyStep::Done;
    }
    AfterWrite(record, tx);
    CompleteWrite(record, true);
    return ReplyStep::Done;
  }
  const std::uint8_t code = tx.reply[2];
  const bool illegal = code == 2 || code == 3;
  if (tx.write || tx.readModifyWrite) {
    if (!illegal && m_layer.Options().retryWrites) {
      // Sent again while attempts are left; the last one logs the exception.
      tx.retriedException = code;
      return ReplyStep::SendAgain;
    }
    LogWriteException(record, code);
    CompleteWrite(record, false);
    return ReplyStep::Done;
  }
  if (record.flags.blockRecord) {
    ReportBadAddress(record, illegal ? 0 : code);
    nx::mbplus::EndRefusedRead(record, illegal);
    return ReplyStep::Done;
  }
  if (illegal && IsTio(record) && IsString(record)) {
    // One register less, while any is left.
    f.tioStringLength = static_cast<std::uint16_t>(f.tioStringLength >= 2 ? f.tioStringLength - 2 : 0);
    if (f.tioStringLength > 0) {
      BuildRead(tx, f.readFunction, RangeOf(record));
      return ReplyStep::Shrunk;
    }
  }
  if (record.flags.isArray || IsString(record)) {
    if (illegal) {
      ReportBadAddress(record, 0);
      FwIllegalAddress(&record);
    } else {
      const CString device = DeviceName(record);
      FwLogMessage(strings::kReadException, AddressOf(record), DeviceNameText(device), static_cast<int>(code));
      FwReadFailed(&record, true, false);
    }
    return ReplyStep::Done;
  }
  FwTagInvalidate(&record, nullptr, nullptr);
  return ReplyStep::Done;
}

}  // namespace nx::modbus_plus

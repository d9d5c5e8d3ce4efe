#include "drivers/modbus/common/modbus_tcp_request.h"

#include <algorithm>

#include "common/values/datatype.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/modbus/common/modbus_tcp_fields.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/scan_tag.h"

namespace nx::modbus {
namespace {

void PutWord(std::uint16_t value, std::uint8_t* to) {
  to[0] = static_cast<std::uint8_t>(value >> 8);
  to[1] = static_cast<std::uint8_t>(value);
}

std::uint16_t GetWord(const std::uint8_t* from) { return static_cast<std::uint16_t>(from[0] << 8 | from[1]); }

// One register through function 6 (the value alone) or 16 (count 1, byte count 2, value).
TcpWrite OneRegister(std::uint8_t function, std::uint16_t value, std::span<std::uint8_t> pdu) {
  if (function == fc::kWriteSingleRegister) {
    PutWord(value, &pdu[3]);
    return {.length = 5, .kind = RequestKind::WriteRegister};
  }
  const std::uint8_t head[] = {0x00, 0x01, 0x02};
  std::copy(std::begin(head), std::end(head), &pdu[3]);
  PutWord(value, &pdu[6]);
  return {.length = 8, .kind = RequestKind::WriteMultiple};
}

// Register data for function 16: count, byte count, data as it goes on the wire.
TcpWrite Registers(std::span<const std::uint8_t> wire, std::span<std::uint8_t> pdu) {
  const std::size_t registers = wire.size() / 2;
  if (wire.empty() || registers > kMaxWriteRegisters) return {};
  pdu[3] = 0x00;
  pdu[4] = static_cast<std::uint8_t>(registers);
  pdu[5] = static_cast<std::uint8_t>(wire.size());
  std::copy(wire.begin(), wire.end(), &pdu[6]);
  return {.length = 6 + wire.size(), .kind = RequestKind::WriteMultiple};
}

TcpWrite BooleanWrite(CScanTag& record, ModbusTcpFields& fields, std::uint16_t currentRegister,
                      std::span<std::uint8_t> pdu) {
  const bool on = record.writeValue.GetBool();
  if (fields.writeFunction == fc::kWriteSingleCoil) {
    PutWord(on ? kCoilOn : kCoilOff, &pdu[3]);
    return {.length = 5, .kind = RequestKind::WriteCoil};
  }
  if (fields.booleanAsFloat) {
    std::uint8_t wire[4];
    PutFloat(on ? 1.0f : 0.0f, TcpWordOrder(fields), wire);
    return Registers(wire, pdu);
  }
  if (fields.writeFunction == fc::kMaskWriteRegister) {
    PutWord(static_cast<std::uint16_t>(~fields.bitMask), &pdu[3]);
    PutWord(on ? fields.bitMask : 0, &pdu[5]);
    return {.length = 7, .kind = RequestKind::MaskWrite};
  }
  fields.registerValue =
      static_cast<std::uint16_t>(on ? currentRegister | fields.bitMask : currentRegister & ~fields.bitMask);
  return OneRegister(fields.writeFunction, fields.registerValue, pdu);
}

// A byte tag replaces its byte of the register and writes the whole register.
TcpWrite ByteWrite(CScanTag& record, ModbusTcpFields& fields, std::uint16_t currentRegister,
                   std::span<std::uint8_t> pdu) {
  const std::uint16_t byte = record.writeValue.GetByte();
  fields.registerValue = fields.lowByte ? static_cast<std::uint16_t>((currentRegister & 0xFF00) | byte)
                                        : static_cast<std::uint16_t>((currentRegister & 0x00FF) | byte << 8);
  return OneRegister(fields.writeFunction, fields.registerValue, pdu);
}

TcpWrite ValueWrite(CScanTag& record, const ModbusTcpFields& fields, std::span<std::uint8_t> pdu) {
  const DATATYPE type = nx::kit::ElementType(record);
  const std::size_t valueBytes = kit::RegisterValueBytes(type);
  if (valueBytes == 0 || valueBytes > 4) return {};
  const WordOrder order = TcpWordOrder(fields);
  std::uint8_t wire[kMaxWriteDataBytes];
  if (record.flags.isArray) {
    const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
    const auto* elements = static_cast<const BYTE*>(record.writeValue.GetDataPtr());
    if (elements == nullptr || count * valueBytes > sizeof wire ||
        !kit::EncodeRegisterArray(type, {elements, record.writeValue.GetDataSize()}, count, order,
                                  std::span(wire).first(count * valueBytes))) {
      return {};
    }
    return Registers(std::span(wire).first(count * valueBytes), pdu);
  }
  if (!kit::EncodeRegisterValue(type, record.writeValue, order, std::span(wire).first(valueBytes))) return {};
  if (valueBytes == 2) return OneRegister(fields.writeFunction, GetWord(wire), pdu);
  return Registers(std::span(wire).first(valueBytes), pdu);
}

}  // namespace

std::uint16_t PrepareTcpRead(CScanTag& record) {
  ModbusTcpFields& fields = TcpFieldsOf(record);
  const bool coils = IsCoilArea(fields.area);
  std::uint32_t start = fields.address;
  if (record.flags.blockRecord) {
    const std::uint32_t base = record.blockKey1 & 0xFFFF;
    start = base + static_cast<std::uint32_t>(coils ? record.offset : record.offset / 2);
  }
  if (coils) {
    fields.count = static_cast<std::uint16_t>(record.dataSize);
    fields.expectedBytes = static_cast<std::uint16_t>(PackedBitBytes(fields.count));
  } else {
    fields.count = static_cast<std::uint16_t>((record.dataSize + 1) / 2);
    fields.expectedBytes = static_cast<std::uint16_t>(fields.count * 2);
  }
  fields.start = static_cast<std::uint16_t>(start);
  return fields.start;
}

void BuildTcpReadPdu(const CScanTag& record, std::uint16_t start, std::span<std::uint8_t, kTcpReadPduLength> pdu) {
  const ModbusTcpFields& fields = TcpFieldsOf(record);
  pdu[0] = fields.readFunction;
  PutWord(start, &pdu[1]);
  PutWord(fields.count, &pdu[3]);
}

bool NeedsReadBeforeWrite(CScanTag& record) {
  ModbusTcpFields& fields = TcpFieldsOf(record);
  const bool needed = fields.readBeforeBitWrite && fields.bitMask != 0 &&
                      nx::kit::ElementType(record) == DATATYPE_BOOLEAN &&
                      fields.writeFunction != fc::kWriteSingleCoil && fields.writeFunction != fc::kMaskWriteRegister;
  if (!needed) fields.readBeforeBitWrite = false;
  return needed;
}

TcpWrite BuildTcpWritePdu(CScanTag& record, std::uint16_t currentRegister,
                          std::span<std::uint8_t, kTcpWritePduCapacity> pdu) {
  ModbusTcpFields& fields = TcpFieldsOf(record);
  pdu[0] = fields.writeFunction;
  PutWord(fields.address, &pdu[1]);
  if (fields.byteTag) return ByteWrite(record, fields, currentRegister, pdu);
  if (nx::kit::ElementType(record) == DATATYPE_BOOLEAN && !record.flags.isArray) {
    return BooleanWrite(record, fields, currentRegister, pdu);
  }
  return ValueWrite(record, fields, pdu);
}

bool TcpWriteReplyMatches(std::span<const std::uint8_t> sent, std::span<const std::uint8_t> reply) {
  if (sent.size() < 5 || reply.size() < 5 || reply[0] != sent[0]) return false;
  const bool sameAddress = reply[1] == sent[1] && reply[2] == sent[2];
  switch (sent[0]) {
    case fc::kMaskWriteRegister:
    case fc::kWriteMultipleRegisters:
    case fc::kWriteMultipleCoils:
      return sameAddress && reply[3] == sent[3] && reply[4] == sent[4];
    default:
      return sameAddress;
  }
}

}  // namespace nx::modbus

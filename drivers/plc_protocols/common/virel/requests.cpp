/*
 * Builds the Modbus requests that read and write a tag, and turns reply data into the tag's value.
 * A read first works out its span and records it in the tag's fields. Writes and decoding branch
 * on data type, area and counter flag, handling strings, coils and 32-bit counters here and
 * leaving the rest to the shared Modbus code. For write-only tags, ShowWrittenValue makes the
 * written value the tag's value.
 */
#include "drivers/plc_protocols/common/virel/requests.h"

#include <string>
#include <vector>

#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_request.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/plc_protocols/common/virel/tag_fields.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/protocols/common/word_order.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/text/ansi.h"

namespace nx::virel {
namespace {

using modbus::Request;

bool LowFirst(const VirelTagFields& fields) { return fields.stringMode == StringMode::LowFirst; }

std::string WrittenText(const CScanTag& record) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  return text::Utf16ToAnsi(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
}

std::optional<Request> StringWrite(const CScanTag& record, const VirelTagFields& fields) {
  // The size given is the tag's, not the length of the written text.
  const std::vector<std::uint8_t> wire =
      protocols::TextToRegisters(WrittenText(record), static_cast<std::size_t>(record.dataSize), LowFirst(fields));
  return modbus::WriteRegisters(modbus::fc::kWriteMultipleRegisters, fields.modbus.address, wire);
}

std::optional<Request> CoilArrayWrite(const CScanTag& record, const VirelTagFields& fields) {
  // The first factor is size_t, so the product isn't formed in a narrower type.
  const std::size_t count = std::size_t{record.arrayRows} * record.arrayColumns;
  CVariantValue elements(record.writeValue);
  try {
    // Failure arrives as a thrown int and is turned into "no request".
    elements.ChangeArrayType(VT_BOOL);
  } catch (int) {
    return std::nullopt;
  }
  const auto* data = static_cast<const std::uint8_t*>(elements.GetDataPtr());
  // A VT_BOOL element takes two bytes, so 10 coils need at least 20 bytes; a shorter array is
  // refused before the loop could read past it.
  if (data == nullptr || elements.GetDataSize() < 2 * count) return std::nullopt;
  std::vector<std::uint8_t> coils(count);
  // Either byte being non-zero means on, so both FF FF (VARIANT_TRUE) and 01 00 give 1.
  for (std::size_t i = 0; i < count; ++i) coils[i] = (data[2 * i] | data[2 * i + 1]) != 0 ? 1 : 0;
  return modbus::WriteMultipleCoils(fields.modbus.address, coils);
}

// A counter's value (or array) as four-byte registers.
std::optional<Request> CounterWrite(CScanTag& record, const VirelTagFields& fields) {
  std::uint8_t wire[modbus::kMaxWriteDataBytes];
  const std::optional<std::size_t> bytes = modbus::EncodeTcpValue(record, wire);
  if (!bytes) return std::nullopt;
  // Only the encoded part of the buffer is sent, not its full size.
  return modbus::WriteRegisters(fields.modbus.writeFunction, fields.modbus.address, std::span(wire).first(*bytes),
                                UnitBytes(fields));
}

}  // namespace

std::optional<Request> BuildVirelRead(CScanTag& record) {
  VirelTagFields& fields = FieldsOf(record);
  const bool bits = modbus::IsCoilArea(fields.modbus.area);
  const kit::ReadSpan span = kit::ReadSpanOf(record, fields.modbus.address, bits, UnitBytes(fields));
  // Recorded in the tag as well as put into the request, so the span is still known once the
  // request has been sent.
  fields.modbus.start = span.start;
  fields.modbus.count = span.count;
  fields.modbus.expectedBytes = span.dataBytes;
  if (bits) return modbus::ReadBits(fields.modbus.readFunction, span.start, span.count);
  return modbus::ReadRegisters(fields.modbus.readFunction, span.start, span.count, UnitBytes(fields));
}

std::optional<Request> BuildVirelWrite(CScanTag& record, std::uint16_t currentRegister) {
  const VirelTagFields& fields = FieldsOf(record);
  // The element type is used, so an array goes by the type of its elements. `currentRegister`
  // matters only on the last path, the shared write.
  const DATATYPE type = kit::ElementType(record);
  if (type == DATATYPE_STRING) return StringWrite(record, fields);
  if (type == DATATYPE_BOOLEAN && record.flags.isArray) return CoilArrayWrite(record, fields);
  if (fields.counter) return CounterWrite(record, fields);
  return modbus::BuildTcpWrite(record, currentRegister);
}

bool DecodeVirelValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit) {
  const VirelTagFields& fields = FieldsOf(record);
  const auto type = static_cast<DATATYPE>(record.dataType);
  const protocols::WordOrder order = modbus::TcpWordOrder(fields.modbus);
  if (type == DATATYPE_STRING) {
    record.value.SetStringA(
        protocols::TextFromRegisters(data, static_cast<std::size_t>(record.dataSize), LowFirst(fields)).c_str());
    return true;
  }
  if (type == DATATYPE_BOOLEAN && modbus::IsCoilArea(fields.modbus.area)) {
    // `coilBit` is the position within a byte, 0 to 7: 3 gives the mask 0x08. From 8 up the cast
    // would leave a mask of 0.
    return kit::DecodeCoil(data, static_cast<std::uint8_t>(1u << coilBit), record.value);
  }
  // Must come before the general register bit below: a counter's bit can lie anywhere in 32 bits,
  // so both words are joined in the tag's word order first. With the value 0x00020000, bit 17
  // reads as 1.
  if (type == DATATYPE_BOOLEAN && fields.counter) {
    if (data.size() < 4) return false;
    record.value.SetBool((protocols::GetU32(data.first<4>(), order) >> fields.bit & 1u) != 0);
    return true;
  }
  if (type == DATATYPE_BOOLEAN) return kit::DecodeRegisterBit(data, fields.modbus.bitMask, order, record.value);
  return kit::DecodeRegisterValue(type, data, order, record.value);
}

void ShowWrittenValue(CScanTag& record) {
  if (!FieldsOf(record).writeOnly) return;
  if (record.dataType == DATATYPE_STRING) {
    // The text goes into registers and back, so the value shown is what the tag's size holds and
    // not simply what was entered. Both directions use the same byte order, which therefore
    // cancels out, whatever the tag's string mode.
    const std::vector<std::uint8_t> sent =
        protocols::TextToRegisters(WrittenText(record), static_cast<std::size_t>(record.dataSize), false);
    record.value.SetStringA(protocols::TextFromRegisters(sent, sent.size(), false).c_str());
    return;
  }
  record.value = record.writeValue;
}

}  // namespace nx::virel

/*
 * Turns capture headers and records into the bytes of the capture file and reads the header's
 * count back. Values are written field by field in little-endian order, so the layout does not
 * depend on how structures sit in memory. The order here must match ReadOpcDiagRecord, which has
 * no field tags to go by.
 */
#include "server/opc/diagnostics/opcdiag_format.h"

#include "platform/com/guid.h"

namespace nx::opc {
namespace {

constexpr GUID kFormatId{0x5e339e6b, 0xc3a3, 0x4b89, {0x84, 0x36, 0x3f, 0x25, 0xa9, 0xb0, 0x0d, 0x6f}};

void WriteString(bytes::ByteWriter& writer, const std::u16string& text) {
  writer.u32le(static_cast<std::uint32_t>(text.size()));
  for (const char16_t unit : text) writer.u16le(static_cast<std::uint16_t>(unit));
}

}  // namespace

// SYSTEMTIME has no comparison of its own, so a field added to the record or its time must be
// added here too.
bool DiagnosticRecord::operator==(const DiagnosticRecord& other) const {
  const SYSTEMTIME& a = start.calendar;
  const SYSTEMTIME& b = other.start.calendar;
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek && a.wDay == b.wDay &&
         a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds &&
         start.millisecondsOfDay == other.start.millisecondsOfDay && start.dayOfYear == other.start.dayOfYear &&
         label == other.label && lines == other.lines;
}

void WriteOpcDiagHeader(std::vector<std::uint8_t>& out, std::uint32_t count) {
  bytes::ByteWriter writer(out);
  writer.u32le(kFormatId.Data1);
  writer.u16le(kFormatId.Data2);
  writer.u16le(kFormatId.Data3);
  writer.bytes(kFormatId.Data4, sizeof kFormatId.Data4);
  writer.u16le(kOpcDiagVersion);
  writer.u16le(0);
  writer.u32le(count);
}

bool ReadOpcDiagHeader(bytes::ByteReader& reader, std::uint32_t& count) {
  // Skips the 16-byte identifier, the version and the reserved word: 16 + 2 + 2 = 20.
  return reader.skip(20) && reader.u32le(count);
}

void WriteOpcDiagRecord(std::vector<std::uint8_t>& out, const DiagnosticRecord& record) {
  bytes::ByteWriter writer(out);
  const SYSTEMTIME& t = record.start.calendar;
  // wDayOfWeek comes before wDay, as in SYSTEMTIME itself.
  for (const WORD field : {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds})
    writer.u16le(field);
  writer.u32le(record.start.millisecondsOfDay);
  writer.u32le(record.start.dayOfYear);
  WriteString(writer, record.label);
  // A label of 4 units and one line of 10 give 24 + (4 + 8) + 4 + (4 + 20) = 64 bytes.
  writer.u32le(static_cast<std::uint32_t>(record.lines.size()));
  for (const std::u16string& line : record.lines) WriteString(writer, line);
}

}  // namespace nx::opc

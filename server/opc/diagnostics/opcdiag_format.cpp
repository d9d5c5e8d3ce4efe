#include "server/opc/diagnostics/opcdiag_format.h"

#include "platform/com/guid.h"

namespace nx::opc {
namespace {

constexpr GUID kFormatId{0x5e339e6b, 0xc3a3, 0x4b89, {0x84, 0x36, 0x3f, 0x25, 0xa9, 0xb0, 0x0d, 0x6f}};

bool IsLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

void WriteString(bytes::ByteWriter& writer, const std::u16string& text) {
  writer.u32le(static_cast<std::uint32_t>(text.size()));
  for (const char16_t unit : text) writer.u16le(static_cast<std::uint16_t>(unit));
}

}  // namespace

bool DiagnosticRecord::operator==(const DiagnosticRecord& other) const {
  const SYSTEMTIME& a = start.time;
  const SYSTEMTIME& b = other.start.time;
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek && a.wDay == b.wDay &&
         a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds &&
         start.timeOfDay == other.start.timeOfDay && start.dayOfYear == other.start.dayOfYear && label == other.label &&
         lines == other.lines;
}

DiagnosticTime MakeDiagnosticTime(const SYSTEMTIME& local) {
  static constexpr unsigned kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  DiagnosticTime result;
  result.time = local;
  result.timeOfDay = ((local.wHour * 60u + local.wMinute) * 60u + local.wSecond) * 1000u + local.wMilliseconds;
  unsigned day = local.wDay > 0 ? local.wDay - 1u : 0u;
  for (unsigned month = 1; month < local.wMonth && month <= 12; ++month) {
    day += kMonthDays[month - 1] + (month == 2 && IsLeapYear(local.wYear) ? 1 : 0);
  }
  result.dayOfYear = day;
  return result;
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
  return reader.skip(20) && reader.u32le(count);
}

void WriteOpcDiagRecord(std::vector<std::uint8_t>& out, const DiagnosticRecord& record) {
  bytes::ByteWriter writer(out);
  const SYSTEMTIME& t = record.start.time;
  for (const WORD field : {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds})
    writer.u16le(field);
  writer.u32le(record.start.timeOfDay);
  writer.u32le(record.start.dayOfYear);
  WriteString(writer, record.label);
  writer.u32le(static_cast<std::uint32_t>(record.lines.size()));
  for (const std::u16string& line : record.lines) WriteString(writer, line);
}

}  // namespace nx::opc

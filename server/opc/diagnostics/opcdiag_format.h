// The ".opcdiag" capture file: a 24-byte header (format GUID, version 1, reserved, record count)
// and one record per diagnostic event (start time, label, lines), little-endian, strings as a
// 32-bit count of UTF-16 units without terminator.
//
// Reading accepts any source with `bytes(n, dst)` and `remaining()` (a ByteReader, a file): a
// count is checked against the bytes left before anything is allocated, so a damaged or
// foreign file is refused and never sizes memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"
#include "platform/win/time.h"
#include "server/runtime/event_log/event_time.h"

namespace nx::opc {

inline constexpr std::size_t kOpcDiagHeaderSize = 24;
inline constexpr std::uint16_t kOpcDiagVersion = 1;
// A string count above this makes a record unreadable.
inline constexpr std::uint32_t kOpcDiagMaxString = 65535;

// An event's start is stored as the event log stores its times: local calendar time,
// milliseconds since midnight and the 0-based day of the year.
using DiagnosticTime = eventlog::EventTime;

struct DiagnosticRecord {
  DiagnosticTime start;
  std::u16string label;
  std::vector<std::u16string> lines;
  bool operator==(const DiagnosticRecord& other) const;
};

enum class RecordRead { kOk, kShort, kStringTooLong };

void WriteOpcDiagHeader(std::vector<std::uint8_t>& out, std::uint32_t count);
// The record count of a header (identifier and version are not checked); false when short.
bool ReadOpcDiagHeader(bytes::ByteReader& reader, std::uint32_t& count);
void WriteOpcDiagRecord(std::vector<std::uint8_t>& out, const DiagnosticRecord& record);

namespace detail {

template <typename Source>
RecordRead ReadString(Source& source, std::u16string& text) {
  std::uint8_t raw[4];
  if (!source.bytes(4, raw)) return RecordRead::kShort;
  bytes::ByteReader countReader(raw, 4);
  std::uint32_t count = 0;
  countReader.u32le(count);
  if (count > kOpcDiagMaxString) return RecordRead::kStringTooLong;
  if (std::uint64_t{count} * 2 > source.remaining()) return RecordRead::kShort;
  std::vector<std::uint8_t> units(std::size_t{count} * 2);
  if (!source.bytes(units.size(), units.data())) return RecordRead::kShort;
  bytes::ByteReader reader(units.data(), units.size());
  text.assign(count, u'\0');
  for (char16_t& unit : text) {
    std::uint16_t value = 0;
    reader.u16le(value);
    unit = static_cast<char16_t>(value);
  }
  return RecordRead::kOk;
}

}  // namespace detail

// Reads one record from the source's current position.
template <typename Source>
RecordRead ReadOpcDiagRecord(Source& source, DiagnosticRecord& record) {
  std::uint8_t head[24];
  if (!source.bytes(sizeof head, head)) return RecordRead::kShort;
  bytes::ByteReader reader(head, sizeof head);
  SYSTEMTIME& t = record.start.calendar;
  for (WORD* field :
       {&t.wYear, &t.wMonth, &t.wDayOfWeek, &t.wDay, &t.wHour, &t.wMinute, &t.wSecond, &t.wMilliseconds}) {
    std::uint16_t value = 0;
    reader.u16le(value);
    *field = value;
  }
  std::uint32_t timeOfDay = 0;
  std::uint32_t dayOfYear = 0;
  reader.u32le(timeOfDay);
  reader.u32le(dayOfYear);
  record.start.millisecondsOfDay = timeOfDay;
  record.start.dayOfYear = dayOfYear;
  if (const RecordRead read = detail::ReadString(source, record.label); read != RecordRead::kOk) return read;
  std::uint8_t raw[4];
  if (!source.bytes(4, raw)) return RecordRead::kShort;
  bytes::ByteReader countReader(raw, 4);
  std::uint32_t lineCount = 0;
  countReader.u32le(lineCount);
  // Every line takes at least its 4-byte count.
  if (std::uint64_t{lineCount} * 4 > source.remaining()) return RecordRead::kShort;
  record.lines.assign(lineCount, std::u16string());
  for (std::u16string& line : record.lines) {
    if (const RecordRead read = detail::ReadString(source, line); read != RecordRead::kOk) return read;
  }
  return RecordRead::kOk;
}

}  // namespace nx::opc

/*
 * Reads and writes an event field by field; both functions must keep the same order, in which the
 * user comes before the source and the message, unlike in the struct.
 */
#include "server/runtime/event_log/event_record.h"

#include <cstdint>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"

namespace nx::eventlog {

void CEventRecord::Read(CFile* file) {
  using nx::tables::records::Read;
  // Dropped, but it must be consumed to reach the time.
  Read<std::uint16_t>(file);  // reserved
  time.Read(file);
  type = Read<std::uint32_t>(file);
  ReadArchiveString(file, user);
  ReadArchiveString(file, source);
  ReadArchiveString(file, message);
}

void CEventRecord::Write(CFile* file) const {
  using nx::tables::records::Write;
  Write<std::uint16_t>(file, 0);
  time.Write(file);
  Write<std::uint32_t>(file, type);
  WriteArchiveString(file, user);
  WriteArchiveString(file, source);
  WriteArchiveString(file, message);
}

}  // namespace nx::eventlog

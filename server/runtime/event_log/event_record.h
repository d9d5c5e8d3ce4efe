// One event of the log, and its stored form: a reserved 16-bit word, the 24 bytes of the
// time, the type (32-bit) and the user, the source and the message as record strings.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/runtime/event_log/event_time.h"

class CFile;

namespace nx::eventlog {

// Event types.
inline constexpr DWORD kEventInformation = 0;
inline constexpr DWORD kEventWarning = 1;
inline constexpr DWORD kEventError = 2;
inline constexpr DWORD kEventFourth = 3;

struct CEventRecord {
  // The fewest bytes a stored record takes: every string empty.
  static constexpr DWORD kMinStoredBytes = 2 + EventTime::kStoredBytes + 4 + 3 * 4;

  DWORD type = kEventInformation;
  EventTime time;
  CString source;
  CString message;
  CString user;

  // Raises the int -1 on a short read or a string count above the record string limit.
  void Read(CFile* file);
  // Raises the int -1 for a string too long to be read back; file errors as the file raises them.
  void Write(CFile* file) const;
};

}  // namespace nx::eventlog

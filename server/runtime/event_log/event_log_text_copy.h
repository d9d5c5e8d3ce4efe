// The events of a log file as text beside it, so that an operator's tools (grep, less,
// tail -f) read them where the log file's records are not: the file at the log file's path
// with ".txt" added ("nexhost.log.txt"), one line per event, oldest first, in UTF-8:
//
//   2026-12-28 14:03:05.123<TAB>Warning<TAB>user<TAB>source<TAB>message
//
// with the event's local time, its type (Information, Warning, Error, or its number), and
// every tab, carriage return and line feed of a field written as a space. The store that
// owns it keeps it holding the same records as the log file: written anew whenever the log
// file is opened, trimmed or cleared, and a line added with every record. The log file stays
// the record of the events: a text file that cannot be written is left as it is.
//
// Not thread-safe: its store calls it under the store's lock.
#pragma once

#include <functional>
#include <string>

#include "platform/files/file.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/runtime/event_log/event_record.h"

namespace nx::eventlog {

class CEventLogTextCopy {
 public:
  // Gives record `index`; false when it cannot be read.
  using RecordSource = std::function<bool(DWORD index, CEventRecord& record)>;

  static CString PathFor(const CString& logPath) { return logPath + u".txt"; }
  // One event's line, with its line feed.
  static std::string LineOf(const CEventRecord& record);

  ~CEventLogTextCopy() { Close(); }

  // The file to keep (empty: none); the one kept so far is let go, not deleted.
  void SetPath(const CString& path);
  const CString& Path() const { return m_path; }
  // Writes the file anew with `count` records of `source`, oldest first; a record that
  // cannot be read ends it there.
  void Rewrite(DWORD count, const RecordSource& source);
  void Append(const CEventRecord& record);
  // Lets go of the file.
  void Close() { m_file.Abort(); }
  // Lets go of the file and deletes it.
  void Remove();

 private:
  CString m_path;
  CFile m_file;  // open for appending once written
};

}  // namespace nx::eventlog

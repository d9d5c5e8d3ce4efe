/*
 * Keeps a text file in step with a log's records, one line for each. Rewrite builds the file anew
 * through a buffered writer and then reopens it in m_file, positioned at the end; Append adds
 * single lines through that handle. A closed m_file means there is no text copy at present, and
 * Append then does nothing until a later Rewrite succeeds. LineOf formats the line for both.
 */
#include "server/runtime/event_log/event_log_text_copy.h"

#include <cstdio>

#include "platform/text/utf.h"
#include "server/model/persistence/buffered_file.h"

namespace nx::eventlog {
namespace {

// Indexed by the record's type: 1 gives "Warning", while a type past the table, such as 7, is
// written as its number.
constexpr const char* kTypeNames[] = {"Information", "Warning", "Error"};

// A field of the line: its tabs and line breaks become spaces, so that the line stays one
// line of five tab-separated fields.
std::string Field(const CString& text) {
  std::string field = nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(text));
  for (char& c : field) {
    // Replacing single bytes is sound in UTF-8, because bytes of multi-byte characters are all
    // 0x80 or above and cannot equal a tab or line break.
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return field;
}

}  // namespace

std::string CEventLogTextCopy::LineOf(const CEventRecord& record) {
  const SYSTEMTIME& t = record.time.calendar;
  // The usual result has 23 characters. Even seven five-digit WORD values with their six
  // separators need only 41, so the buffer holds any calendar value.
  char time[64];
  std::snprintf(time, sizeof time, "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                t.wSecond, t.wMilliseconds);
  std::string line = time;
  line += '\t';
  line += record.type < std::size(kTypeNames) ? kTypeNames[record.type] : std::to_string(record.type);
  for (const CString* field : {&record.user, &record.source, &record.message}) {
    line += '\t';
    line += Field(*field);
  }
  line += '\n';
  return line;
}

void CEventLogTextCopy::SetPath(const CString& path) {
  // Setting the same path again keeps the open handle, so appending goes on undisturbed.
  if (path == m_path) return;
  Close();
  m_path = path;
}

void CEventLogTextCopy::Rewrite(DWORD count, const RecordSource& source) {
  Close();
  if (m_path.IsEmpty()) return;
  {
    CBufferedFile file;
    if (!file.Open(m_path, CFile::modeCreate | CFile::modeWrite)) return;
    try {
      CEventRecord record;
      for (DWORD index = 0; index < count && source(index, record); ++index) {
        const std::string line = LineOf(record);
        file.Write(line.data(), static_cast<UINT>(line.size()));
      }
      file.Close();
    } catch (...) {
      file.Abort();
      return;
    }
  }
  // modeNoTruncate keeps the lines just written, and seeking to the end puts the next Append
  // behind them.
  if (m_file.Open(m_path, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate)) {
    try {
      m_file.SeekToEnd();
    } catch (...) {
      Close();
    }
  }
}

void CEventLogTextCopy::Append(const CEventRecord& record) {
  if (m_file.m_hFile == CFile::hFileNull) return;
  const std::string line = LineOf(record);
  try {
    m_file.Write(line.data(), static_cast<UINT>(line.size()));
  } catch (...) {
    // The log file holds the event; the text copy is written anew at the next opening.
    Close();
  }
}

void CEventLogTextCopy::Remove() {
  // The file's own handle must be released before the file can be deleted.
  Close();
  if (m_path.IsEmpty()) return;
  try {
    CFile::Remove(m_path);
  } catch (...) {
  }
}

}  // namespace nx::eventlog

// The stores' text forms: the column text of chosen events for the clipboard, and the text
// export of a whole store.
#include <algorithm>
#include <array>
#include <string>

#include "platform/text/ansi.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/persistence/buffered_file.h"
#include "server/runtime/event_log/event_log_file.h"
#include "server/runtime/event_log/event_log_texts.h"

namespace nx::eventlog {
namespace {

constexpr int kColumns = 6;
// Position of the type in a Row. It must agree with the order in ColumnsOf and in the titles,
// since this column gets the fixed width instead of a measured one.
constexpr int kTypeColumn = 2;
constexpr int kTypeWidth = 8;
constexpr int kColumnGap = 3;
// Each field of the text export is cut to this many bytes.
constexpr std::size_t kMaxExportField = 511;
constexpr char kExportHead[] = "*** Best viewed with word wrap disabled ***\r\n\r\n";
constexpr char kExportGap[] = "   ";

using Row = std::array<CString, kColumns>;

// Turns a record into its six cells: date, time, type number, user, source, message. The titles in
// WriteSelectionAsText follow the same order.
Row ColumnsOf(const CEventRecord& record) {
  CString type;
  type.Format(u"%1d", record.type);
  return {record.time.FormatDate(), record.time.FormatTime(), type, record.user, record.source, record.message};
}

void AppendPadded(std::u16string& line, const CString& text, int width) {
  line += static_cast<const WCHAR*>(text);
  // Text as long as the width or longer is added whole and without spaces, so a cell is never cut.
  // "abc" at width 6 gets three spaces.
  if (text.GetLength() < width) line.append(static_cast<std::size_t>(width - text.GetLength()), u' ');
}

std::string ExportField(const CString& text) {
  std::string field = nx::text::Utf16ToAnsi(static_cast<const WCHAR*>(text));
  // The limit applies to the converted bytes, not to the UTF-16 units, so the cut has to come
  // after the conversion.
  if (field.size() > kMaxExportField) field.resize(kMaxExportField);
  return field;
}

}  // namespace

// Collects all the rows before it writes anything, because the column widths depend on every
// chosen record. One unreadable record therefore returns false with `out` untouched.
bool CEventLogFile::WriteSelectionAsText(const std::vector<DWORD>& indices, CFile& out) {
  auto lock = Hold();
  if (!lock) return false;
  std::vector<Row> rows;
  rows.reserve(indices.size());
  CEventRecord record;
  for (const DWORD index : indices) {
    if (!GetRecord(index, record, true, true)) return false;
    rows.push_back(ColumnsOf(record));
  }
  std::array<int, kColumns> widths{};
  for (int column = 0; column < kColumns; ++column) {
    int longest = 0;
    for (const Row& row : rows) longest = std::max(longest, row[column].GetLength());
    // A longest user name of 5 characters gives a column of 8, which leaves the gap of 3 before
    // the next one. The type column is 8 wide whatever it holds.
    widths[column] = column == kTypeColumn ? kTypeWidth : longest + kColumnGap;
  }
  const Row titles = {nx::model::host::ServerText(kTextDateTitle),   nx::model::host::ServerText(kTextTimeTitle),
                      nx::model::host::ServerText(kTextTypeTitle),   nx::model::host::ServerText(kTextUserTitle),
                      nx::model::host::ServerText(kTextSourceTitle), nx::model::host::ServerText(kTextMessageTitle)};
  std::u16string text;
  const auto appendLine = [&](const Row& row) {
    for (int column = 0; column < kColumns; ++column) AppendPadded(text, row[column], widths[column]);
    text += u"\r\n";
  };
  appendLine(titles);
  for (const Row& row : rows) appendLine(row);
  // Clipboard text ends at a zero character, so the terminator is part of the bytes written.
  text += u'\0';
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    // Each UTF-16 unit goes out low byte first: 'A', 0x0041, becomes the bytes 41 00.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  try {
    out.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  } catch (...) {
    return false;
  }
  return true;
}

// Writes a heading and then one line per record, in index order, with the lock held throughout so
// that m_count and the records cannot change midway. An unreadable record or a file error aborts
// the file and returns false.
bool CEventLogFile::ExportText(const WCHAR* path) {
  auto lock = Hold();
  if (!lock) return false;
  CBufferedFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return false;
  try {
    // The size of the array counts its terminating zero, which must not reach the file.
    file.Write(kExportHead, sizeof kExportHead - 1);
    CEventRecord record;
    for (DWORD index = 0; index < m_count; ++index) {
      if (!ReadRecordAt(index, record)) {
        file.Abort();
        return false;
      }
      std::string line = ExportField(record.time.FormatDate());
      // Date, time, user, source and message are exported; the event type is not. Each field is
      // cut on its own, so a long message cannot shorten the others.
      for (const CString& field : {record.time.FormatTime(), record.user, record.source, record.message}) {
        line += kExportGap;
        line += ExportField(field);
      }
      line += "\r\n";
      file.Write(line.data(), static_cast<UINT>(line.size()));
    }
    // Closing can still fail while the last buffered bytes are written, so it stays inside the try
    // and such a failure also returns false.
    file.Close();
  } catch (...) {
    file.Abort();
    return false;
  }
  return true;
}

}  // namespace nx::eventlog

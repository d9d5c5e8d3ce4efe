/*
 * Turns captured diagnostic records into the bytes of a file, either in the binary format or as
 * readable text. Both exports build the whole file in memory and keep the order of the records;
 * the text one sends each piece through Append, which converts it to 8-bit text.
 */
#include "server/opc/diagnostics/capture_export.h"

#include <string_view>

#include "platform/text/ansi.h"
#include "platform/text/compare.h"
#include "platform/text/format.h"

namespace nx::opc {
namespace {

// Text is converted in pieces of at most this many bytes.
constexpr std::size_t kPieceLimit = 1024;

void Append(std::vector<std::uint8_t>& out, const std::u16string& text) {
  std::string piece = text::Utf16ToAnsi(text);
  // The limit is per call and counts converted bytes; what lies beyond it is dropped.
  if (piece.size() > kPieceLimit) piece.resize(kPieceLimit);
  out.insert(out.end(), piece.begin(), piece.end());
}

}  // namespace

bool IsTextExportName(const std::u16string& path) {
  constexpr std::u16string_view kExtension = u".txt";
  // The length test comes first because the subtraction would wrap for a shorter path. "a.TXT"
  // compares from offset 5 - 4 = 1 and matches.
  return path.size() >= kExtension.size() &&
         text::CompareNoCase(std::u16string_view(path).substr(path.size() - kExtension.size()), kExtension) == 0;
}

std::vector<std::uint8_t> ExportCaptureFile(const std::vector<DiagnosticRecord>& records) {
  std::vector<std::uint8_t> out;
  // The record count goes into the header, so it must equal the number of records written after
  // it.
  WriteOpcDiagHeader(out, static_cast<std::uint32_t>(records.size()));
  for (const DiagnosticRecord& record : records) WriteOpcDiagRecord(out, record);
  return out;
}

std::vector<std::uint8_t> ExportCaptureText(const std::vector<DiagnosticRecord>& records) {
  std::vector<std::uint8_t> out;
  Append(out, u"*** Best viewed with word wrap disabled ***\r\n\r\n");
  for (const DiagnosticRecord& record : records) {
    const SYSTEMTIME& t = record.start.calendar;
    Append(out, static_cast<const char16_t*>(record.start.FormatDate()));
    // Zero-padded to a fixed width, as in " 09:05:07.042 "; the outer spaces part the time from
    // the date and the label.
    Append(out, text::Format(u" %02d:%02d:%02d.%03d ", t.wHour, t.wMinute, t.wSecond, t.wMilliseconds));
    Append(out, record.label);
    Append(out, u"\r\n");
    for (const std::u16string& line : record.lines) {
      // Tab, line and line end are appended separately, so a line cut at the limit still ends in
      // CR LF.
      Append(out, u"\t");
      Append(out, line);
      Append(out, u"\r\n");
    }
  }
  return out;
}

}  // namespace nx::opc

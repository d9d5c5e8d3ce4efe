#include "server/ui/diagnostics/frame_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/mfc/cstring.h"
#include "platform/ui/dc.h"

namespace nx::diagnostics {
namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

bool Printable(BYTE value) { return value >= 0x20 && value <= 0x7F; }

const char16_t* Marker(int direction) {
  if (direction == kDirectionTx) return u"%s %s  TX: ";
  if (direction == kDirectionRx) return u"%s %s  RX: ";
  return u"%s %s  ??: ";
}

SYSTEMTIME LocalCaptureTime(const FILETIME& captured) {
  SYSTEMTIME time{};
  FILETIME local{};
  if (FileTimeToLocalFileTime(&captured, &local)) FileTimeToSystemTime(&local, &time);
  return time;
}

// The capture time's texts, in local time: month/day/two-digit year, and a 24-hour clock
// with seconds and milliseconds.
std::u16string FormatCaptureDate(const SYSTEMTIME& time) {
  CString text;
  text.Format(u"%u/%u/%02u", static_cast<unsigned>(time.wMonth), static_cast<unsigned>(time.wDay),
              static_cast<unsigned>(time.wYear % 100));
  return static_cast<const WCHAR*>(text);
}

std::u16string FormatCaptureTime(const SYSTEMTIME& time) {
  CString text;
  text.Format(u"%02u:%02u:%02u.%03u", static_cast<unsigned>(time.wHour), static_cast<unsigned>(time.wMinute),
              static_cast<unsigned>(time.wSecond), static_cast<unsigned>(time.wMilliseconds));
  return static_cast<const WCHAR*>(text);
}

// A line pitch of five digit heights: two for each track and one of space.
constexpr int kLinePitchDigits = 5;

// Draws the bytes of one record from `start`, `perLine` to a line from `top` on its track
// (`trackOffset` below the line's top), in lines from `firstLine` of the record on; false
// when the rectangle's bottom ended it. `top` moves to the line after the record's last.
bool DrawRecord(CDC& dc, const CFrameRecord& record, DWORD start, DWORD perLine, const CRect& rect, CSize digit,
                CFont* large, LONG trackOffset, LONG& top) {
  for (DWORD index = start; index < record.length; ++index) {
    const LONG y = top + trackOffset;
    if (y + digit.cy >= rect.bottom) return false;
    const LONG x = rect.left + static_cast<LONG>((index - start) % perLine) * 2 * digit.cx;
    const BYTE value = record.bytes[index];
    if (large != nullptr && Printable(value)) {
      CFont* normal = dc.SelectObject(large);
      dc.TextOut(x, y, CString(std::u16string(1, static_cast<char16_t>(value)).c_str()));
      dc.SelectObject(normal);
    } else {
      dc.TextOut(x, y, CString(std::u16string(1, kHexDigits[value >> 4]).c_str()));
      dc.TextOut(x + digit.cx, y + digit.cy, CString(std::u16string(1, kHexDigits[value & 0xF]).c_str()));
    }
    if ((index - start + 1) % perLine == 0 || index + 1 == record.length) {
      top += kLinePitchDigits * digit.cy;
    }
  }
  return true;
}

DWORD LinesOf(DWORD length, DWORD perLine) { return (length + perLine - 1) / perLine; }

}  // namespace

void CFrameRecord::Reset() {
  direction = kDirectionNone;
  bytes.reset();
  length = 0;
}

void CFrameBuffer::Add(int direction, const BYTE* bytes, DWORD length) {
  if (m_limit == 0 || length == 0 || bytes == nullptr) return;
  std::unique_ptr<CFrameRecord> record;
  if (m_free.empty()) {
    record = std::make_unique<CFrameRecord>();
  } else {
    record = std::move(m_free.back());
    m_free.pop_back();
  }
  record->bytes.reset(new (std::nothrow) BYTE[length]);
  if (record->bytes) {
    std::memcpy(record->bytes.get(), bytes, length);
    record->length = length;
    record->direction = direction;
  }
  GetSystemTimeAsFileTime(&record->captured);
  m_total += record->length;
  m_records.push_back(std::move(record));
  Trim();
}

void CFrameBuffer::Trim() {
  // Records without bytes count for one each, so that they cannot pile up either.
  while (m_total > m_limit || m_records.size() > m_limit) {
    CFrameRecord& oldest = *m_records.front();
    const DWORD excess = m_total - std::min(m_total, m_limit);
    if (excess > 0 && oldest.length > excess) {
      std::memmove(oldest.bytes.get(), oldest.bytes.get() + excess, oldest.length - excess);
      oldest.length -= excess;
      m_total -= excess;
    } else {
      DropOldest();
    }
  }
}

void CFrameBuffer::DropOldest() {
  std::unique_ptr<CFrameRecord> oldest = std::move(m_records.front());
  m_records.pop_front();
  m_total -= oldest->length;
  oldest->Reset();
  m_free.push_back(std::move(oldest));
}

void CFrameBuffer::Clear() {
  while (!m_records.empty()) DropOldest();
}

void CFrameBuffer::SetLimit(DWORD limit) {
  limit = std::min(limit, kMaxBufferSize);
  if (limit == m_limit) return;
  m_limit = limit;
  Trim();
}

std::u16string CFrameBuffer::WriteText() const {
  std::u16string text;
  for (const auto& record : m_records) {
    const SYSTEMTIME captured = LocalCaptureTime(record->captured);
    CString head;
    head.Format(Marker(record->direction), FormatCaptureDate(captured).c_str(), FormatCaptureTime(captured).c_str());
    text += static_cast<const WCHAR*>(head);
    for (DWORD index = 0; index < record->length; ++index) {
      const BYTE value = record->bytes[index];
      text += kHexDigits[value >> 4];
      text += kHexDigits[value & 0xF];
      text += u' ';
    }
    text += u"\r\n";
  }
  return text;
}

DWORD CFrameBuffer::BytesPerLine(LONG width, LONG digitWidth) {
  // A byte is two digits wide, and one more must not reach the right edge.
  return digitWidth > 0 && width > 2 * digitWidth ? static_cast<DWORD>((width - 1) / (2 * digitWidth)) : 1;
}

DWORD CFrameBuffer::LineCount(DWORD perLine) const {
  DWORD lines = 0;
  for (const auto& record : m_records) lines += LinesOf(record->length, std::max<DWORD>(perLine, 1));
  return lines;
}

void CFrameBuffer::Draw(CDC& dc, const CRect& rect, DWORD firstLine, CFont* large) const {
  const CSize digit = dc.GetTextExtent(u"0", 1);
  const DWORD perLine = BytesPerLine(rect.Width(), digit.cx);
  LONG top = rect.top;
  DWORD skip = firstLine;
  for (const auto& record : m_records) {
    const DWORD lines = LinesOf(record->length, perLine);
    if (skip >= lines) {
      skip -= lines;
      continue;
    }
    const DWORD start = skip * perLine;
    skip = 0;
    // Each frame on lines of its own: a request on the upper track, a reply on the lower.
    dc.SetTextColor(record->direction == kDirectionTx ? m_txColour : m_rxColour);
    const LONG track = record->direction == kDirectionRx ? 2 * digit.cy : 0;
    if (!DrawRecord(dc, *record, start, perLine, rect, digit, large, track, top)) return;
  }
}

}  // namespace nx::diagnostics

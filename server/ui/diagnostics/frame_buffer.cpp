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

// The cursor of a drawing: where the next byte goes, and on which track.
struct Cursor {
  LONG x;
  LONG y;
  bool lowerTrack;
};

// Draws the bytes of one record from `start`; false when the rectangle's bottom ended it.
bool DrawRecord(CDC& dc, const CFrameRecord& record, DWORD start, const CRect& rect, CSize digit, CFont* large,
                Cursor& cursor) {
  for (DWORD index = start; index < record.length; ++index) {
    if (cursor.x + 2 * digit.cx >= rect.right) {
      // A line pitch of five digit heights: two for each track and one of space.
      cursor.x = rect.left;
      cursor.y += 5 * digit.cy;
      if (cursor.y + digit.cy >= rect.bottom) return false;
    }
    const BYTE value = record.bytes[index];
    if (large != nullptr && Printable(value)) {
      CFont* normal = dc.SelectObject(large);
      dc.TextOut(cursor.x, cursor.y, CString(std::u16string(1, static_cast<char16_t>(value)).c_str()));
      dc.SelectObject(normal);
    } else {
      dc.TextOut(cursor.x, cursor.y, CString(std::u16string(1, kHexDigits[value >> 4]).c_str()));
      dc.TextOut(cursor.x + digit.cx, cursor.y + digit.cy, CString(std::u16string(1, kHexDigits[value & 0xF]).c_str()));
    }
    cursor.x += 2 * digit.cx;
  }
  return true;
}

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

void CFrameBuffer::Draw(CDC& dc, const CRect& rect, DWORD first, CFont* large) const {
  const CSize digit = dc.GetTextExtent(u"0", 1);
  Cursor cursor{rect.left, rect.top, false};
  DWORD skip = first;
  bool drawnOne = false;
  int previous = kDirectionNone;
  for (const auto& record : m_records) {
    if (skip > 0 && skip >= record->length) {
      skip -= record->length;
      continue;
    }
    const DWORD start = std::min(skip, record->length);
    skip = 0;
    if (!drawnOne) {
      if (record->direction == kDirectionRx) {
        cursor.y += 2 * digit.cy;
        cursor.lowerTrack = true;
      }
    } else {
      if (cursor.y + digit.cy >= rect.bottom) {
        if (cursor.lowerTrack) return;
        continue;
      }
      if (record->direction != previous) {
        // A reply continues to the right of its request, on the other track.
        cursor.y += cursor.lowerTrack ? -2 * digit.cy : 2 * digit.cy;
        cursor.lowerTrack = !cursor.lowerTrack;
      }
    }
    drawnOne = true;
    previous = record->direction;
    dc.SetTextColor(record->direction == kDirectionTx ? m_txColour : m_rxColour);
    if (!DrawRecord(dc, *record, start, rect, digit, large, cursor)) return;
  }
}

}  // namespace nx::diagnostics

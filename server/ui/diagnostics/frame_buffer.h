// The frames a channel's diagnostics window keeps: the newest transmitted and received frames
// in arrival order, bounded by a number of payload bytes. Adding a frame trims the oldest
// bytes (cutting the oldest frame from its front, or dropping it whole) until the total fits
// the limit again, so a frame longer than the limit keeps only its last bytes. Records are
// recycled through a free list, so steady traffic allocates only the frames' byte arrays.
// The buffer is not locked: its owner (the terminal view) guards it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/win/time.h"
#include "platform/win/types.h"

class CDC;
class CFont;

namespace nx::diagnostics {

inline constexpr int kDirectionNone = -1;
inline constexpr int kDirectionTx = 0;
inline constexpr int kDirectionRx = 1;

// The largest limit the buffer takes; a larger one (a hand-edited setting) is lowered to it,
// so that the buffer and its text export stay bounded.
inline constexpr DWORD kMaxBufferSize = 256 * 1024;

// One captured frame.
struct CFrameRecord {
  int direction = kDirectionNone;
  std::unique_ptr<BYTE[]> bytes;
  DWORD length = 0;
  // When it was stored, in UTC: reading the clock is all a driver's thread does; the local
  // time (at the offset of that instant) is worked out when the text is written.
  FILETIME captured{};

  // Back to the state of an unfilled record, its bytes released.
  void Reset();
};

class CFrameBuffer {
 public:
  CFrameBuffer() = default;
  CFrameBuffer(const CFrameBuffer&) = delete;
  CFrameBuffer& operator=(const CFrameBuffer&) = delete;

  // Store a copy of the frame (nothing when the limit is 0 or the frame is empty), captured
  // now. When its bytes cannot be allocated, a record without bytes and with no direction
  // stands for it.
  void AddTx(const BYTE* bytes, DWORD length) { Add(kDirectionTx, bytes, length); }
  void AddRx(const BYTE* bytes, DWORD length) { Add(kDirectionRx, bytes, length); }
  // All records to the free list.
  void Clear();
  // Trims at once when the limit changed; at most kMaxBufferSize.
  void SetLimit(DWORD limit);
  DWORD GetLimit() const { return m_limit; }
  DWORD GetTotalBytes() const { return m_total; }
  std::size_t GetCount() const { return m_records.size(); }
  const std::deque<std::unique_ptr<CFrameRecord>>& Records() const { return m_records; }

  COLORREF m_txColour = 0;
  COLORREF m_rxColour = 0;

  // One line per record, oldest first: "<date> <time>  TX: " ("  RX: ", "  ??: " for a record
  // without direction), each byte as two upper-case hexadecimal digits and a space, then CR LF.
  std::u16string WriteText() const;

  // How many bytes a line of that width holds, for digits of that width (at least one).
  static DWORD BytesPerLine(LONG width, LONG digitWidth);
  // The lines the frames take, `perLine` bytes to a line, each frame on lines of its own.
  DWORD LineCount(DWORD perLine) const;
  // Draws the frames from line `firstLine` on into `rect` in the DC's font (the normal font),
  // each frame on lines of its own, TX frames on the upper track of a line, RX frames on the
  // lower one, each byte as two staggered digits; with `large`, printable bytes (0x20 to
  // 0x7F) as one character in that font instead. A line is five digit heights high.
  void Draw(CDC& dc, const CRect& rect, DWORD firstLine, CFont* large) const;

 private:
  void Add(int direction, const BYTE* bytes, DWORD length);
  void Trim();
  // Unlinks the oldest record into the free list.
  void DropOldest();

  std::deque<std::unique_ptr<CFrameRecord>> m_records;  // oldest first
  std::vector<std::unique_ptr<CFrameRecord>> m_free;
  DWORD m_total = 0;
  DWORD m_limit = 0;
};

}  // namespace nx::diagnostics

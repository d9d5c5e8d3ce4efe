// CBufferView: the terminal of a channel's diagnostics window (its top pane). It keeps the
// channel's newest frames in a frame buffer and draws them as hexadecimal bytes, each frame
// on lines of its own, transmitted on a line's upper track and received on its lower one; it
// copies or saves them as text, follows
// the newest frames (auto scroll), pauses, and edits its display settings, which it keeps in
// the section "Diagnostics" of the server's ini file.
//
// Threads: drivers' threads hand frames in (AddTx, AddRx) through the window, under the
// channel's lock and the window's frame lock; everything else runs on the user-interface
// thread. The view lock guards the buffer and the flags and is held for a whole paint; a
// driver's thread waits for it at most one repaint interval and otherwise drops the frame,
// so a slow paint never holds up a channel. The paused flag and the colours are read without
// the lock, for display.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/frame/scroll_view.h"
#include "platform/ui/gdi.h"
#include "server/ui/diagnostics/channel_link.h"
#include "server/ui/diagnostics/frame_buffer.h"
#include "server/ui/diagnostics/view_lock.h"

class CFrameWnd;

namespace nx::diagnostics {

// The terminal's font when none is stored, and the one it falls back to.
inline constexpr const WCHAR* kDefaultFace = u"Terminal";
inline constexpr int kDefaultFontSize = 9;

// The window's repaint interval, and so the longest a driver's thread waits for the view.
inline constexpr std::chrono::milliseconds kRepaintInterval{100};

inline constexpr int kDisplayHex = 0;
inline constexpr int kDisplayCharacters = 1;

class CBufferView : public CScrollView {
 public:
  // Reads the settings.
  CBufferView();
  ~CBufferView() override;

  void SetChannel(std::shared_ptr<ChannelLink> link) { m_link = std::move(link); }

  // A driver's thread: stores the frame unless capture is paused, or pause on error is on
  // and a failed read or write was counted since the last snapshot (which pauses it).
  void AddTx(const BYTE* bytes, DWORD length) { Add(kDirectionTx, bytes, length); }
  void AddRx(const BYTE* bytes, DWORD length) { Add(kDirectionRx, bytes, length); }

  void TogglePause();
  // Empties the terminal and resumes capture.
  void Clear();
  void TogglePauseOnError();
  void SetDisplayMode(int mode);
  void SetBufferSize(DWORD bytes);
  // The window's tick: repaints when frames arrived since the last one.
  void RepaintIfNeeded();
  // The display settings sheet on its first (0) or second (1) page.
  void ShowSettings(int page);

  bool IsPaused() const { return m_paused.load(); }
  bool IsPauseOnError();
  bool IsAutoScroll();
  int GetDisplayMode();
  COLORREF GetTxColour() const { return m_txColour.load(); }
  COLORREF GetRxColour() const { return m_rxColour.load(); }
  COLORREF GetBackgroundColour() const { return m_backgroundColour; }
  DWORD GetBufferSize();
  DWORD GetTotalBytes();
  // The export's text of the frames held.
  std::u16string BufferText();
  // Cells per line and lines of the window (units), and a cell's and a line's size.
  int GetCellsPerLine() const { return m_cellsPerLine; }
  int GetVisibleUnits() const { return m_visibleUnits; }
  int GetCellWidth() const { return m_cellWidth; }
  int GetLineHeight() const { return m_lineHeight; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

 private:
  void Add(int direction, const BYTE* bytes, DWORD length);
  std::optional<ChannelCounters> ReadCounters() const;
  // Under the lock: new snapshots of the channel's failure counters.
  void TakeSnapshots(const std::optional<ChannelCounters>& counters);
  void SaveSettings();

  // Fonts and cells (buffer_view_paint.cpp).
  void SetDisplayFont(const CString& face, int size);
  void OnSize(int width, int height);
  // Under the lock; true when the extent changed.
  bool UpdateScrollSizes();
  void OnPaint();
  void EraseOutsideText(CDC& dc, const CRect& clip);
  void DrawText(CDC& dc);
  void OnScroll(UINT message, WPARAM wParam, LPARAM lParam);
  void OnToggleAutoScroll();
  // The content is taller than the window: the scroll extent's units, else 0.
  int ContentUnits() const;
  // The bytes of a drawn line, and a line's height in pixels (five digit heights).
  DWORD BytesPerLine() const;
  LONG LinePitch() const;

  // Commands (buffer_view_commands.cpp).
  void OnContextMenu(POINT point);
  void OnCopy();
  void OnSaveAsText();
  CFrameWnd* OwningFrame() const;

  std::shared_ptr<ChannelLink> m_link;
  ViewLock m_lock;
  CFrameBuffer m_buffer;
  CBrush m_background;
  CFont m_font;
  CFont m_largeFont;
  CBitmap m_offscreen;
  bool m_hasOffscreen = false;
  COLORREF m_backgroundColour;
  std::atomic<COLORREF> m_txColour;
  std::atomic<COLORREF> m_rxColour;
  CString m_face;
  int m_size = 0;
  int m_displayMode = kDisplayHex;
  int m_lineHeight = 0;
  int m_cellWidth = 0;
  int m_visibleUnits = 0;
  int m_cellsPerLine = 0;
  CSize m_extent;
  bool m_extentDirty = true;
  bool m_autoScroll = true;
  std::atomic<bool> m_paused{false};
  bool m_needsRepaint = false;
  bool m_pauseOnError = false;
  DWORD m_failedReadsSnapshot = 0;
  DWORD m_failedWritesSnapshot = 0;
};

}  // namespace nx::diagnostics

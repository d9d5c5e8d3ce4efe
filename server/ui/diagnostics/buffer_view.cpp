// CBufferView: frames in, capture state, settings.
#include "server/ui/diagnostics/buffer_view.h"

#include "platform/sync/scoped_lock.h"
#include "server/ui/diagnostics/channel_link.h"
#include "server/ui/diagnostics/diagnostics_ids.h"
#include "server/ui/diagnostics/diagnostics_profile.h"
#include "server/ui/diagnostics/display_settings_sheet.h"

namespace nx::diagnostics {
namespace {

constexpr const WCHAR* kBufferSizeKey = u"Buffer Size";
constexpr const WCHAR* kAutoScrollKey = u"Auto Scroll";
constexpr const WCHAR* kBackgroundColourKey = u"Background Color";
constexpr const WCHAR* kTxColourKey = u"TX Color";
constexpr const WCHAR* kRxColourKey = u"RX Color";
constexpr const WCHAR* kFontKey = u"Font";
constexpr const WCHAR* kFontSizeKey = u"Font Size";

constexpr DWORD kDefaultBufferSize = 4096;
constexpr COLORREF kDefaultBackground = RGB(0, 0, 0);
constexpr COLORREF kDefaultTx = RGB(0, 128, 0);
constexpr COLORREF kDefaultRx = RGB(255, 255, 255);

COLORREF ReadColour(const WCHAR* key, COLORREF defaultValue) {
  return static_cast<COLORREF>(ReadProfileInt(key, static_cast<int>(defaultValue)));
}

}  // namespace

CBufferView::CBufferView()
    : m_backgroundColour(ReadColour(kBackgroundColourKey, kDefaultBackground)),
      m_txColour(ReadColour(kTxColourKey, kDefaultTx)),
      m_rxColour(ReadColour(kRxColourKey, kDefaultRx)),
      m_face(ReadProfileString(kFontKey, kDefaultFace)),
      m_size(ReadProfileInt(kFontSizeKey, kDefaultFontSize)),
      m_autoScroll(ReadProfileInt(kAutoScrollKey, 1) != 0) {
  m_buffer.SetLimit(static_cast<DWORD>(ReadProfileInt(kBufferSizeKey, static_cast<int>(kDefaultBufferSize))));
  m_buffer.m_txColour = m_txColour;
  m_buffer.m_rxColour = m_rxColour;
  m_background.CreateSolidBrush(m_backgroundColour);
  HandleCommand(kCommandCopy, [this] { OnCopy(); });
  HandleCommand(kCommandSaveAsText, [this] { OnSaveAsText(); });
  HandleCommand(kCommandAutoScroll, [this] { OnToggleAutoScroll(); });
  HandleCommand(kCommandDisplaySettings, [this] { ShowSettings(0); });
}

CBufferView::~CBufferView() = default;

std::optional<ChannelCounters> CBufferView::ReadCounters() const {
  return m_link ? m_link->ReadCounters() : std::nullopt;
}

void CBufferView::Add(int direction, const BYTE* bytes, DWORD length) {
  if (!m_lock.TryLockFor(kRepaintInterval)) return;
  if (!m_paused.load()) {
    // The caller holds the frame lock (and the channel's), so the link is taken again here
    // without breaking the order, and the counters are those of this frame.
    const std::optional<ChannelCounters> counters = ReadCounters();
    const bool failed =
        m_pauseOnError && counters &&
        (counters->failedReads != m_failedReadsSnapshot || counters->failedWrites != m_failedWritesSnapshot);
    if (failed) {
      m_paused = true;
      m_needsRepaint = true;
    } else {
      if (direction == kDirectionTx)
        m_buffer.AddTx(bytes, length);
      else
        m_buffer.AddRx(bytes, length);
      m_extentDirty = true;
      m_needsRepaint = true;
    }
  }
  m_lock.Unlock();
}

void CBufferView::TakeSnapshots(const std::optional<ChannelCounters>& counters) {
  m_failedReadsSnapshot = counters ? counters->failedReads : 0;
  m_failedWritesSnapshot = counters ? counters->failedWrites : 0;
}

// On the user-interface thread the counters are read before the view lock is taken: the
// frame lock comes first in the order.

void CBufferView::TogglePause() {
  const std::optional<ChannelCounters> counters = ReadCounters();
  nx::sync::ScopedLock lock(m_lock);
  m_paused = !m_paused.load();
  m_needsRepaint = true;
  if (!m_paused.load()) TakeSnapshots(counters);
}

void CBufferView::Clear() {
  const std::optional<ChannelCounters> counters = ReadCounters();
  {
    nx::sync::ScopedLock lock(m_lock);
    m_buffer.Clear();
    m_paused = false;
    m_needsRepaint = false;
    m_extentDirty = true;
    TakeSnapshots(counters);
  }
  Invalidate(TRUE);
}

void CBufferView::TogglePauseOnError() {
  const std::optional<ChannelCounters> counters = ReadCounters();
  nx::sync::ScopedLock lock(m_lock);
  m_pauseOnError = !m_pauseOnError;
  if (m_pauseOnError) TakeSnapshots(counters);
}

void CBufferView::SetDisplayMode(int mode) {
  {
    nx::sync::ScopedLock lock(m_lock);
    m_displayMode = mode == kDisplayCharacters ? kDisplayCharacters : kDisplayHex;
    m_extentDirty = true;
  }
  Invalidate(TRUE);
}

void CBufferView::SetBufferSize(DWORD bytes) {
  {
    nx::sync::ScopedLock lock(m_lock);
    m_buffer.SetLimit(bytes);
    m_extentDirty = true;
  }
  Invalidate(TRUE);
}

void CBufferView::RepaintIfNeeded() {
  bool repaint = false;
  {
    nx::sync::ScopedLock lock(m_lock);
    repaint = m_needsRepaint;
    m_needsRepaint = false;
  }
  if (repaint) Invalidate(FALSE);
}

bool CBufferView::IsPauseOnError() {
  nx::sync::ScopedLock lock(m_lock);
  return m_pauseOnError;
}

bool CBufferView::IsAutoScroll() {
  nx::sync::ScopedLock lock(m_lock);
  return m_autoScroll;
}

int CBufferView::GetDisplayMode() {
  nx::sync::ScopedLock lock(m_lock);
  return m_displayMode;
}

DWORD CBufferView::GetBufferSize() {
  nx::sync::ScopedLock lock(m_lock);
  return m_buffer.GetLimit();
}

DWORD CBufferView::GetTotalBytes() {
  nx::sync::ScopedLock lock(m_lock);
  return m_buffer.GetTotalBytes();
}

std::u16string CBufferView::BufferText() {
  nx::sync::ScopedLock lock(m_lock);
  return m_buffer.WriteText();
}

void CBufferView::ShowSettings(int page) {
  DiagnosticsDisplaySettings settings{GetBufferSize(), m_backgroundColour, GetTxColour(), GetRxColour(), m_face,
                                      m_size};
  if (!RunDisplaySettingsSheet(this, settings, page)) return;
  SetBufferSize(settings.bufferSize);
  m_backgroundColour = settings.background;
  m_background.DeleteObject();
  m_background.CreateSolidBrush(m_backgroundColour);
  {
    nx::sync::ScopedLock lock(m_lock);
    m_txColour = settings.tx;
    m_rxColour = settings.rx;
    m_buffer.m_txColour = settings.tx;
    m_buffer.m_rxColour = settings.rx;
  }
  SetDisplayFont(settings.face, settings.size);
  Invalidate(TRUE);
}

void CBufferView::SaveSettings() {
  WriteProfileInt(kBufferSizeKey, static_cast<int>(GetBufferSize()));
  WriteProfileInt(kAutoScrollKey, IsAutoScroll() ? 1 : 0);
  WriteProfileInt(kBackgroundColourKey, static_cast<int>(m_backgroundColour));
  WriteProfileInt(kTxColourKey, static_cast<int>(GetTxColour()));
  WriteProfileInt(kRxColourKey, static_cast<int>(GetRxColour()));
  WriteProfileString(kFontKey, m_face);
  WriteProfileInt(kFontSizeKey, m_size);
}

void CBufferView::OnDestroy() {
  m_offscreen.DeleteObject();
  m_hasOffscreen = false;
  SaveSettings();
  {
    nx::sync::ScopedLock lock(m_lock);
    m_buffer.Clear();
  }
  CScrollView::OnDestroy();
}

}  // namespace nx::diagnostics

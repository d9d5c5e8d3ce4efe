#include "server/ui/main_window/status_bar.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi.h"
#include "server/model/driver_host/server_strings.h"
#include "server/ui/main_window/main_frame_host.h"
#include "server/ui/main_window/main_window_ids.h"

namespace nx::ui::main_window {
namespace {

constexpr UINT kTextTags = 5179;
constexpr UINT kTextClients = 5202;
constexpr UINT kTextUser = 5220;
constexpr UINT kTextReadOnly = 5224;

constexpr UINT kIndicators[NexhostStatusBar::kPaneCount] = {ID_SEPARATOR, NexhostStatusBar::kClientsPane,
                                                            NexhostStatusBar::kTagsPane, NexhostStatusBar::kUserPane,
                                                            NexhostStatusBar::kReadOnlyPane};

CString Formatted(UINT id, auto... arguments) {
  CString text;
  text.Format(nx::model::host::ServerText(id), arguments...);
  return text;
}

// Measures with the bar's own font on a device context of the bar.
class BarText {
 public:
  explicit BarText(CWnd& bar) : m_dc(&bar) {
    if (auto font = reinterpret_cast<HFONT>(bar.SendMessage(WM_GETFONT)))
      m_old = m_dc.SelectObject(CFont::FromHandle(font));
  }
  ~BarText() {
    if (m_old != nullptr) m_dc.SelectObject(m_old);
  }
  CDC& Dc() { return m_dc; }

 private:
  CClientDC m_dc;
  CFont* m_old = nullptr;
};

}  // namespace

bool NexhostStatusBar::CreateInFrame(CWnd* frame) {
  if (!CStatusBar::Create(frame, WS_CHILD, AFX_IDW_STATUS_BAR)) return false;
  TEXTMETRICW metrics{};
  BarText text(*this);
  if (text.Dc().GetTextMetrics(&metrics)) m_margin = metrics.tmAveCharWidth;
  SetIndicators(kIndicators, kPaneCount);
  SetPaneInfo(0, ID_SEPARATOR, SBPS_NOBORDERS | SBPS_STRETCH, 0);
  for (int pane = 1; pane < kPaneCount; ++pane) SetPaneInfo(pane, kIndicators[pane], SBPS_NOBORDERS, 0);
  return true;
}

int NexhostStatusBar::TextWidth(LPCWSTR text) {
  BarText measure(*this);
  return measure.Dc().GetTextExtent(CString(text)).cx;
}

bool NexhostStatusBar::SetPaneTextAutoSize(int pane, LPCWSTR text) {
  if (pane <= 0 || pane >= kPaneCount) return SetPaneText(pane, text) != FALSE;
  auto& inUse = m_inUse[static_cast<size_t>(pane)];
  const CString shown(text != nullptr ? text : u"");
  if (!shown.IsEmpty()) {
    if (inUse && GetPaneText(pane) == shown) return true;
    inUse = true;
    SetPaneInfo(pane, GetItemID(pane), SBPS_NORMAL, m_margin + TextWidth(shown));
  } else {
    if (!inUse) return true;
    SetPaneInfo(pane, GetItemID(pane), SBPS_NOBORDERS, 0);
    inUse = false;
    Invalidate();
  }
  return SetPaneText(pane, shown) != FALSE;
}

void NexhostStatusBar::RefreshPane(UINT id) {
  const int pane = CommandToIndex(id);
  switch (id) {
    case kClientsPane:
      SetPaneTextAutoSize(pane, Formatted(kTextClients, m_host.GetConnectedClientCount()));
      break;
    case kTagsPane:
      SetPaneTextAutoSize(pane, Formatted(kTextTags, m_host.GetActiveTagCount(), m_host.GetClientTagCount()));
      break;
    case kUserPane:
      if ((m_host.GetUserRights() & kRightDefaultUser) != 0) {
        SetPaneTextAutoSize(pane, u"");
      } else {
        SetPaneTextAutoSize(pane, Formatted(kTextUser, static_cast<const WCHAR*>(m_host.GetCurrentUserName())));
      }
      break;
    case kReadOnlyPane:
      RefreshReadOnly();
      break;
    default:
      break;
  }
}

// There is no icon for the read-only mark here: it is always shown as text.
void NexhostStatusBar::RefreshReadOnly() {
  const int pane = CommandToIndex(kReadOnlyPane);
  if ((m_host.GetUserRights() & kRightModifyProject) != 0) {
    if (IsPaneInUse(pane)) SetPaneTextAutoSize(pane, u"");
  } else if (!IsPaneInUse(pane)) {
    SetPaneTextAutoSize(pane, nx::model::host::ServerText(kTextReadOnly));
  }
}

void NexhostStatusBar::RefreshStatusPanes() {
  for (UINT id : {kUserPane, kTagsPane, kClientsPane}) RefreshPane(id);
}

void NexhostStatusBar::OnUpdateCmdUI(CCmdTarget*, BOOL) {
  for (UINT id : {kTagsPane, kClientsPane, kUserPane, kReadOnlyPane}) RefreshPane(id);
}

}  // namespace nx::ui::main_window

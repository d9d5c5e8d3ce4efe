/*
 * Turns calls on the bar objects into messages to their windows, and runs the items' update
 * handlers on idle. CControlBar::WindowProc passes the idle message to OnUpdateCmdUI, which walks
 * the items with one CCmdUI object; what a handler sets on that object goes back to the window as
 * messages. A tool bar's buttons live in its window and are read back from there, so Create must
 * come before SetButtons. A status bar keeps its panes in m_panes and sends the window just their
 * right edges and texts.
 */
#include "platform/ui/frame/control_bars.h"

#include <algorithm>

#include "platform/ui/cmd_ui.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/resource_module.h"

namespace {

class ToolCmdUI final : public CCmdUI {
 public:
  explicit ToolCmdUI(CToolBar& bar) : m_bar(bar) {}
  void Enable(BOOL on) override {
    m_bar.SendMessage(TB_ENABLEBUTTON, m_nID, MAKELPARAM(on ? TRUE : FALSE, 0));
    // In MFC this flag keeps DoUpdate from applying its own enabled state over the handler's.
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int check) override { m_bar.SendMessage(TB_CHECKBUTTON, m_nID, MAKELPARAM(check ? TRUE : FALSE, 0)); }
  // The button's text is its tip, so a text meant for a menu item is dropped here.
  void SetText(LPCWSTR) override {}

 private:
  CToolBar& m_bar;
};

class StatusCmdUI final : public CCmdUI {
 public:
  explicit StatusCmdUI(CStatusBar& bar) : m_bar(bar) {}
  void Enable(BOOL on) override {
    // Disabling empties the pane; enabling brings nothing back, so a handler that enables a pane
    // must also set its text.
    if (!on) m_bar.SetPaneText(static_cast<int>(m_nIndex), u"");
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int) override {}
  void SetText(LPCWSTR text) override { m_bar.SetPaneText(static_cast<int>(m_nIndex), text); }

 private:
  CStatusBar& m_bar;
};

}  // namespace

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IDLEUPDATECMDUI) {
    // The route starts at the frame the bar belongs to.
    CWnd* owner = GetParent();
    if (owner) OnUpdateCmdUI(owner, static_cast<BOOL>(wParam));
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
  return CWnd::Create(TOOLBARCLASSNAMEW, nullptr, style, CRect(), parent, id);
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  if (!ids || count < 0) return FALSE;
  std::vector<TBBUTTON> buttons;
  int image = 0;
  for (int index = 0; index < count; ++index) {
    const bool separator = ids[index] == ID_SEPARATOR;
    // Separators use up no image: for the IDs 100, 0, 101 the buttons 100 and 101 get images 0 and
    // 1.
    buttons.push_back({separator ? 0 : image++, static_cast<int>(ids[index]), TBSTATE_ENABLED,
                       separator ? TBSTYLE_SEP : TBSTYLE_BUTTON, 0, 0});
  }
  if (!SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()))) return FALSE;
  LoadTips();
  return TRUE;
}

BOOL CToolBar::LoadBitmap(UINT id, int imageWidth) {
  if (!m_images.Create(id, imageWidth, 0, RGB(192, 192, 192))) return FALSE;
  // The window only borrows the handle; m_images owns the list and must outlive its use there.
  SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.GetSafeHandle()));
  LoadTips();
  return TRUE;
}

void CToolBar::LoadTips() {
  for (int index = 0; index < GetCount(); ++index) {
    TBBUTTON button{};
    SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
    if (button.fsStyle & TBSTYLE_SEP) continue;
    std::u16string tip = nx::ui::CommandTip(static_cast<UINT>(button.idCommand));
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT;
    // Points into a local string, which is enough because the message is handled before
    // SendMessage returns and its handler copies the text. An empty tip clears one left from an
    // earlier module.
    info.pszText = tip.data();
    SendMessage(TB_SETBUTTONINFOW, static_cast<WPARAM>(button.idCommand), reinterpret_cast<LPARAM>(&info));
  }
}

std::u16string nx::ui::ButtonTip(HWND toolBar, int command) {
  const auto length = SendMessageW(toolBar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(command), 0);
  if (length <= 0) return {};
  // The second message also writes a NUL at tip[length], the place of the string's own terminator.
  std::u16string tip(static_cast<std::size_t>(length), u'\0');
  SendMessageW(toolBar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(tip.data()));
  return tip;
}

void CToolBar::OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) {
  ToolCmdUI state(*this);
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetCount());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    TBBUTTON button{};
    SendMessage(TB_GETBUTTON, state.m_nIndex, reinterpret_cast<LPARAM>(&button));
    if (button.fsStyle & TBSTYLE_SEP) continue;
    state.m_nID = static_cast<UINT>(button.idCommand);
    state.DoUpdate(target, disableIfNoHandler);
  }
}

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  return CWnd::Create(STATUSCLASSNAMEW, nullptr, style, CRect(), parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  if (!ids || count <= 0) return FALSE;
  m_panes.clear();
  for (int index = 0; index < count; ++index) {
    m_panes.push_back({ids[index], index == 0 ? SBPS_STRETCH : SBPS_NORMAL, index == 0 ? 0 : kPaneWidth});
  }
  return SetParts();
}

// A client width of 400 with a stretching pane and then two of 80 gives the edges 240, 320 and -1
// (the bar's end). Only the first pane with SBPS_STRETCH stretches, and its own width is not read;
// without one, the panes are laid out from the left alone.
BOOL CStatusBar::SetParts() {
  // Right edges: the panes before the stretching one from the left, the ones after it from
  // the right; the stretching pane takes what lies between.
  std::vector<int> edges(m_panes.size(), -1);
  CRect client;
  GetClientRect(&client);
  auto stretch = std::find_if(m_panes.begin(), m_panes.end(), [](const Pane& p) { return p.style & SBPS_STRETCH; });
  const auto stretching = static_cast<std::size_t>(stretch - m_panes.begin());
  int left = 0;
  for (std::size_t part = 0; part < stretching && part < m_panes.size(); ++part) {
    left += m_panes[part].width;
    edges[part] = left;
  }
  int right = client.right;
  // With no panes size() - 1 wraps to the largest value, and the second condition ends the loop at
  // once.
  for (std::size_t part = m_panes.size() - 1; part > stretching && part < m_panes.size(); --part) {
    edges[part] = part + 1 == m_panes.size() ? -1 : right;
    // On a bar too narrow for its panes the edges stop at the front panes' end instead of crossing
    // it.
    right = std::max(left, right - m_panes[part].width);
  }
  if (stretching + 1 < m_panes.size()) edges[stretching] = right;
  return SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data())) ? TRUE : FALSE;
}

int CStatusBar::CommandToIndex(UINT id) const {
  auto found = std::find_if(m_panes.begin(), m_panes.end(), [id](const Pane& p) { return p.id == id; });
  return found == m_panes.end() ? -1 : static_cast<int>(found - m_panes.begin());
}

UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[static_cast<std::size_t>(index)].id : 0;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= static_cast<int>(m_panes.size())) return;
  m_panes[static_cast<std::size_t>(index)] = {id, style, std::max(0, width)};
  SetParts();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  if (index < 0 || index >= static_cast<int>(m_panes.size())) {
    id = style = 0;
    width = 0;
    return;
  }
  const Pane& pane = m_panes[static_cast<std::size_t>(index)];
  id = pane.id;
  style = pane.style;
  width = pane.width;
}

BOOL CStatusBar::SetPaneText(int index, LPCWSTR text) {
  return SendMessage(SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

CString CStatusBar::GetPaneText(int index) const {
  const auto length = static_cast<std::size_t>(SendMessage(SB_GETTEXTLENGTHW, static_cast<WPARAM>(index)));
  // Zero-filled, so a missing pane reads as an empty string.
  std::vector<WCHAR> buffer(length + 1, 0);
  SendMessage(SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  return CString(buffer.data());
}

void CStatusBar::OnUpdateCmdUI(CCmdTarget* target, BOOL) {
  StatusCmdUI state(*this);
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(m_panes.size());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = m_panes[state.m_nIndex].id;
    if (state.m_nID == ID_SEPARATOR) continue;
    // A pane without a handler keeps its text.
    state.DoUpdate(target, FALSE);
  }
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
  // Edges counted from the right depend on the client width, so each new size needs them again;
  // before SetIndicators there is nothing to lay out.
  if (message == WM_SIZE && !m_panes.empty()) SetParts();
  return result;
}

std::u16string nx::ui::CommandTip(UINT command) {
  const std::u16string text = LoadResourceString(command).value_or(std::u16string());
  const std::size_t start = text.find(u'\n');
  if (start == std::u16string::npos) return {};
  // In "Open a file\nOpen" the line feed is at 11, so the tip starts at 12; with no second line
  // feed the count is huge and substr stops at the string's end. A second one at 16 would give 16
  // - 11 - 1 = 4 characters.
  return text.substr(start + 1, text.find(u'\n', start + 1) - start - 1);
}

#include "platform/ui/frame/control_bars.h"

#include <algorithm>

#include "platform/ui/cmd_ui.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/resource_module.h"

namespace {

constexpr int kPaneWidth = 80;

class ToolCmdUI final : public CCmdUI {
 public:
  explicit ToolCmdUI(CToolBar& bar) : m_bar(bar) {}
  void Enable(BOOL on) override {
    m_bar.SendMessage(TB_ENABLEBUTTON, m_nID, MAKELPARAM(on ? TRUE : FALSE, 0));
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int check) override { m_bar.SendMessage(TB_CHECKBUTTON, m_nID, MAKELPARAM(check ? TRUE : FALSE, 0)); }
  void SetText(LPCWSTR) override {}

 private:
  CToolBar& m_bar;
};

class StatusCmdUI final : public CCmdUI {
 public:
  explicit StatusCmdUI(CStatusBar& bar) : m_bar(bar) {}
  void Enable(BOOL on) override {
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
    buttons.push_back({separator ? 0 : image++, static_cast<int>(ids[index]), TBSTATE_ENABLED,
                       separator ? TBSTYLE_SEP : TBSTYLE_BUTTON, 0, 0});
  }
  return SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())) ? TRUE : FALSE;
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
  m_ids.assign(ids, ids + count);
  return SetParts();
}

BOOL CStatusBar::SetParts() {
  // Right edges from the right: the fixed panes take kPaneWidth each, the first the rest.
  std::vector<int> edges(m_ids.size(), -1);
  CRect client;
  GetClientRect(&client);
  for (std::size_t part = 0; part + 1 < edges.size(); ++part) {
    edges[part] = std::max(0, static_cast<int>(client.right) - kPaneWidth * static_cast<int>(edges.size() - 1 - part));
  }
  return SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data())) ? TRUE : FALSE;
}

int CStatusBar::CommandToIndex(UINT id) const {
  auto found = std::find(m_ids.begin(), m_ids.end(), id);
  return found == m_ids.end() ? -1 : static_cast<int>(found - m_ids.begin());
}

UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < static_cast<int>(m_ids.size()) ? m_ids[static_cast<std::size_t>(index)] : 0;
}

BOOL CStatusBar::SetPaneText(int index, LPCWSTR text) {
  return SendMessage(SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

CString CStatusBar::GetPaneText(int index) const {
  const auto length = static_cast<std::size_t>(SendMessage(SB_GETTEXTLENGTHW, static_cast<WPARAM>(index)));
  std::vector<WCHAR> buffer(length + 1, 0);
  SendMessage(SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  return CString(buffer.data());
}

void CStatusBar::OnUpdateCmdUI(CCmdTarget* target, BOOL) {
  StatusCmdUI state(*this);
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(m_ids.size());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = m_ids[state.m_nIndex];
    if (state.m_nID == ID_SEPARATOR) continue;
    // A pane without a handler keeps its text.
    state.DoUpdate(target, FALSE);
  }
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE && !m_ids.empty()) SetParts();
  return result;
}

std::u16string nx::ui::CommandTip(UINT command) {
  const std::u16string text = LoadResourceString(command).value_or(std::u16string());
  const std::size_t start = text.find(u'\n');
  if (start == std::u16string::npos) return {};
  return text.substr(start + 1, text.find(u'\n', start + 1) - start - 1);
}

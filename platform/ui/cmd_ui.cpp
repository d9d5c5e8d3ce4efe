#include "platform/ui/cmd_ui.h"

#include "platform/ui/cmd_target.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"

void CCmdUI::Enable(BOOL on) {
  if (m_pMenu) {
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
  } else if (m_pOther) {
    m_pOther->EnableWindow(on);
  }
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) {
  if (m_pMenu) {
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
    m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
  }
}

void CCmdUI::SetRadio(BOOL on) { SetCheck(on ? 1 : 0); }

void CCmdUI::SetText(LPCWSTR text) {
  if (m_pMenu) {
    const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), m_nID,
                        text);
  } else if (m_pOther) {
    m_pOther->SetWindowText(text);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  m_bEnableChanged = FALSE;
  m_bContinueRouting = FALSE;
  const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  if (disableIfNoHandler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr};
    Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
  return handled;
}

namespace nx::ui {
namespace {

// Records what an update handler decides about a command without touching any item.
class ProbeCmdUI final : public CCmdUI {
 public:
  void Enable(BOOL on) override {
    enabled = on != FALSE;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int) override {}
  void SetText(LPCWSTR) override {}

  bool enabled = true;
};

}  // namespace

void UpdateMenuCommandUI(CMenu& popup, CCmdTarget& target, bool disableIfNoHandler) {
  CCmdUI state;
  state.m_pMenu = &popup;
  state.m_nIndexMax = static_cast<UINT>(popup.GetMenuItemCount());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    const UINT id = popup.GetMenuItemID(static_cast<int>(state.m_nIndex));
    if (id == 0 || id == 0xFFFFFFFF) continue;  // separator or popup
    state.m_nID = id;
    state.DoUpdate(&target, disableIfNoHandler ? TRUE : FALSE);
  }
}

bool IsCommandEnabled(CCmdTarget& target, UINT id) {
  ProbeCmdUI probe;
  probe.m_nID = id;
  target.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
  return probe.enabled;
}

}  // namespace nx::ui

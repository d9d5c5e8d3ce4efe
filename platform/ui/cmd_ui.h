// Update-UI: before a menu shows (or a command from a menu or accelerator runs), each item's
// state is asked of the command targets through OnCmdMsg with CN_UPDATE_COMMAND_UI. A
// handler registered with HandleUpdateCommandUI receives a CCmdUI and enables, checks or
// renames the item through it; a CCmdUI for a control (m_pOther) does the same to the
// control.
#pragma once

#include "platform/win/types.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
 public:
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;  // the item's position in m_pMenu
  UINT m_nIndexMax = 0;
  CMenu* m_pMenu = nullptr;  // the menu of the item, or null
  CWnd* m_pOther = nullptr;  // the control of the item, or null
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;

  virtual void Enable(BOOL on = TRUE);
  // 0 unchecked, 1 checked, 2 indeterminate (controls only).
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(BOOL on = TRUE);
  virtual void SetText(LPCWSTR text);
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Asks the target's update handler; with `disableIfNoHandler`, an item that no handler
  // enabled or disabled is enabled exactly when some target has a command handler for it.
  // TRUE when an update handler ran.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

namespace nx::ui {

// Update-UI for every command item of the popup (separators and popups skipped).
void UpdateMenuCommandUI(CMenu& popup, CCmdTarget& target, bool disableIfNoHandler);

// Whether the command is enabled: false only when its update handler disables it.
bool IsCommandEnabled(CCmdTarget& target, UINT id);

}  // namespace nx::ui

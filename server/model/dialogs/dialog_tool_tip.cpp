/*
 * Derives a button's tooltip from its caption: "Delete\nRemoves the entry" gives "Delete".
 */
#include "server/model/dialogs/dialog_tool_tip.h"

#include "platform/mfc/cstring.h"

BOOL CDialogToolTipCtrl::AddToolTip(CWnd* button) {
  CString caption;
  button->GetWindowText(caption);
  const int lineFeed = caption.Find(u'\n');
  return AddTool(button, lineFeed > 0 ? caption.Left(lineFeed) : caption);
}

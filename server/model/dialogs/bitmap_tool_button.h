// A push button of the configuration dialogs that shows a picture instead of a caption: one
// bitmap while enabled, another while disabled. Its caption stays the text of its tooltip
// (CDialogToolTipCtrl::AddToolTip).
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/gdi.h"

class CBitmapToolButton : public CButton {
 public:
  // The enabled bitmap from the module that holds the ID, the disabled one from the
  // application's resource module, loaded transparent at its own size. The enabled one counts
  // as shown until the button is taken over.
  void LoadBitmaps(UINT enabledId, UINT disabledId);

  // Takes over the dialog's button and shows the bitmap that fits whether it is enabled.
  // FALSE when the button cannot be taken over.
  BOOL SubclassDlgItem(UINT id, CWnd* parent);

  // Switches the bitmap and the window's state when `enable` differs from the state shown;
  // returns the state shown before.
  BOOL Enable(BOOL enable);

 private:
  void ShowBitmap();

  CBitmap m_enabledBitmap;
  CBitmap m_disabledBitmap;
  bool m_enabledShown = false;
};

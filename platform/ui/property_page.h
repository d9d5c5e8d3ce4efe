// CPropertyPage: one page of a property sheet or wizard (property_sheet.h), made from its
// dialog template when the sheet first shows it. The sheet calls the page's operations:
//
//   OnSetActive    the page is being shown; FALSE in a wizard skips it in the direction of
//                  travel. By default the controls are loaded again, except on the first
//                  activation after the page's window was made (OnInitDialog loaded them).
//   OnKillActive   the page is being left (another page, OK, Apply); FALSE keeps it. By
//                  default its data is saved and validated (UpdateData).
//   OnApply        OK or Apply, for every page whose window exists; by default OnOK.
//   OnReset        Cancel, for every page whose window exists; by default OnCancel.
//   OnQueryCancel  FALSE keeps the sheet open on Cancel.
//   OnWizardBack, OnWizardNext
//                  in a wizard, before the page is left: 0 goes to the page before or
//                  after, -1 stays, any other value goes to the page with that template ID.
//   OnWizardFinish FALSE keeps the wizard open.
//
// The page tells the sheet about changes with SetModified (which enables or disables
// Apply) and CancelToClose.
#pragma once

#include "platform/ui/dialog.h"

inline constexpr DWORD PSP_DEFAULT = 0x0000;
inline constexpr DWORD PSP_USETITLE = 0x0008;
inline constexpr DWORD PSP_HASHELP = 0x0020;

// What the sheet needs of a page besides the page's object.
struct PROPSHEETPAGEW {
  DWORD dwFlags;
  UINT templateId;
  LPCWSTR pszTitle;  // with PSP_USETITLE
};

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  // The template is taken from the resource module current now (AfxGetResourceHandle).
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);

  PROPSHEETPAGEW m_psp;

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  virtual LRESULT OnWizardBack();
  virtual LRESULT OnWizardNext();
  virtual BOOL OnWizardFinish();
  // A page ends nothing itself: OK and Cancel belong to the sheet.
  void OnOK() override {}
  void OnCancel() override {}

  void SetModified(BOOL changed = TRUE);
  void CancelToClose();

 private:
  friend class CPropertySheet;

  BOOL CreatePage(CPropertySheet& sheet);

  CString title_;
  bool firstSetActive_ = true;
};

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
// The sheet reaches these through the PSN_ notices it sends the page as WM_NOTIFY; a page
// is asked to activate before it is shown. The page tells the sheet about changes with
// SetModified (which enables or disables Apply) and CancelToClose.
#pragma once

#include "platform/ui/dialog.h"

inline constexpr DWORD PSP_DEFAULT = 0x0000;
inline constexpr DWORD PSP_USETITLE = 0x0008;
inline constexpr DWORD PSP_HASHELP = 0x0020;

// The notices the sheet sends a page, as WM_NOTIFY with a PSHNOTIFY from the sheet; the
// page's answer is the message's result.
inline constexpr UINT PSN_SETACTIVE = static_cast<UINT>(-200);   // 0 shows it, -1 refuses
inline constexpr UINT PSN_KILLACTIVE = static_cast<UINT>(-201);  // TRUE keeps it
inline constexpr UINT PSN_APPLY = static_cast<UINT>(-202);       // a PSNRET_ answer
inline constexpr UINT PSN_RESET = static_cast<UINT>(-203);
inline constexpr UINT PSN_HELP = static_cast<UINT>(-205);
inline constexpr UINT PSN_WIZBACK = static_cast<UINT>(-206);      // 0, -1 or a template ID
inline constexpr UINT PSN_WIZNEXT = static_cast<UINT>(-207);      // 0, -1 or a template ID
inline constexpr UINT PSN_WIZFINISH = static_cast<UINT>(-208);    // TRUE keeps the wizard open
inline constexpr UINT PSN_QUERYCANCEL = static_cast<UINT>(-209);  // TRUE keeps the sheet open

inline constexpr LRESULT PSNRET_NOERROR = 0;
inline constexpr LRESULT PSNRET_INVALID = 1;
inline constexpr LRESULT PSNRET_INVALID_NOCHANGEPAGE = 2;

struct PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
};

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

 protected:
  // The sheet's PSN_ notices become the calls above; other notices go to the handlers.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  friend class CPropertySheet;

  BOOL CreatePage(CPropertySheet& sheet);

  CString m_title;
  bool m_firstSetActive = true;
};

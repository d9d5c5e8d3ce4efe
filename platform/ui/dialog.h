// CDialog: a window made from a dialog template (dialog_template.h) of the resource module
// current when the object was constructed, with one child control per template entry. Its
// controls are reached by ID (GetDlgItem, SetDlgItemText, ...). When the window is made,
// OnInitDialog runs (by default it loads the controls from DoDataExchange); IDOK runs OnOK
// (which saves and validates, then ends with IDOK) and IDCANCEL runs OnCancel.
//
// DoModal makes the window, disables the parent, lets the modal driver (modal.h) answer the
// dialog, and destroys the window before it returns the result; Create makes a modeless
// dialog that lives until it is destroyed.
#pragma once

#include <optional>

#include "platform/ui/window.h"

class CDialog : public CWnd {
 public:
  CDialog() : CDialog(0, nullptr) {}
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);

  // IDOK, IDCANCEL or what EndDialog gave; -1 when the window could not be made.
  virtual INT_PTR DoModal();
  using CWnd::Create;
  BOOL Create(UINT templateId, CWnd* parent = nullptr);

  // Ends a modal dialog with the result (hiding it); a modeless one is only hidden and keeps
  // the result for EndResult.
  void EndDialog(int result);
  std::optional<INT_PTR> EndResult() const { return m_result; }

  UINT GetTemplateId() const { return m_templateId; }
  // The module the template is taken from.
  HINSTANCE ResourceModule() const { return m_module; }

  // Gives the control the focus; an edit's text is selected whole, as tabbing into it does.
  void GotoDlgCtrl(CWnd* control);

  // Commands the dialog does not handle (not control notifications) go on to its owner,
  // then to the application.
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
  // A top-level dialog's keyboard navigation (IsDialogMessageW); a child dialog (a property
  // page) leaves it to the window it is in.
  BOOL PreTranslateMessage(MSG* message) override;

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Makes the window and its controls and runs WM_INITDIALOG: a top-level window owned by
  // `parent`, or with `child`, a hidden child of `parent` (a property page).
  BOOL CreateFromTemplate(CWnd* parent, bool child);

  CWnd* m_pParentWnd;

 private:
  UINT m_templateId;
  HINSTANCE m_module;
  std::optional<INT_PTR> m_result;
};

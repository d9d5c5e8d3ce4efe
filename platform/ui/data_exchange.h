// Dialog data exchange: DoDataExchange moves values between a dialog's members and its
// controls, one DDX_ call per control, into the controls when loading and out of them when
// saving (CWnd::UpdateData). Saving also validates: a DDX_ that cannot read its control, or
// a DDV_ check that the value fails, shows a message box (texts of this library, naming the
// bounds) and calls Fail, which gives the control the focus and ends the exchange; the
// page or dialog then stays open. Loading writes a control's text only when it differs.
//
// While a window exchanges data, the notifications of its controls (EN_CHANGE from a loaded
// edit, ...) do not reach its handlers.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CWnd;

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate);

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;

  // The control the next DDX_ works on; the edit form also selects its text on failure.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // The control prepared last, and whether it was an edit.
  HWND LastControl() const { return m_lastControl; }
  bool LastIsEdit() const { return m_lastIsEdit; }

  // Focuses the control prepared last and ends the exchange as failed.
  [[noreturn]] void Fail();

 private:
  HWND m_lastControl = nullptr;
  bool m_lastIsEdit = false;
};

namespace nx::ui {

// What Fail throws; UpdateData catches it.
struct DataExchangeFailure {};

// Whether control notifications to the window are held back by a running exchange.
bool NotificationsLockedOut(HWND window);

}  // namespace nx::ui

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
// BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
void DDX_Check(CDataExchange* dx, int id, int& value);
// A two-state check box as a flag: checked is true.
void DDX_Check(CDataExchange* dx, int id, bool& value);
// A two-state check box as a 0/1 setting: any non-zero value shows checked, and saving
// stores 1 or 0.
void DDX_CheckFlag(CDataExchange* dx, int id, DWORD& flag);
// `id` is the first radio button of a group (WS_GROUP); the value is the index of the
// checked one among the group's radio buttons, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
// Loading selects the first item that begins with the text, else sets the edit's text.
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
// An IPv4 address control's address (blank fields as 0).
void DDX_IPAddress(CDataExchange* dx, int id, DWORD& address);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
// Makes `control` the object of the dialog's control (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// Saving: at most `maxChars` characters; loading: limits the edit exchanged last.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum);
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minimum, double maximum);

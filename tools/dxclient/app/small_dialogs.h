// The client's small modal dialogs: a confirmation that can be answered Yes once and for all
// (the answer kept in the profile), and the name of a remote machine to add. Their templates
// come from the client's text module.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi.h"

namespace nx::dxclient {

class CClientApp;

// Makes the text module the resource module while the dialog below is constructed, so that
// the dialog takes its template from it; the previous module comes back at once.
class TemplateModuleScope {
 protected:
  explicit TemplateModuleScope(const CClientApp& app);
  void EndTemplateScope();

 private:
  HINSTANCE m_previous;
};

class CClientDialog : private TemplateModuleScope, public CDialog {
 protected:
  CClientDialog(CClientApp& app, UINT templateId, CWnd* parent);
  CClientApp& m_app;
};

class CConfirmDialog : public CClientDialog {
 public:
  static constexpr UINT kTemplate = 211;
  static constexpr UINT kPicture = 1034;
  static constexpr UINT kQuestion = 1035;
  static constexpr UINT kDoNotAsk = 1036;
  // The question picture of the text module, shown in kPicture.
  static constexpr UINT kBitmap = 212;
  static constexpr const WCHAR* kSection = u"Confirmation Dialog";

  // Loads the picture, which the dialog keeps until it is destroyed.
  CConfirmDialog(CClientApp& app, UINT titleId, UINT messageId, CWnd* parent = nullptr);
  ~CConfirmDialog() override;
  CConfirmDialog(const CConfirmDialog&) = delete;
  CConfirmDialog& operator=(const CConfirmDialog&) = delete;

  // IDYES at once, showing nothing, when the answer was kept; else IDYES, IDNO or IDCANCEL.
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;

 private:
  CString Key() const;

  UINT m_titleId;
  UINT m_messageId;
  HBITMAP m_bitmap;
};

class CMachineNameDialog : public CClientDialog {
 public:
  static constexpr UINT kTemplate = 213;
  static constexpr UINT kName = 1026;
  static constexpr UINT kHelp = 9;

  explicit CMachineNameDialog(CClientApp& app, CWnd* parent = nullptr);

  const CString& GetName() const { return m_name; }
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CString m_name;
};

}  // namespace nx::dxclient

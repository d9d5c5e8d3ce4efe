// CFormView: a view made from a dialog template of the resource module current when the
// object was constructed: its controls, reached by ID, exchange their values through
// DoDataExchange (loaded when the view is first shown, OnInitialUpdate) and are navigated
// with the keyboard as in a dialog. The view scrolls when its window is smaller than the
// template.
#pragma once

#include "platform/ui/frame/scroll_view.h"

class CFormView : public CScrollView {
 public:
  explicit CFormView(UINT templateId);

  UINT GetTemplateId() const { return m_templateId; }

  // Makes the view's window and the template's controls; FALSE without the template.
  BOOL Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  void OnInitialUpdate() override;
  BOOL PreTranslateMessage(MSG* message) override;

 private:
  UINT m_templateId;
  HINSTANCE m_module;
};

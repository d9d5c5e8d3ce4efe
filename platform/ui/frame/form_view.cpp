/*
 * Builds a scrolling view from a dialog template and fills its controls before the view's first
 * update.
 */
#include "platform/ui/frame/form_view.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/resource_module.h"

CFormView::CFormView(UINT templateId) : m_templateId(templateId), m_module(AfxGetResourceHandle()) {}

BOOL CFormView::Create(LPCWSTR, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Looked up before the window is made, so a missing template leaves no window behind.
  const nx::ui::DialogTemplate* form = nx::ui::FindDialogTemplate(m_module, m_templateId);
  if (!form || !CScrollView::Create(u"#32770", text, style, rect, parent, id)) return FALSE;
  nx::ui::CreateTemplateControls(m_hWnd, *form);
  SetScrollSizes(MM_TEXT, form->size);
  return TRUE;
}

void CFormView::OnInitialUpdate() {
  // FALSE moves values from the members to the controls.
  UpdateData(FALSE);
  CScrollView::OnInitialUpdate();
}

BOOL CFormView::PreTranslateMessage(MSG* message) { return IsDialogMessageW(m_hWnd, message); }

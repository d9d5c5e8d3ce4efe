#include "plugins/tablogger/ui/tab_view.h"

#include "platform/ui/window_messages.h"
#include "plugins/tablogger/ui/general_tab_page.h"
#include "plugins/tablogger/ui/main_wnd.h"

namespace nx::tablogger {

CTabView::CTabView(CMainWnd& window) : m_window(window) {}

CTabView::~CTabView() = default;

bool CTabView::ValidateActivePage() { return m_general == nullptr || m_general->UpdateData(TRUE) != FALSE; }

void CTabView::SetLogGroup(CLogGroupObj* group) {
  m_group = group;
  if (group == nullptr) {
    if (m_general != nullptr) m_general->DestroyWindow();
    m_general.reset();
    return;
  }
  if (m_general == nullptr && m_hWnd != nullptr) {
    auto page = std::make_unique<CGeneralTabPage>(m_window.Applet());
    CRect client;
    GetClientRect(&client);
    if (page->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, client, this, AFX_IDW_PANE_FIRST)) {
      page->SetLogGroup(group);
      page->OnInitialUpdate();
      m_general = std::move(page);
      return;
    }
  }
  if (m_general != nullptr) m_general->SetLogGroup(group);
}

LRESULT CTabView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE && m_general != nullptr) {
    CRect client;
    GetClientRect(&client);
    m_general->MoveWindow(client.left, client.top, client.Width(), client.Height());
  }
  return CView::WindowProc(message, wParam, lParam);
}

}  // namespace nx::tablogger

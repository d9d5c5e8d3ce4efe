#include "plugins/tablogger/ui/tab_page.h"

#include "common/contract/plugin_host_callbacks.h"
#include "platform/ui/window_messages.h"
#include "plugins/tablogger/runtime/host_connection.h"

namespace nx::tablogger {

void CTabPage::ShowHelp() {
  if (ILoggerHostCallback* host = AppletCallback()) host->ShowHelp(nullptr, 1, m_helpContext);
}

LRESULT CTabPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_F1) {
    ShowHelp();
    return 0;
  }
  return CFormView::WindowProc(message, wParam, lParam);
}

}  // namespace nx::tablogger

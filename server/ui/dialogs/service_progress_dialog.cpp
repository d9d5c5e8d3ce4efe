#include "server/ui/dialogs/service_progress_dialog.h"

#include <algorithm>
#include <system_error>

#include "platform/sync/message_queue.h"
#include "platform/ui/message_box.h"
#include "server/model/driver_host/server_strings.h"
#include "server/ui/dialogs/dialog_ids.h"

namespace nx::configui {
namespace {

using State = ServiceControl::State;

// A service that gives no wait hint is asked again after this long, so that the summed
// waits still reach their limit.
constexpr DWORD kMinWaitMs = 100;

// Waits for the stop to finish, within the summed wait hints' limit.
void WaitForStop(ServiceControl& services, ServiceControl::Status status) {
  DWORD waited = 0;
  while (status.state != State::Stopped && waited <= CServiceProgressDlg::kMaxWaitMs) {
    const DWORD wait = std::max(status.waitHintMs, kMinWaitMs);
    services.Sleep(wait);
    waited += wait;
    const auto next = services.Query();
    if (!next) return;
    status = *next;
  }
}

}  // namespace

CServiceProgressDlg::CServiceProgressDlg(ServiceControl& services, CWnd* parent)
    : CDialog(kServiceProgressDialog, parent), m_services(services) {}

CServiceProgressDlg::~CServiceProgressDlg() {
  if (m_worker.joinable()) m_worker.join();
}

BOOL CServiceProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  try {
    m_worker = std::thread([this] { StopService(); });
  } catch (const std::system_error&) {
    StopService();
  }
  return TRUE;
}

void CServiceProgressDlg::StopService() {
  const HWND dialog = m_hWnd;
  bool managerOpen = false;
  bool serviceOpen = false;
  try {
    const CString name = nx::model::host::ServerText(kTextServiceName);
    managerOpen = m_services.OpenManager();
    serviceOpen = managerOpen && m_services.OpenService(name);
    if (serviceOpen) {
      if (const auto status = m_services.Query()) {
        if (status->state == State::StopPending) {
          WaitForStop(m_services, *status);
        } else if (status->state != State::Stopped && m_services.Stop()) {
          if (const auto stopping = m_services.Query()) WaitForStop(m_services, *stopping);
        }
      }
    }
  } catch (...) {
    // A failure of the service manager ends the stop; the dialog still closes.
  }
  if (serviceOpen) m_services.CloseService();
  if (managerOpen) m_services.CloseManager();
  ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace nx::configui

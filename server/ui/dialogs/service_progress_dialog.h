// CServiceProgressDlg: shown while the server's own service is stopped. A worker thread
// stops the service (or waits for a stop already under way) and closes the dialog when it is
// done; the dialog closes in every case: when the manager or the service cannot be opened,
// when a query fails, when the service was stopped already, and when the summed wait hints
// pass 30 s (the service is then left stopping). When no thread can be started the stop runs
// at once on the calling thread.
//
// The destructor joins the worker, so that the service manager it uses outlives it; the
// worker's every wait is bounded.
#pragma once

#include <thread>

#include "platform/ui/dialog.h"
#include "server/ui/dialogs/service_control.h"

namespace nx::configui {

class CServiceProgressDlg : public CDialog {
 public:
  static constexpr DWORD kMaxWaitMs = 30000;

  explicit CServiceProgressDlg(ServiceControl& services, CWnd* parent = nullptr);
  ~CServiceProgressDlg() override;

  BOOL OnInitDialog() override;

 private:
  void StopService();

  ServiceControl& m_services;
  std::thread m_worker;
};

}  // namespace nx::configui

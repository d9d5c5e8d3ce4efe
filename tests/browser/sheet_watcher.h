// What the browser tests' programs share: every 50 ms, on the user-interface thread, a
// report of the record the sheet edits, and the end of the sheet when the program is told to
// stop. (The driver test host's clock stands still, so the check is posted from a thread of
// its own rather than by a window's timer.)
#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "platform/ui/message_pump.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui_web/tests/page_program.h"

namespace nx::ui::web::testing {

class SheetWatcher {
 public:
  // `report` prints what changed since its last call.
  SheetWatcher(CPropertySheet& sheet, std::function<void()> report) : m_sheet(sheet), m_report(std::move(report)) {
    Check();
    m_thread = std::jthread([this](std::stop_token token) {
      while (!token.stop_requested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        nx::ui::PostToUiThread([this] { Check(); });
      }
    });
  }
  ~SheetWatcher() {
    m_thread.request_stop();
    m_thread.join();
    nx::ui::PumpMessages();  // the checks posted meanwhile run while this object lives
  }
  SheetWatcher(const SheetWatcher&) = delete;
  SheetWatcher& operator=(const SheetWatcher&) = delete;

 private:
  void Check() {
    m_report();
    if (stopRequested != 0 && m_sheet.m_hWnd != nullptr) m_sheet.EndDialog(IDCANCEL);
  }

  CPropertySheet& m_sheet;
  std::function<void()> m_report;
  std::jthread m_thread;
};

}  // namespace nx::ui::web::testing

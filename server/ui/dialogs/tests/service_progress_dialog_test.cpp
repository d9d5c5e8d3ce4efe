// The service stop dialog against a scripted service manager: what it asks in each state and
// that it always closes itself, opening or not.
#include "server/ui/dialogs/service_progress_dialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/utf.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/resource_module.h"
#include "tests/support/pump_until.h"
#include "tests/support/resource_application.h"

namespace nx::configui {
namespace {

using State = ServiceControl::State;
using Status = ServiceControl::Status;
using Calls = std::vector<std::string>;

// Answers from a script and records the calls, from whichever thread asks.
class ScriptedServices final : public ServiceControl {
 public:
  bool managerOpens = true;
  bool serviceOpens = true;
  bool stopTaken = true;
  bool throwOnStop = false;
  std::deque<std::optional<Status>> statuses;  // one per query; when out, the query fails

  bool OpenManager() override { return Record("open manager", managerOpens); }
  bool OpenService(const CString& name) override {
    return Record("open " + nx::text::Utf16ToUtf8(std::u16string_view(name)), serviceOpens);
  }
  std::optional<Status> Query() override {
    std::lock_guard lock(m_mutex);
    m_calls.push_back("query");
    if (statuses.empty()) return std::nullopt;
    auto next = statuses.front();
    statuses.pop_front();
    return next;
  }
  bool Stop() override {
    if (throwOnStop) throw std::runtime_error("the manager went away");
    return Record("stop", stopTaken);
  }
  void CloseService() override { Record("close service", true); }
  void CloseManager() override { Record("close manager", true); }
  void Sleep(DWORD ms) override { Record("sleep " + std::to_string(ms), true); }

  Calls TakeCalls() {
    std::lock_guard lock(m_mutex);
    return m_calls;
  }

 private:
  bool Record(std::string call, bool answer) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
    return answer;
  }
  std::mutex m_mutex;
  Calls m_calls;
};

class ServiceProgressTest : public ::testing::Test {
 protected:
  // Runs the dialog; the script waits for the dialog to close itself.
  Calls Run(ScriptedServices& services) {
    // The dialog may close itself before the script sees it shown.
    bool closedItself = true;
    nx::ui::ScriptedDialogs script{[&](CWnd& shown) {
      auto& dialog = static_cast<CServiceProgressDlg&>(shown);
      closedItself = nx::sync::testing::PumpMessagesUntil([&] { return dialog.EndResult().has_value(); });
    }};
    {
      CServiceProgressDlg dialog(services);
      EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_TRUE(closedItself);
    return services.TakeCalls();
  }

  nx::test::ResourceApplication application;
  nx::model::host::ScopedRuntimeServices runtime{nx::model::host::RuntimeServices{&application, nullptr, nullptr}};
  nx::ui::ScopedResourceModule resourceModule{nx::test::ServerResources()};
};

TEST_F(ServiceProgressTest, EachPathClosesTheDialogAndWhatItOpened) {
  struct Case {
    const char* name;
    void (*setUp)(ScriptedServices&);
    Calls calls;
  };
  const Case cases[] = {
      {"the manager refuses", [](ScriptedServices& s) { s.managerOpens = false; }, {"open manager"}},
      {"the service is unknown",
       [](ScriptedServices& s) { s.serviceOpens = false; },
       {"open manager", "open nexhost", "close manager"}},
      {"the first query fails",
       [](ScriptedServices&) {},
       {"open manager", "open nexhost", "query", "close service", "close manager"}},
      {"already stopped",
       [](ScriptedServices& s) {
         s.statuses = {Status{State::Stopped, 0}};
       },
       {"open manager", "open nexhost", "query", "close service", "close manager"}},
      {"running: stopped, then waited for",
       [](ScriptedServices& s) {
         s.statuses = {Status{State::Running, 0}, Status{State::StopPending, 2000}, Status{State::Stopped, 0}};
       },
       {"open manager", "open nexhost", "query", "stop", "query", "sleep 2000", "query", "close service",
        "close manager"}},
      {"a stop under way is only waited for",
       [](ScriptedServices& s) {
         s.statuses = {Status{State::StopPending, 500}, std::nullopt};
       },
       {"open manager", "open nexhost", "query", "sleep 500", "query", "close service", "close manager"}},
      {"the stop is refused",
       [](ScriptedServices& s) {
         s.stopTaken = false;
         s.statuses = {Status{State::Running, 0}};
       },
       {"open manager", "open nexhost", "query", "stop", "close service", "close manager"}},
      {"the manager throws",
       [](ScriptedServices& s) {
         s.throwOnStop = true;
         s.statuses = {Status{State::Running, 0}};
       },
       {"open manager", "open nexhost", "query", "close service", "close manager"}},
  };
  for (const Case& c : cases) {
    ScriptedServices services;
    c.setUp(services);
    EXPECT_EQ(Run(services), c.calls) << c.name;
  }
}

TEST_F(ServiceProgressTest, AStopThatOutlastsTheWaitLimitIsLeftStopping) {
  ScriptedServices slow;
  for (int i = 0; i < 10; ++i) slow.statuses.push_back(Status{State::StopPending, 10000});
  const Calls calls = Run(slow);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "sleep 10000"), 4);  // 40 s passes the 30 s limit
  EXPECT_EQ(calls.back(), "close manager");

  // A service that gives no hint is asked again at a short pace, within the same limit.
  ScriptedServices silent;
  for (int i = 0; i < 400; ++i) silent.statuses.push_back(Status{State::StopPending, 0});
  const Calls again = Run(silent);
  EXPECT_EQ(std::count(again.begin(), again.end(), "sleep 100"), 301);
}

}  // namespace
}  // namespace nx::configui

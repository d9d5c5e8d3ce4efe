// What the diagnostics window's tests stand on: the server's resource file for texts and
// templates, a private ini file for the settings, a simulated tick for the window's timer,
// and a channel with its diagnostics on whose window is made by the code under test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/contract/channel.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/resource_module.h"
#include "platform/win/clock.h"
#include "server/model/channel_runtime/channel_runtime_services.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/ui/diagnostics/diagnostics_frame.h"
#include "tests/support/resource_application.h"
#include "tests/support/server_resources.h"
#include "tests/support/temp_folder.h"

namespace nx::diagnostics::test {

// The diagnostics window is the one slot of the channel services the tests need; the last
// window made is kept for the test to look at.
class WindowServices final : public nx::model::ChannelServices {
 public:
  nx::model::ChannelDiagnosticsWindow* CreateDiagnosticsWindow(CChannel* channel) override {
    nx::model::ChannelDiagnosticsWindow* window = CreateChannelDiagnosticsWindow(channel);
    last = dynamic_cast<CChannelDiagnosticsFrame*>(window);
    return window;
  }
  CChannel* RunNewChannelWizard(CChannelTable*, CWnd*, CDriver*) override { return nullptr; }
  bool RunNewChannelProperties(CChannelTable*, CChannel*, CWnd*) override { return false; }
  void EditChannel(CChannelTable*, CChannel*, CWnd*) override {}
  void Pause(DWORD) override {}

  CChannelDiagnosticsFrame* last = nullptr;
};

// The application with the ini file "nexhost.ini" of the folder.
inline nx::test::ResourceApplication ApplicationWithProfile(const TempFolder& folder) {
  nx::test::ResourceApplication application;
  application.profilePath = folder.Wide("nexhost.ini").c_str();
  return application;
}

class DiagnosticsTest : public ::testing::Test {
 protected:
  DiagnosticsTest() {
    channel.SetName(u"Channel1");
    channel.EnableDiagnostics(true);
  }
  ~DiagnosticsTest() override { channel.HideDiagnostics(); }

  // The channel's window, opened as the main window's command opens it.
  CChannelDiagnosticsFrame* Open() {
    windows.last = nullptr;
    channel.ShowDiagnostics();
    return windows.last;
  }

  // One tick of the window's timer, and what it posts.
  void Tick() {
    tick.Advance(kRefreshMs);
    nx::ui::PumpMessages();
  }

  std::string Profile() const { return folder.ReadAll("nexhost.ini"); }

  TempFolder folder;
  nx::test::ResourceApplication application = ApplicationWithProfile(folder);
  nx::model::host::ScopedRuntimeServices services{{&application, nullptr, nullptr}};
  nx::ui::ScopedResourceModule resources{nx::test::ServerResources()};
  nx::win::SimulatedTick tick{1000};
  nx::win::ScopedTickSource installedTick{tick};
  WindowServices windows;
  nx::model::ScopedChannelServices installedServices{&windows};
  CChannel channel;
};

}  // namespace nx::diagnostics::test

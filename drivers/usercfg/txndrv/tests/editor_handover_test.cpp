// The editor hand-over on the driver test host: the module as installed (a drivers folder
// beside "utilities/txnedit"), the editor played by a program on the editor's document and
// link, started from the device's Transaction Editor page. Launch writes the swap file and
// starts it; Update Server replaces the profile and marks its tags for generation; two runs
// reuse file and events; a device in use refuses the update; a missing, hand-started or
// killed editor ends the run as it must.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/usercfg/txndrv/device_settings.h"
#include "drivers/usercfg/txndrv/pages/page_ids.h"
#include "platform/sync/named_objects.h"
#include "platform/text/utf.h"
#include "platform/ui/page_opening.h"
#include "tests/support/temp_folder.h"
#include "tools/txnedit/model/editor_exchange.h"

namespace nx::txndrv {
namespace {

namespace fs = std::filesystem;
using namespace nx::driver_test;
using namespace nx::ui;

// The module installed below a temporary program folder, the editor's stand-in in its place.
struct Installation {
  Installation() {
    fs::create_directories(root.Os("drivers"));
    fs::create_directories(root.Os("utilities"));
    fs::create_directories(root.Os("run"));
    fs::permissions(root.Os("run"), fs::perms::owner_all);
    fs::copy_file(DRIVER_MODULE_FILE, root.Os("drivers/txndrv.so"));
    fs::create_symlink(EDITOR_STAND_IN, root.Os("utilities/txnedit"));
    module = root.Wide("drivers/txndrv.so");
    ::setenv("XDG_RUNTIME_DIR", root.Os("run").c_str(), 1);
    ::setenv("NX_SERVER_INSTANCE", instance.c_str(), 1);
    ::setenv("NX_TXNEDIT_LOG", root.Os("editor.log").c_str(), 1);
  }
  ~Installation() {
    for (const char* name : {"XDG_RUNTIME_DIR", "NX_SERVER_INSTANCE", "NX_TXNEDIT_LOG", "NX_TXNEDIT_SCRIPT"}) {
      ::unsetenv(name);
    }
  }

  TempFolder root;
  std::string instance = "handover-" + std::to_string(::getpid());
  std::u16string module;
};

// Made before the fixture, which takes the module's path.
struct InstalledModule {
  Installation install_;
};

class EditorHandoverTest : protected InstalledModule, public DevicePagesFixture {
 protected:
  EditorHandoverTest() : DevicePagesFixture(install_.module.c_str()) {}
  void SetUp() override {
    OpenDevice(u"Default");
    first_ = device_;
  }

  CTxnDeviceProp& Prop(FakeDevice& device) { return *static_cast<CTxnDeviceProp*>(device.CustomProp()); }

  // Clicks Launch on the device's editor page with the stand-in following `script`; the
  // message boxes of the page.
  std::vector<std::u16string> Launch(FakeDevice& device, const std::string& script) {
    ::setenv("NX_TXNEDIT_SCRIPT", script.c_str(), 1);
    device_ = &device;
    ScriptedMessageBoxes boxes;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      EXPECT_TRUE(user::Click(Show(sheet, pages.at(0)), static_cast<int>(pages::kLaunchButton)));
      EXPECT_TRUE(user::Click(sheet, IDOK));
    });
    std::vector<std::u16string> texts;
    for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
    return texts;
  }

  std::string EditorLog() { return install_.root.ReadAll("editor.log"); }
  bool Logged(const std::u16string& text) {
    for (const LogLine& line : host_->Log().Events()) {
      if (line.text == text) return true;
    }
    return false;
  }
  std::u16string TagNames(FakeDevice& device) {
    std::u16string names;
    auto profile = Prop(device).GetProfile();
    for (int i = 0; i < profile->GetTags().GetCount(); ++i) names += profile->GetTags().GetAt(i)->GetName();
    return names;
  }

  FakeDevice* first_ = nullptr;
};

TEST_F(EditorHandoverTest, UpdateServerReplacesTheProfileAndTwoRunsReuseTheExchange) {
  PageOpeningRecorder openings;
  EXPECT_TRUE(Launch(*device_, "print:http://127.0.0.1:4711/;add-tag:Speed;update").empty());
  EXPECT_EQ(TagNames(*device_), u"Speed");
  EXPECT_TRUE(Prop(*device_).IsTagGenerationPending()) << "its tags are generated from the new profile";
  EXPECT_EQ(openings.Addresses(), std::vector<std::string>{"http://127.0.0.1:4711/"});
  const fs::path swap =
      install_.root.Os("run") / ("nx." + std::to_string(::geteuid()) + "." + install_.instance + ".GASwap.tmp");
  ASSERT_TRUE(fs::exists(swap));
  EXPECT_EQ(fs::status(swap).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  FakeDevice& second = channel_->AddDevice(u"Device2", u"Default", 2);
  EXPECT_TRUE(Launch(second, "add-tag:Level;update").empty());
  EXPECT_EQ(TagNames(second), u"Level");
  EXPECT_NE(EditorLog().find("profile Device2:\n"), std::string::npos) << "the second run read the second profile";
  EXPECT_EQ(TagNames(*first_), u"Speed") << "the first device keeps its own";
}

TEST_F(EditorHandoverTest, AnUpdateWhileAClientHoldsTheDeviceIsRefused) {
  // The client holds the device itself: Launch sets the fixture's device meanwhile.
  FakeDevice& device = *device_;
  std::thread client([&device] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    device.AddRef();
  });
  Launch(device, "add-tag:Speed;sleep;update");
  client.join();
  device_->Release();
  EXPECT_NE(EditorLog().find("Cannot update server while clients are connected."), std::string::npos);
  EXPECT_EQ(TagNames(*device_), u"");
  EXPECT_FALSE(Prop(*device_).IsTagGenerationPending());
}

TEST_F(EditorHandoverTest, AKilledEditorEndsTheRunWithinASecondAndTheProfileStays) {
  std::chrono::steady_clock::time_point killed{};
  std::thread killer([&] {
    for (int i = 0; i < 500; ++i) {
      const std::string log = EditorLog();
      if (const auto at = log.find("pid "); at != std::string::npos) {
        killed = std::chrono::steady_clock::now();
        ::kill(std::stoi(log.substr(at + 4)), SIGKILL);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  Launch(*device_, "add-tag:Speed;pid;hang");
  const auto ended = std::chrono::steady_clock::now();
  killer.join();
  ASSERT_NE(killed, std::chrono::steady_clock::time_point{}) << "the editor never started";
  EXPECT_LT(ended - killed, std::chrono::seconds(1));
  EXPECT_EQ(TagNames(*device_), u"");
}

TEST_F(EditorHandoverTest, AMissingEditorIsLoggedAndNothingChanges) {
  fs::remove(install_.root.Os("utilities/txnedit"));
  Launch(*device_, "");
  EXPECT_TRUE(Logged(u"Unable to locate Transaction Editor executable file."));
  EXPECT_FALSE(Prop(*device_).IsTagGenerationPending());
}

TEST_F(EditorHandoverTest, AnEditorStartedByHandSays10033AndClosesTheRun) {
  nx::sync::NamedObjectScope scope{nx::text::Utf8ToUtf16(install_.instance), std::nullopt};
  auto closed = txn::OpenExchangeEvent(scope, txn::kEditorClosedEvent);
  ASSERT_NE(closed, nullptr);
  const std::string command = std::string(EDITOR_STAND_IN) + " /no/such/swap " + install_.instance;
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_NE(EditorLog().find("Transaction Editor must be invoked from server."), std::string::npos);
  EXPECT_TRUE(closed->Wait(0));
  closed->Unlink();
}

}  // namespace
}  // namespace nx::txndrv

// Automatic tag generation: the queue of devices, the hand-over of each result to the main
// window's thread (a real window on a thread of its own) and what the channel logs and keeps.
#include "server/model/channel_runtime/tag_generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/tag_database_container.h"
#include "platform/sync/message_queue.h"
#include "server/model/channel_runtime/channel_runtime_services.h"
#include "server/model/channel_runtime/channel_runtime_texts.h"
#include "server/model/channel_runtime/tests/channel_runtime_test_support.h"
#include "server/model/devices/device_table.h"

namespace nx::model::records_test {
namespace {

// The main window: a window on its own thread that answers the hand-over of generated tags.
class MainWindowThread {
 public:
  // The window has to be created on the thread that pumps its messages, so the thread makes it and
  // passes the handle back through the promise. The constructor waits for the handle, which also
  // keeps the local promise alive until the thread has filled it.
  MainWindowThread() {
    std::promise<HWND> made;
    m_thread = std::thread([this, &made] {
      made.set_value(sync::CreateMessageWindow([this](HWND, UINT message, WPARAM, LPARAM lParam) -> LRESULT {
        if (message != kAddGeneratedTagsMessage) return 0;
        received.push_back(reinterpret_cast<CTagDatabaseContainer*>(lParam)->GetDevice());
        return answer;
      }));
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);
    });
    window = made.get_future().get();
  }
  // WM_QUIT makes GetMessageW return 0, which ends the loop and lets the join return. Destroying
  // the std::thread while it is still joinable would terminate the test process.
  ~MainWindowThread() {
    PostMessageW(window, WM_QUIT, 0, 0);
    m_thread.join();
  }

  HWND window = nullptr;
  // The window's reply to a hand-over: 1 takes the tags, 0 refuses them. Tests change it between
  // deliveries, while no send is under way.
  LRESULT answer = 1;
  // Written on the window's thread while the sender waits; read after the send returns.
  std::vector<CDevice*> received;

 private:
  std::thread m_thread;
};

// Notes the pauses asked for instead of sleeping, so a test can check the delay without waiting
// for it.
class PauseRecorder final : public ChannelServices {
 public:
  ChannelDiagnosticsWindow* CreateDiagnosticsWindow(CChannel*) override { return nullptr; }
  CChannel* RunNewChannelWizard(CChannelTable*, CWnd*, CDriver*) override { return nullptr; }
  bool RunNewChannelProperties(CChannelTable*, CChannel*, CWnd*) override { return false; }
  void EditChannel(CChannelTable*, CChannel*, CWnd*) override {}
  void Pause(DWORD milliseconds) override { pauses.push_back(milliseconds); }
  std::vector<DWORD> pauses;
};

DriverSpec GeneratingSpec() {
  DriverSpec spec;
  spec.flags = kDriverFlagAutoTagGeneration;
  // The name has to match the default model that NewDevice gives its devices.
  spec.models = {Model(u"Model", 0)};
  return spec;
}

// Members are built in the order they are declared and destroyed in reverse. The channel therefore
// comes after the window, the services and the driver hooks: its destructor stops the driver and
// still needs them.
class TagGeneration : public ::testing::Test {
 protected:
  TagGeneration() : fixture(GeneratingSpec()) {
    server.application.mainWindow = mainWindow.window;
    channel.SetDriver(&fixture.Driver());
    a = AddDevice(u"A");
    b = AddDevice(u"B");
    // Setting up may log events of its own; clearing them last leaves only what the test causes.
    server.ClearEvents();
  }

  CDevice* AddDevice(const WCHAR* name) {
    CDevice* device = NewDevice(fixture.Driver(), name);
    channel.AddDevice(device, false, nullptr, nullptr);
    return device;
  }

  // The driver's result for the device.
  void Deliver(CDevice* device, bool failed = false, const WCHAR* text = u"") {
    // The container is a local, so its address is good only during this call. That is enough for
    // the window's thread, which reads it while the sender waits.
    CTagDatabaseContainer result(4);
    result.SetDevice(device);
    result.SetFailed(failed);
    result.SetMessageText(text);
    channel.OnAddTags(&result);
  }

  bool Logged(const std::u16string& text) const {
    const std::vector<std::u16string> events = server.EventTexts();
    return std::find(events.begin(), events.end(), text) != events.end();
  }

  std::u16string QualifiedName(CDevice* device) {
    CString name;
    device->GetQualifiedName(name);
    return std::u16string(static_cast<const WCHAR*>(name));
  }

  MainWindowThread mainWindow;
  TestServer server;
  PauseRecorder services;
  ScopedChannelServices installed{&services};
  FixtureDriver fixture;
  RuntimeDriverCalls driver;
  CChannel channel;
  CDevice* a;
  CDevice* b;
};

TEST_F(TagGeneration, DevicesTakeTurnsAndEachResultGoesToTheMainWindow) {
  // A stopped driver would end A's turn as a failure without a request, and the checks below would
  // say nothing about the queue.
  ASSERT_TRUE(channel.IsStarted());
  channel.AutoGenerateTagDatabase(a);
  channel.AutoGenerateTagDatabase(b);
  // Both devices are pending, but only the one at the head has been asked for.
  EXPECT_EQ(driver.generationRequests, (std::vector<CDevice*>{a}));
  EXPECT_TRUE(a->GetAutoTagCreatePending() && b->GetAutoTagCreatePending() && channel.GetAutoTagCreatePending());

  // A's result ends its turn: the window receives it, one pause is noted and the driver is asked
  // for B. The channel stays pending because B still is.
  Deliver(a);
  EXPECT_EQ(mainWindow.received, (std::vector<CDevice*>{a}));
  EXPECT_EQ(services.pauses, (std::vector<DWORD>{kAddGeneratedTagsDelayMs}));
  EXPECT_EQ(driver.generationRequests, (std::vector<CDevice*>{a, b}));
  EXPECT_FALSE(a->GetAutoTagCreatePending());
  EXPECT_TRUE(b->GetAutoTagCreatePending());
  EXPECT_TRUE(channel.GetAutoTagCreatePending());
  EXPECT_TRUE(Logged(MessageText(kEvtTagGenerationDone, QualifiedName(a).c_str())));

  Deliver(b, true, u"No tags found.");
  // The count of 1 is A's delivery from before.
  EXPECT_EQ(mainWindow.received.size(), 1u) << "a failed result never reaches the main window";
  EXPECT_TRUE(Logged(MessageText(kEvtTagGenerationFailedWith, QualifiedName(b).c_str(), u"No tags found.")));
  EXPECT_FALSE(b->GetAutoTagCreatePending());
  EXPECT_FALSE(channel.GetAutoTagCreatePending());
  // The queue is empty after B, so there is no third request.
  EXPECT_EQ(driver.generationRequests.size(), 2u);
}

TEST_F(TagGeneration, ADeletedDeviceLeavesTheQueue) {
  channel.AutoGenerateTagDatabase(a);
  channel.AutoGenerateTagDatabase(b);
  // B is still waiting and the driver has not heard of it. When A's result arrives the queue is
  // empty, so the channel stops being pending.
  channel.GetDeviceTable()->Delete(b);
  Deliver(a);
  EXPECT_EQ(driver.generationRequests, (std::vector<CDevice*>{a})) << "nothing asked for the deleted device";
  EXPECT_FALSE(channel.GetAutoTagCreatePending());
}

TEST_F(TagGeneration, TheResultOfADeletedDeviceIsDroppedAndTheNextOneAsked) {
  channel.AutoGenerateTagDatabase(a);
  channel.AutoGenerateTagDatabase(b);
  // Here the driver is already working for A. Its late result must not reach the window, yet it
  // must still end the turn, or B would wait forever.
  channel.GetDeviceTable()->Delete(a);
  server.ClearEvents();
  Deliver(a);  // the driver answers for the device it was given
  EXPECT_TRUE(mainWindow.received.empty());
  EXPECT_EQ(server.EventTexts().size(), 1u) << "only B's start is logged";
  EXPECT_EQ(driver.generationRequests, (std::vector<CDevice*>{a, b}));
}

TEST_F(TagGeneration, FailureWithoutTextLogsTheGeneralEvent) {
  channel.AutoGenerateTagDatabase(a);
  // Without a message text the event names only the device; the variant with a text takes both.
  Deliver(a, true);
  EXPECT_TRUE(Logged(MessageText(kEvtTagGenerationFailed, QualifiedName(a).c_str())));
}

TEST_F(TagGeneration, RefusedHandOverKeepsTheDeviceQueued) {
  // A refusal clears A's own pending flag but leaves A at the head of the queue, so the channel
  // stays pending, B is not asked for and nothing is logged.
  mainWindow.answer = 0;
  channel.AutoGenerateTagDatabase(a);
  channel.AutoGenerateTagDatabase(b);
  server.ClearEvents();
  Deliver(a);
  EXPECT_EQ(mainWindow.received, (std::vector<CDevice*>{a}));
  EXPECT_FALSE(a->GetAutoTagCreatePending());
  EXPECT_TRUE(channel.GetAutoTagCreatePending());
  EXPECT_EQ(driver.generationRequests, (std::vector<CDevice*>{a})) << "B still waits behind A";
  EXPECT_TRUE(server.EventTexts().empty());

  mainWindow.answer = 1;
  // A second result for A, accepted this time, releases the queue and B gets its turn.
  Deliver(a);
  EXPECT_EQ(driver.generationRequests, (std::vector<CDevice*>{a, b}));
}

TEST_F(TagGeneration, GenerationOnTheNextStartOnlyIsSpentBySuccess) {
  a->SetAutoTagCreateOnStart(AUTODB_STARTUP_NEXT_ONLY);
  b->SetAutoTagCreateOnStart(AUTODB_STARTUP_NEXT_ONLY);
  channel.AutoGenerateTagDatabase(a);
  channel.AutoGenerateTagDatabase(b);
  Deliver(a);
  // B's failure does not use up its one generation: the setting stays, so the next start can try
  // again, while A's success turns its own to never.
  Deliver(b, true);
  EXPECT_EQ(a->GetAutoTagCreateOnStart(), AUTODB_STARTUP_NEVER);
  EXPECT_EQ(b->GetAutoTagCreateOnStart(), AUTODB_STARTUP_NEXT_ONLY);
}

TEST_F(TagGeneration, StoppedDriverEndsTheDevicesTurnAsAFailure) {
  channel.Stop();
  // No result is delivered in this test. The call itself has to clear both flags and log the
  // failure, since a driver that was never asked will not answer.
  channel.AutoGenerateTagDatabase(a);
  EXPECT_TRUE(driver.generationRequests.empty());
  EXPECT_FALSE(a->GetAutoTagCreatePending());
  EXPECT_FALSE(channel.GetAutoTagCreatePending());
  EXPECT_TRUE(Logged(MessageText(kEvtTagGenerationFailed, QualifiedName(a).c_str())));
}

}  // namespace
}  // namespace nx::model::records_test

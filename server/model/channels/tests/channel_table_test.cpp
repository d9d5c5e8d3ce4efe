// The project's channel table: adding channels (names, the driver's limit, the wizard and the
// property sheet, aliases), starting and stopping them all, legacy channel lists, and the
// drivers' server callback finding their channels in it.
#include "server/model/channels/channel_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/bytes/byte_reader.h"
#include "platform/ui/message_box.h"
#include "server/model/channel_runtime/channel_runtime_services.h"
#include "server/model/channel_runtime/channel_runtime_texts.h"
#include "server/model/channel_runtime/tests/channel_runtime_test_support.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/server_callbacks.h"
#include "server/model/tags/tag_services.h"

namespace nx::model::records_test {
namespace {

// Stands in for the channel dialogs and records in `shown` which were asked for, so a test can
// check both that a dialog came up and that none did. The other calls do nothing.
class DialogScript final : public ChannelServices {
 public:
  ChannelDiagnosticsWindow* CreateDiagnosticsWindow(CChannel*) override { return nullptr; }
  // Follows the wizard's contract as AddChannel sees it: a finished wizard has already put its
  // channel in the table, and a cancelled one returns null and leaves the table alone. A null
  // wizardChannel plays the cancel.
  CChannel* RunNewChannelWizard(CChannelTable* table, CWnd*, CDriver*) override {
    shown.push_back("wizard");
    if (wizardChannel != nullptr) table->Add(wizardChannel);
    return wizardChannel;
  }
  // Leaves the channel untouched and answers with propertiesAccepted; false plays the user
  // cancelling the sheet.
  bool RunNewChannelProperties(CChannelTable*, CChannel*, CWnd*) override {
    shown.push_back("properties");
    return propertiesAccepted;
  }
  void EditChannel(CChannelTable*, CChannel*, CWnd*) override { shown.push_back("edit"); }
  void Pause(DWORD) override {}

  std::vector<std::string> shown;
  bool propertiesAccepted = true;
  CChannel* wizardChannel = nullptr;
};

// Collects the qualified name of each object that aliases are requested for, in call order. The
// remaining tag services refuse or return null, because these tests need none of them.
class AliasRecorder final : public TagServices {
 public:
  bool ResolveItem(const WCHAR*, DWORD, CItem*) override { return false; }
  bool ActivateItem(CItem*, bool) override { return false; }
  bool ReleaseItem(CItem*) override { return false; }
  CTag* FindTag(const WCHAR*) override { return nullptr; }
  void CreateInternalAliases(CTableObj* object) override {
    CString name;
    object->GetQualifiedName(name);
    // The text is copied into the vector, since `name` is gone when the call returns.
    aliased.emplace_back(static_cast<const WCHAR*>(name));
  }
  void RunTagPropertySheet(CTagTable*, CWnd*, CString*) override {}
  CTagGroup* RunTagGroupNameDialog(CTagGroupTable*, CTagGroup*, CWnd*) override { return nullptr; }
  void Pause(DWORD) override {}

  std::vector<std::u16string> aliased;
};

// One model is enough for the devices these tests make.
DriverSpec TableSpec() {
  DriverSpec spec;
  spec.models = {Model(u"Model", 0)};
  return spec;
}

// Wires one channel table into both places the code under test may look for it: the application's
// channelTable and the installed hooks.
class ChannelTable : public ::testing::Test {
 protected:
  // maxChannels goes to the scripted driver calls. The tests that use the default of 0 add several
  // channels without being refused; LimitedChannelTable passes 1.
  explicit ChannelTable(DWORD maxChannels = 0) : driver(maxChannels), fixture(TableSpec()) {
    server.application.channelTable = &table;
  }

  // A channel of the driver, outside the table.
  CChannel* NewChannel(const WCHAR* name, bool withDevice = false) {
    // The caller owns the channel until a table takes it. A test whose add is refused must delete
    // it or add it again.
    auto* channel = new CChannel();
    channel->SetName(name);
    channel->SetDriver(&fixture.Driver());
    // A device decides whether the channel can start: the tests expect a channel without one to
    // stay stopped.
    if (withDevice) channel->GetDeviceTable()->Add(NewDevice(fixture.Driver(), u"Device1"));
    return channel;
  }

  // Member order matters. The hooks in `installed` point at dialogs and aliases, so these are
  // declared before it and outlive it. `table` comes later, but WithTables uses just its address,
  // which is valid before the table is constructed.
  TestServer server;
  DialogScript dialogs;
  AliasRecorder aliases;
  composition::ScopedServerHooks installed{WithTables(server.Hooks())};
  ui::ScriptedMessageBoxes boxes;
  RuntimeDriverCalls driver;
  FixtureDriver fixture;
  CChannelTable table;

 private:
  // Works on a copy of the test server's hooks and replaces three of them; the rest stay as
  // TestServer gave them.
  composition::ServerHooks WithTables(composition::ServerHooks hooks) {
    hooks.channelDirectory = &table;
    hooks.channels = &dialogs;
    hooks.tags = &aliases;
    return hooks;
  }
};

TEST_F(ChannelTable, NonInteractiveAddTakesAUniqueNameAndStartsTheChannel) {
  ASSERT_EQ(table.AddChannel(NewChannel(u"Channel1"), false, nullptr, nullptr, nullptr), 1);
  CString name;
  // The name is already taken, so the table picks the next one, Channel2, and reports it through
  // the last argument.
  ASSERT_EQ(table.AddChannel(NewChannel(u"Channel1", true), false, nullptr, nullptr, &name), 1);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(name)), u"Channel2");
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(static_cast<CChannel*>(table.Find(u"Channel1"))->IsStarted()) << "no devices";
  EXPECT_TRUE(static_cast<CChannel*>(table.Find(u"Channel2"))->IsStarted());
  EXPECT_TRUE(std::find(aliases.aliased.begin(), aliases.aliased.end(), u"Channel2.Device1") != aliases.aliased.end());
  // Two channels with four groups each give 8, and the one device makes 9. An alias request made
  // twice would show up here as a larger count.
  EXPECT_EQ(aliases.aliased.size(), 2 * 4 + 1u) << "each channel's four internal groups and the device";
}

// The first channel goes in without the property sheet even though the add is interactive. From
// the second on the sheet is shown, and cancelling it refuses the add.
TEST_F(ChannelTable, InteractiveAddShowsThePropertiesExceptForTheFirstChannel) {
  ASSERT_EQ(table.AddChannel(NewChannel(u"First"), true, nullptr, nullptr, nullptr), 1);
  EXPECT_TRUE(dialogs.shown.empty());

  dialogs.propertiesAccepted = false;
  CChannel* cancelled = NewChannel(u"Second");
  EXPECT_EQ(table.AddChannel(cancelled, true, nullptr, nullptr, nullptr), 0);
  // A cancelled add leaves the channel with the caller.
  delete cancelled;
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"properties"}));
  EXPECT_EQ(table.GetCount(), 1);
}

// The same fixture with a driver that allows a single channel.
class LimitedChannelTable : public ChannelTable {
 protected:
  LimitedChannelTable() : ChannelTable(1) {}
};

// The limit is checked before any dialog opens: the user gets one message box and no property
// sheet.
TEST_F(LimitedChannelTable, DriverAtItsLimitRefusesAnotherInteractiveChannel) {
  ASSERT_EQ(table.AddChannel(NewChannel(u"First"), true, nullptr, nullptr, nullptr), 1);
  // Kept after the refusal, because the same channel is then added without interaction and the
  // table takes it over.
  CChannel* second = NewChannel(u"Second");
  EXPECT_EQ(table.AddChannel(second, true, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, MessageText(kMsgTooManyChannels, second->GetDriverName()));
  EXPECT_TRUE(dialogs.shown.empty());
  // Without interaction the limit is not checked.
  EXPECT_EQ(table.AddChannel(second, false, nullptr, nullptr, nullptr), 1);
}

TEST_F(ChannelTable, WizardMakesTheChannelWhenNoneIsGiven) {
  // wizardChannel is still null here, so the wizard returns nothing and the add reports 0.
  EXPECT_EQ(table.AddChannel(nullptr, true, nullptr, &fixture.Driver(), nullptr), 0) << "wizard cancelled";
  dialogs.wizardChannel = NewChannel(u"FromWizard");
  CString name;
  EXPECT_EQ(table.AddChannel(nullptr, true, nullptr, &fixture.Driver(), &name), 1);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(name)), u"FromWizard");
  // One entry for the cancelled run and one for the finished run. The property sheet does not
  // follow the wizard.
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"wizard", "wizard"}));
}

TEST_F(ChannelTable, StartAndStopReachEveryChannel) {
  table.AddChannel(NewChannel(u"A", true), false, nullptr, nullptr, nullptr);
  table.AddChannel(NewChannel(u"B", true), false, nullptr, nullptr, nullptr);
  table.AddChannel(NewChannel(u"Empty"), false, nullptr, nullptr, nullptr);
  // The adds have already started A and B, so Stop has something to do and the later Start is a
  // real restart.
  table.Stop();
  for (int index = 0; index < table.GetCount(); ++index)
    EXPECT_FALSE(static_cast<CChannel*>(table.GetAt(index))->IsStarted());
  table.Start();
  EXPECT_TRUE(static_cast<CChannel*>(table.Find(u"A"))->IsStarted());
  EXPECT_TRUE(static_cast<CChannel*>(table.Find(u"B"))->IsStarted());
  // Start skips a channel without devices instead of failing on it.
  EXPECT_FALSE(static_cast<CChannel*>(table.Find(u"Empty"))->IsStarted());
}

TEST_F(ChannelTable, DriversFindTheirChannelsInTableOrder) {
  // The callback looks a driver up by name, so the application needs a driver table holding one
  // with the fixture's name.
  CDriverTable drivers;
  drivers.Add(fixture.MakeDriver().release());
  server.application.drivers = &drivers;
  table.AddChannel(NewChannel(u"A"), false, nullptr, nullptr, nullptr);
  table.AddChannel(NewChannel(u"B"), false, nullptr, nullptr, nullptr);

  const std::vector<host::DriverChannel> listed = table.ListChannels();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(std::u16string(listed[1].driverName), std::u16string(fixture.Driver().GetDriverName()));
  const WCHAR* driverName = fixture.Driver().GetDriverName();
  EXPECT_EQ(fnDriverGetChannel(driverName, 0), table.Find(u"A"));
  EXPECT_EQ(fnDriverGetChannel(driverName, 1), table.Find(u"B"));
  // Indexes 0 and 1 are the driver's two channels. An index past the last gives null, which is how
  // a driver walking its channels finds the end.
  EXPECT_EQ(fnDriverGetChannel(driverName, 2), nullptr);
}

TEST_F(ChannelTable, LegacyListThatEndsEarlyFails) {
  bytes::ByteReader empty;
  // The last argument is the number of channels to read. With 0 nothing is read, so even an empty
  // reader succeeds, and the table does not count as modified.
  EXPECT_EQ(table.LoadKDP(empty, 1, 0), 1);
  EXPECT_FALSE(table.IsModified());
  // One channel is promised but no bytes are there: the load returns 0 and leaves no half-read
  // channel in the table.
  EXPECT_EQ(table.LoadKDP(empty, 1, 1), 0);
  EXPECT_EQ(table.GetCount(), 0);
}

TEST_F(ChannelTable, CopiesAreIndependentChannels) {
  table.AddChannel(NewChannel(u"Source"), false, nullptr, nullptr, nullptr);
  // The copy stays outside the table and belongs to the caller, so it may keep the source's name
  // without a clash.
  CTableObj* copy = table.CopyRecord(0);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, table.GetAt(0));
  EXPECT_EQ(std::u16string(copy->GetName()), u"Source");
  delete copy;
  // An index past the end gives null.
  EXPECT_EQ(table.CopyRecord(5), nullptr);
}

}  // namespace
}  // namespace nx::model::records_test

// The new-device wizard and the device property sheet driven headless by control ID, over the
// project's channels and the drivers of the tree loaded through the driver table: the
// simulator (numeric IDs, no pages of its own), the Modbus slave driver (numeric IDs, one
// device page), the Modbus serial driver (Ethernet encapsulation) and the Modbus Ethernet
// driver (string IDs, timing, auto-demotion and tag database pages, and device pages of its
// own).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/user_input.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/server_strings.h"
#include "server/project/editing/tests/editing_test_support.h"
#include "server/ui/channel_sheets/channel_page.h"
#include "server/ui/device_sheets/device_property_sheet.h"
#include "server/ui/device_sheets/device_sheet_ids.h"
#include "server/ui/device_sheets/device_sheet_services.h"
#include "server/ui/device_sheets/new_device_wizard.h"
#include "tests/support/server_resources.h"
#include "tests/support/sheet_steps.h"

namespace nx::ui::devices {
namespace {

using project::editing::test::EditingTest;
using test::ActiveTemplate;
using test::Press;
using test::PressUntil;
namespace files = project::files;

constexpr const WCHAR* kSlaveDriver = u"Modbus Unsolicited Serial";
constexpr const WCHAR* kTcpDriver = u"Modbus Ethernet";
constexpr const WCHAR* kSerialDriver = u"Modbus Serial";
// Server templates are below this; the drivers' page templates are above.
constexpr UINT kFirstDriverTemplate = 1000;

// Adds three Modbus drivers to the table that the editing fixture provides and keeps the server's
// texts and scripted message boxes in place for the length of a test. The helpers read controls by
// ID and dereference what they find, so a wrong ID or driver name crashes the test instead of
// failing an expectation.
class DeviceSheetTest : public EditingTest {
 protected:
  // The drivers have to be loaded and in the table before a test makes a channel, because channels
  // name their driver by its text name.
  DeviceSheetTest() {
    for (const WCHAR* path : {NX_MODBUS_LISTEN_PATH, NX_MODBUS_TCP_PATH, NX_MODBUS_RTU_PATH}) {
      auto* driver = new CDriver(path);
      driver->LoadDriver();
      drivers.Add(driver);
    }
  }

  CDriver& Driver(const WCHAR* name) { return *drivers.FindDriver(name); }
  // A channel of the driver with one device, "Device1".
  CChannel* ChannelWithDevice(const WCHAR* driver) {
    // The device gets a name and the first model but no ID. Tests on the Ethernet driver therefore
    // type one before they leave the identification page.
    CChannel* channel = AddChannel(u"Line", driver);
    CDevice* device = new CDevice(channel->GetDriver());
    device->SetName(u"Device1");
    device->SetModel(channel->GetDriver()->GetModel(0)->GetName());
    channel->GetDeviceTable()->Add(device);
    return channel;
  }
  // The index of the sheet's page with that template, or -1.
  static int PageIndex(CPropertySheet& sheet, UINT templateId) {
    // A result of -1 is not a page index. Tests that use the index directly rely on the page being
    // in the sheet.
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
      if (sheet.GetPage(i)->GetTemplateId() == templateId) return i;
    }
    return -1;
  }
  static std::u16string TextOf(CWnd& page, UINT id) {
    CString text;
    page.GetDlgItem(static_cast<int>(id))->GetWindowText(text);
    return static_cast<const WCHAR*>(text);
  }

  // The script runs while DoModal is active and ends by pressing Finish or Cancel, which becomes
  // the result. The wizard is destroyed on return, so a script copies the texts it wants to check
  // into variables outside it.
  INT_PTR RunWizard(CChannel* channel, const std::function<void(CNewDeviceWizard&)>& script) {
    CNewDeviceWizard wizard(channel->GetDeviceTable(), nullptr);
    ScriptedDialogs dialogs{[&](CWnd&) { script(wizard); }};
    return wizard.DoModal();
  }

  ScopedResourceModule resources{nx::test::ServerResources()};
  ScriptedMessageBoxes boxes;
};

// What the tag database page edits of a device.
struct DatabaseSettings {
  // The order of the fields matters, because the values are built by position. The group is held
  // as a string of its own, so a snapshot taken before a change keeps the old text.
  int startup;
  int action;
  std::u16string group;
  bool subgroups;
  bool operator==(const DatabaseSettings&) const = default;
};

// Subgroups are stored as a number in the device, and any value other than zero counts as allowed.
DatabaseSettings DatabaseSettingsOf(const CDevice& device) {
  return {device.GetAutoTagCreateOnStart(), device.GetAutoTagCreateAction(), device.GetAutoTagCreateGroupName(),
          device.GetAutoTagCreateAllowSubgroups() != 0};
}

// The tag database page's inputs, disabled while a generation of the device is pending.
constexpr UINT kDatabaseInputs[] = {kGenerateNow, kDatabaseStartup, kDatabaseAction, kDatabaseGroup, kAllowSubgroups};

void ExpectDatabaseInputs(CWnd& page, bool enabled) {
  // Each control is checked separately and its ID is printed, so a failure tells which input has
  // the wrong state.
  for (UINT id : kDatabaseInputs)
    EXPECT_EQ(page.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE, enabled) << id;
}

// Runs the sheet's messages (its timer included) until the page enables generate now again;
// false when that does not come within a few seconds.
bool WaitForDatabaseInputs(CWnd& page) {
  // Five seconds is about twenty ticks of the page's 250 ms timer. The steady clock keeps the
  // limit unaffected by changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  const auto enabled = [&] { return page.GetDlgItem(kGenerateNow)->IsWindowEnabled() != FALSE; };
  RunMessageLoop([&] { return enabled() || std::chrono::steady_clock::now() > deadline; });
  // The loop also ends at the deadline, so the state is read once more to tell success from a
  // timeout.
  return enabled();
}

// Keeps the order in which the pages were shown and drops the drivers' own, whose number and
// templates the route tests do not fix.
std::vector<UINT> ServerTemplates(const std::vector<UINT>& shown) {
  std::vector<UINT> server;
  for (UINT id : shown) {
    if (id < kFirstDriverTemplate) server.push_back(id);
  }
  return server;
}

// Walks from the name page to the summary and back for each driver. The forward list starts with
// the page after the name page, since pages are recorded as a press shows them; the back list
// likewise starts with the page before the summary.
TEST_F(DeviceSheetTest, WizardRoutesFollowTheDriverModelAndPages) {
  struct Case {
    const WCHAR* driver;
    std::vector<UINT> forward;  // server pages only
    std::vector<UINT> back;
    bool driverPages;
    const char16_t* id;  // typed on the ID page, when the model's default is no device's ID
  };
  // The first two drivers have the same server pages and differ only in whether driver pages
  // follow them. The third adds the pages its flags offer and needs a typed ID to get past its ID
  // page.
  const Case cases[] = {
      {files::test::kSimulator,
       {kModelWizard, kNumericIdWizard, kSummaryWizard},
       {kNumericIdWizard, kModelWizard, kNameWizard},
       false,
       nullptr},
      {kSlaveDriver,
       {kModelWizard, kNumericIdWizard, kSummaryWizard},
       {kNumericIdWizard, kModelWizard, kNameWizard},
       true,
       nullptr},
      {kTcpDriver,
       {kModelWizard, kStringIdWizard, kTimingWizard, kAutoDemotionWizard, kDatabaseWizard, kSummaryWizard},
       {kDatabaseWizard, kAutoDemotionWizard, kTimingWizard, kStringIdWizard, kModelWizard, kNameWizard},
       true,
       u"<10.0.0.5>.3"},
  };
  for (const Case& c : cases) {
    // The driver's name is narrowed character by character, which is enough for its plain ASCII
    // letters and names the failing case.
    SCOPED_TRACE(std::string(c.driver, c.driver + std::char_traits<char16_t>::length(c.driver)));
    CChannel* channel = ChannelWithDevice(c.driver);
    std::vector<UINT> forward;
    std::vector<UINT> back;
    const INT_PTR result = RunWizard(channel, [&](CNewDeviceWizard& w) {
      EXPECT_EQ(ActiveTemplate(w), static_cast<UINT>(kNameWizard));
      if (c.id != nullptr) {
        // The walk stops at the ID page, where the default would be refused. The rest of the route
        // is appended to the same list below, so the list reads as one walk.
        forward = PressUntil(w, ID_WIZNEXT, kStringIdWizard);
        ASSERT_TRUE(user::ReplaceText(*w.GetActivePage(), kIdEdit, c.id));
      }
      for (UINT shown : PressUntil(w, ID_WIZNEXT, kSummaryWizard)) forward.push_back(shown);
      back = PressUntil(w, ID_WIZBACK, kNameWizard);
      ASSERT_TRUE(user::Click(w, IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(ServerTemplates(forward), c.forward);
    EXPECT_EQ(ServerTemplates(back), c.back);
    // The next check reads the element before the last, so a shorter list has to end the test
    // here. For the simulator the list is model, ID, summary, and the element read is the ID page,
    // which lies below the driver templates.
    ASSERT_GE(forward.size(), 2u);
    // The driver's last page leads to the summary, and Back from the summary to it.
    EXPECT_EQ(forward[forward.size() - 2] >= kFirstDriverTemplate, c.driverPages);
    EXPECT_EQ(back.front() >= kFirstDriverTemplate, c.driverPages);
    // The count of one is the device made by the helper. A cancelled wizard leaves nothing in the
    // table.
    EXPECT_EQ(channel->GetDeviceTable()->GetCount(), 1);
  }
}

// Types an ID, checks that it survives a walk forward and back, then chooses another model and
// checks that the ID page shows the default again. For the driver with timing, the changed request
// timeout has to give way to the new model's default as well.
TEST_F(DeviceSheetTest, AModelSwitchResetsTheIdAndTiming) {
  constexpr int kOtherModel = 1;
  struct Case {
    const WCHAR* driver;
    UINT idPage;
    std::u16string typedId;
  };
  const Case cases[] = {{files::test::kSimulator, kNumericIdWizard, u"7"},
                        {kTcpDriver, kStringIdWizard, u"<10.0.0.5>.3"}};
  for (const Case& c : cases) {
    CChannel* channel = ChannelWithDevice(c.driver);
    CDriver& driver = *channel->GetDriver();
    std::u16string defaultId;
    std::u16string kept;
    std::u16string afterSwitch;
    RunWizard(channel, [&](CNewDeviceWizard& w) {
      ASSERT_EQ(Press(w, ID_WIZNEXT), static_cast<UINT>(kModelWizard));
      ASSERT_EQ(Press(w, ID_WIZNEXT), c.idPage);
      // Read before anything is typed, this is the text the page should return to after the
      // switch. It comes from the first model, so the test counts on the second model showing the
      // same default.
      defaultId = TextOf(*w.GetActivePage(), kIdEdit);
      ASSERT_TRUE(user::ReplaceText(*w.GetActivePage(), kIdEdit, c.typedId));
      // This press both stores the typed ID and tells the cases apart: the Ethernet driver goes to
      // the timing page, the simulator does not. The changed timeout is stored by the next press
      // forward.
      if (Press(w, ID_WIZNEXT) == kTimingWizard) {
        ASSERT_TRUE(user::ReplaceText(*w.GetActivePage(), kRequestTimeout, u"2000"));
        ASSERT_NE(Press(w, ID_WIZNEXT), static_cast<UINT>(kTimingWizard));
      }
      // Going back without touching the model must leave the typed ID alone, so a later reset can
      // be put down to the model switch.
      ASSERT_EQ(PressUntil(w, ID_WIZBACK, c.idPage).back(), c.idPage);
      kept = TextOf(*w.GetActivePage(), kIdEdit);
      ASSERT_EQ(Press(w, ID_WIZBACK), static_cast<UINT>(kModelWizard));
      ASSERT_TRUE(user::ChooseItem(*w.GetActivePage(), kModelList, kOtherModel));
      ASSERT_EQ(Press(w, ID_WIZNEXT), c.idPage);
      afterSwitch = TextOf(*w.GetActivePage(), kIdEdit);
      if ((driver.GetFlags() & kDriverFlagTiming) != 0) {
        // The switch put back a default that this driver does not accept, so an ID is typed again
        // to reach the timing page.
        ASSERT_TRUE(user::ReplaceText(*w.GetActivePage(), kIdEdit, c.typedId));
        ASSERT_EQ(Press(w, ID_WIZNEXT), static_cast<UINT>(kTimingWizard));
        // The expected number comes from the other model itself. If the switch had kept the old
        // timing, the page would still show 2000.
        EXPECT_EQ(TextOf(*w.GetActivePage(), kRequestTimeout),
                  std::u16string(channels::Number(driver.GetModel(kOtherModel)->GetDefRequestTimeout())));
      }
      ASSERT_TRUE(user::Click(w, IDCANCEL));
    });
    EXPECT_EQ(kept, c.typedId);
    EXPECT_EQ(afterSwitch, defaultId);
  }
}

// Makes one device per format with the same ID of 8. The number in the summary changes with the
// format, 10 in octal and 8 in the other two, while the stored ID stays 8.
TEST_F(DeviceSheetTest, TheSummaryShowsTheIdInItsFormat) {
  struct Case {
    int format;
    const char16_t* shown;
    UINT formatName;
  };
  const Case cases[] = {{CModelInfo::IDFORMAT_OCTAL, u"10", kTextFormatOctal},
                        {CModelInfo::IDFORMAT_DECIMAL, u"8", kTextFormatDecimal},
                        {CModelInfo::IDFORMAT_HEX, u"8", kTextFormatHex}};
  CChannel* channel = ChannelWithDevice(files::test::kSimulator);
  for (const Case& c : cases) {
    std::u16string summary;
    const INT_PTR result = RunWizard(channel, [&](CNewDeviceWizard& w) {
      // Two pages are shown on the way, the model page and the ID page.
      ASSERT_EQ(PressUntil(w, ID_WIZNEXT, kNumericIdWizard).size(), 2u);
      // The ID is typed while the list still shows decimal and the format is changed afterwards.
      // In the other order the octal case would fail, since 8 is not an octal digit.
      ASSERT_TRUE(user::ReplaceText(*w.GetActivePage(), kIdEdit, u"8"));
      ASSERT_TRUE(user::ChooseItem(*w.GetActivePage(), kIdFormat, c.format));
      ASSERT_EQ(Press(w, ID_WIZNEXT), static_cast<UINT>(kSummaryWizard));
      summary = TextOf(*w.GetActivePage(), kSummaryText);
      ASSERT_TRUE(user::Click(w, ID_WIZFINISH));
    });
    EXPECT_EQ(result, ID_WIZFINISH);
    // The format's name comes from the server's texts, so the check follows the resource instead
    // of repeating its wording.
    const std::u16string id =
        std::u16string(c.shown) + u" (" + static_cast<const WCHAR*>(model::host::ServerText(c.formatName)) + u")";
    EXPECT_NE(summary.find(u"ID: " + id + u"\r\n"), std::u16string::npos)
        << std::string(summary.begin(), summary.end());
    // Finish puts the new device at the end of the table, so the last index is the one just made.
    CDevice* made = channel->GetDeviceTable()->GetDevice(channel->GetDeviceTable()->GetCount() - 1);
    EXPECT_EQ(made->GetIntId(), 8);
    EXPECT_EQ(made->GetIdFormat(), c.format);
  }
  // The helper's device and one finished wizard for each of the three formats make four.
  EXPECT_EQ(channel->GetDeviceTable()->GetCount(), 4);
}

// A numeric ID's hint gives the model's range and an example in the format the list shows, in
// the wizard and on the property sheet's ID page.
TEST_F(DeviceSheetTest, TheNumericIdHintGivesTheRangeInTheFormatShown) {
  // Builds the whole sentence expected under the ID field. The limits and the example are passed
  // as text, already written in the format that the sentence names.
  const auto hint = [](const char16_t* low, const char16_t* high, UINT format, const char16_t* example) {
    return std::u16string(u"Type the device's number from ") + low + u" to " + high + u" (" +
           static_cast<const WCHAR*>(model::host::ServerText(format)) + u"), for example " + example + u".";
  };
  CChannel* channel = ChannelWithDevice(files::test::kSimulator);
  std::vector<std::u16string> hints;
  RunWizard(channel, [&](CNewDeviceWizard& w) {
    PressUntil(w, ID_WIZNEXT, kNumericIdWizard);
    hints.push_back(TextOf(*w.GetActivePage(), kIdHint));
    // The hint has to change as soon as another format is chosen, without leaving the page.
    ASSERT_TRUE(user::ChooseItem(*w.GetActivePage(), kIdFormat, CModelInfo::IDFORMAT_HEX));
    hints.push_back(TextOf(*w.GetActivePage(), kIdHint));
    ASSERT_TRUE(user::Click(w, IDCANCEL));
  });
  // The upper limit of 999 is 3E7 in hexadecimal, as 3 * 256 + 14 * 16 + 7 = 999. The example
  // stays 1 in either format.
  EXPECT_EQ(hints, (std::vector<std::u16string>{hint(u"1", u"999", kTextFormatDecimal, u"1"),
                                                hint(u"1", u"3E7", kTextFormatHex, u"1")}));

  // The same texts are expected from the property sheet, which opens on its ID page for a driver
  // with numeric IDs.
  CDevicePropertySheet sheet(channel->GetDeviceTable(), channel->GetDeviceTable()->GetDevice(0), false, nullptr,
                             &editor);
  std::u16string shown;
  ScriptedDialogs dialogs{[&](CWnd&) {
    shown = TextOf(*sheet.GetActivePage(), kIdHint);
    ASSERT_TRUE(user::ChooseItem(*sheet.GetActivePage(), kIdFormat, CModelInfo::IDFORMAT_OCTAL));
    hints.push_back(TextOf(*sheet.GetActivePage(), kIdHint));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  }};
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(shown, hint(u"1", u"999", kTextFormatDecimal, u"1"));
  // In octal 999 is written 1747, as 512 + 7 * 64 + 4 * 8 + 7 = 999.
  EXPECT_EQ(hints.back(), hint(u"1", u"1747", kTextFormatOctal, u"1"));
}

// The driver's words under the ID field follow what is typed, and the summary repeats them; the
// general page says them of the device's ID and of none for a model whose devices the driver
// does not ask.
TEST_F(DeviceSheetTest, TheIdHintSaysWhichUnitAndHowToTypeAnother) {
  // An address without a unit means unit 0, and the example in the sentence is one unit higher
  // than the unit in use.
  const std::u16string unitZero =
      u"Requests go to unit 0 at 10.78.0.2. For another unit, type it after the address: 10.78.0.2.1 is unit 1.";
  const std::u16string unitOne =
      u"Requests go to unit 1 at 10.78.0.2. For another unit, type it after the address: 10.78.0.2.2 is unit 2.";
  CChannel* channel = ChannelWithDevice(kTcpDriver);
  std::vector<std::u16string> hints;
  std::u16string summary;
  RunWizard(channel, [&](CNewDeviceWizard& w) {
    // Entering the ID page shows the first hint, for the default ID. That ID is not accepted, so
    // the text tells only how to type one.
    ASSERT_EQ(PressUntil(w, ID_WIZNEXT, kStringIdWizard).back(), static_cast<UINT>(kStringIdWizard));
    hints.push_back(TextOf(*w.GetActivePage(), kIdHint));
    // The two texts leave the field without a press of Next, so their hints show that the line
    // follows the typing itself.
    for (std::u16string_view typed : {u"10.78.0.2", u"10.78.0.2.1"}) {
      ASSERT_TRUE(user::ReplaceText(*w.GetActivePage(), kIdEdit, typed));
      hints.push_back(TextOf(*w.GetActivePage(), kIdHint));
    }
    ASSERT_EQ(PressUntil(w, ID_WIZNEXT, kSummaryWizard).back(), static_cast<UINT>(kSummaryWizard));
    summary = TextOf(*w.GetActivePage(), kSummaryText);
    ASSERT_TRUE(user::Click(w, IDCANCEL));
  });
  ASSERT_EQ(hints.size(), 3u);
  EXPECT_TRUE(hints[0].starts_with(u"Type the device's IP address or <host name>, then a dot and its unit"));
  EXPECT_EQ(hints[1], unitZero);
  EXPECT_EQ(hints[2], unitOne);
  // The last text typed was 10.78.0.2.1, and the summary shows it in the stored form with brackets
  // round the address. The driver's words follow on the next line, as they stood on the ID page.
  EXPECT_NE(summary.find(u"ID: <10.78.0.2>.1\r\n" + unitOne + u"\r\n"), std::u16string::npos)
      << std::string(summary.begin(), summary.end());

  CDevice* device = channel->GetDeviceTable()->GetDevice(0);
  // The sheet needs an ID that the driver accepts when it opens, and unit 0 gives the same words
  // as the bare address in the wizard.
  device->SetId(u"<10.78.0.2>.0");
  CDevicePropertySheet sheet(channel->GetDeviceTable(), device, false, nullptr, &editor);
  std::u16string shown;
  std::u16string ofMailbox;
  ScriptedDialogs dialogs{[&](CWnd&) {
    CPropertyPage& page = *sheet.GetActivePage();
    shown = TextOf(page, kIdHint);
    ASSERT_TRUE(user::ChooseItem(page, kModelList, 1));  // Mailbox
    // The ID in the field is unchanged; choosing the model alone has to clear the hint.
    ofMailbox = TextOf(page, kIdHint);
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  }};
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(shown, unitZero);
  EXPECT_EQ(ofMailbox, u"");
}

// Each bad name has to keep the wizard on its first page and show exactly one message. The last
// case differs from the existing Device1 only in its letter case, so the search for a taken name
// has to ignore case.
TEST_F(DeviceSheetTest, NamePageRefusesBadNames) {
  CChannel* channel = ChannelWithDevice(files::test::kSimulator);
  struct Case {
    const char16_t* name;
    UINT message;
  };
  const Case cases[] = {{u"", kMsgNameEmpty}, {u"_x", kMsgNameLeadingUnderscore}, {u"DEVICE1", kMsgNameTaken}};
  for (const Case& c : cases) {
    // A new recorder for each case hides the fixture's and starts empty, so the count of one
    // belongs to this name alone.
    ScriptedMessageBoxes answers;
    RunWizard(channel, [&](CNewDeviceWizard& w) {
      ASSERT_TRUE(user::ReplaceText(*w.GetActivePage(), kNameEdit, c.name));
      EXPECT_EQ(Press(w, ID_WIZNEXT), static_cast<UINT>(kNameWizard));
      ASSERT_TRUE(user::Click(w, IDCANCEL));
    });
    ASSERT_EQ(answers.Boxes().size(), 1u) << static_cast<int>(c.message);
    // The message for a taken name has the name inserted, as it was typed; the other two are fixed
    // texts.
    EXPECT_EQ(answers.Boxes()[0].text, c.message == kMsgNameTaken ? nx::test::ServerMessage(c.message, u"DEVICE1")
                                                                  : nx::test::ServerMessage(c.message));
  }
  EXPECT_EQ(channel->GetDeviceTable()->GetCount(), 1);
}

// Changes the identification page and a driver page, then lets the driver page fail during Apply.
// The device must come out as it went in, with no undo record, and the sheet must stay open with
// the change still waiting to be applied.
TEST_F(DeviceSheetTest, ApplyThatADriverPageFailsRestoresTheDeviceAndKeepsTheSheetOpen) {
  constexpr UINT kDataAccessPage = 5106;
  constexpr UINT kZeroBasedCheck = 1021;
  CChannel* channel = ChannelWithDevice(kTcpDriver);
  CDevice* device = channel->GetDeviceTable()->GetDevice(0);
  // Taken before the sheet exists, so a record left behind by any step of the sheet would show in
  // the last check.
  const int undoCount = editor.GetUndoCount();
  CDevicePropertySheet sheet(channel->GetDeviceTable(), device, false, nullptr, &editor);
  ScriptedDialogs dialogs{[&](CWnd&) {
    ASSERT_EQ(ActiveTemplate(sheet), static_cast<UINT>(kStringIdProperty));
    // These two edits belong to a page other than the one that fails, so the checks after the
    // dialog show whether its values were taken back.
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kNameEdit, u"Renamed"));
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kIdEdit, u"<10.0.0.5>.3"));
    // A change on the driver's data access page, then the device is in use.
    ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, kDataAccessPage)));
    // The driver's page needs a change of its own, or Apply would give it no reason to object to a
    // device in use.
    ASSERT_TRUE(user::Click(*sheet.GetActivePage(), kZeroBasedCheck));
    // The extra reference makes the device count as in use. It is released again after Apply,
    // before the sheet is closed.
    device->AddRef();
    {
      // The page's message that the device is in use ends in an exception here.
      const MessageBoxAnswerer previous =
          SetMessageBoxAnswerer([](const MessageBoxRequest&) -> int { throw std::runtime_error("page failed"); });
      ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
      SetMessageBoxAnswerer(previous);
    }
    device->Release();
    // An enabled Apply button shows that the edits still count as unsaved, and the missing end
    // result that the sheet has not closed.
    EXPECT_TRUE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
    EXPECT_FALSE(sheet.EndResult().has_value());
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  }};
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(std::u16string(device->GetName()), u"Device1");
  // The test does not know the text of the original ID, so it checks only that the typed one is
  // not there.
  EXPECT_NE(std::u16string(device->GetStringId()), u"<10.0.0.5>.3");
  EXPECT_EQ(editor.GetUndoCount(), undoCount);
}

// Edits fields on two pages and closes with OK. The values of both pages must reach the device,
// but the undo count may grow by one only, so that a single undo covers the whole sheet.
TEST_F(DeviceSheetTest, ApplyWritesThePagesInOneUndoRecord) {
  CChannel* channel = ChannelWithDevice(kTcpDriver);
  CDevice* device = channel->GetDeviceTable()->GetDevice(0);
  const int undoCount = editor.GetUndoCount();
  CDevicePropertySheet sheet(channel->GetDeviceTable(), device, false, nullptr, &editor);
  ScriptedDialogs dialogs{[&](CWnd&) {
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kNameEdit, u"Renamed"));
    // The page is left in the next step, which needs an ID that the driver accepts.
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kIdEdit, u"<10.0.0.5>.3"));
    // For this driver the page after identification is timing; the template check guards that
    // assumption before anything is typed.
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_EQ(ActiveTemplate(sheet), static_cast<UINT>(kTimingProperty));
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kRequestTimeout, u"2500"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  }};
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(std::u16string(device->GetName()), u"Renamed");
  EXPECT_EQ(device->GetRequestTimeout(), 2500);
  EXPECT_EQ(std::u16string(device->GetStringId()), u"<10.0.0.5>.3");
  EXPECT_EQ(editor.GetUndoCount(), undoCount + 1);
}

// Checks which server pages each driver gets and what the first one shows. The simulator's numeric
// IDs lead to the numeric page alone, the Ethernet driver's string IDs to the string page followed
// by the pages its flags offer.
TEST_F(DeviceSheetTest, TheIdentificationPageFollowsTheModelsIdKindAndTheDriver) {
  struct Case {
    const WCHAR* driver;
    UINT page;
    bool simulatedEnabled;  // not for a driver that does its own I/O without a port
    std::vector<UINT> pages;
  };
  const Case cases[] = {
      {files::test::kSimulator, kNumericIdProperty, false, {kNumericIdProperty}},
      {kTcpDriver,
       kStringIdProperty,
       true,
       {kStringIdProperty, kTimingProperty, kAutoDemotionProperty, kDatabaseProperty}},
  };
  for (const Case& c : cases) {
    CChannel* channel = ChannelWithDevice(c.driver);
    CDevicePropertySheet sheet(channel->GetDeviceTable(), channel->GetDeviceTable()->GetDevice(0), false, nullptr,
                               &editor);
    std::vector<UINT> pages;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
      // The drivers' own pages are filtered out, so the expected lists hold server templates
      // alone.
      if (sheet.GetPage(i)->GetTemplateId() < kFirstDriverTemplate) pages.push_back(sheet.GetPage(i)->GetTemplateId());
    }
    EXPECT_EQ(pages, c.pages);
    ScriptedDialogs dialogs{[&](CWnd&) {
      CPropertyPage& page = *sheet.GetActivePage();
      EXPECT_EQ(page.GetTemplateId(), c.page);
      EXPECT_TRUE(page.GetDlgItem(kModelList)->IsWindowEnabled());  // both drivers have several models
      EXPECT_EQ(page.GetDlgItem(kSimulated)->IsWindowEnabled() != FALSE, c.simulatedEnabled);
      // The text is the name that the helper gives its channel.
      EXPECT_EQ(TextOf(page, kChannelName), u"Line");
      EXPECT_EQ(TextOf(page, kDriverName), std::u16string(channel->GetDriverName()));
      if (c.page == kStringIdProperty) {
        EXPECT_FALSE(page.GetDlgItem(kIdWizardButton)->IsWindowVisible());  // the driver has no ID wizard
      }
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    }};
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  }
}

TEST_F(DeviceSheetTest, TheEncapsulationPagesFollowTheChannelsPort) {
  // Without this flag the driver would offer no encapsulation on either port, and the test would
  // not show that the port decides.
  ASSERT_NE(Driver(kSerialDriver).GetFlags() & kDriverFlagEncapsulation, 0u);
  struct Case {
    LONG port;
    bool encapsulation;  // the channel runs on an encapsulation port
  };
  // The first case is an ordinary serial port, the second the value that stands for encapsulation.
  // The driver is the same in both, so a difference comes from the port.
  const Case cases[] = {{1, false}, {kPortEncapsulation, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    CChannel* channel = ChannelWithDevice(kSerialDriver);
    _tagCOMPARAMS params;
    // The parameters are read first and written back with the port changed, so the other settings
    // keep their values.
    channel->GetCommParams(params);
    params.nPort = c.port;
    channel->SetCommParams(params);
    CDevice* device = channel->GetDeviceTable()->GetDevice(0);
    {
      CDevicePropertySheet sheet(channel->GetDeviceTable(), device, false, nullptr, &editor);
      const int page = PageIndex(sheet, kEncapsulationProperty);
      // The page has to be in the sheet on both ports; the port decides only whether its controls
      // are enabled.
      ASSERT_GE(page, 0);
      ScriptedDialogs dialogs{[&](CWnd&) {
        // Without encapsulation the values show disabled.
        ASSERT_TRUE(sheet.SetActivePage(page));
        CPropertyPage& shown = *sheet.GetActivePage();
        EXPECT_EQ(shown.GetDlgItem(kEncapsulationIp)->IsWindowEnabled() != FALSE, c.encapsulation);
        if (c.encapsulation) {
          ASSERT_TRUE(user::ReplaceText(shown, kEncapsulationIp, u"10.0.0.9"));
        }
        // Leaving the page is what stores the address, so the page is switched before Cancel is
        // clicked.
        ASSERT_TRUE(sheet.SetActivePage(0));
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }};
      EXPECT_EQ(sheet.DoModal(), IDCANCEL);
      // On an ordinary port nothing was typed, and the device keeps the address it started with.
      EXPECT_EQ(std::u16string(device->GetEncapsulationIP()), c.encapsulation ? u"10.0.0.9" : u"255.255.255.255")
          << "leaving the page stores the address at once, Cancel keeps it";
    }
    std::vector<UINT> forward;
    std::u16string summary;
    // The wizard differs from the sheet: on an ordinary port its page is left out of the route
    // instead of being shown disabled. The address typed here is not the one from the sheet, so a
    // match in the summary has to come from the wizard's own device.
    RunWizard(channel, [&](CNewDeviceWizard& w) {
      if (c.encapsulation) {
        // This walk ends on the page itself and records it, and the next one adds the pages up to
        // the summary. On an ordinary port the second walk covers the whole route.
        forward = PressUntil(w, ID_WIZNEXT, kEncapsulationWizard);
        ASSERT_TRUE(user::ReplaceText(*w.GetActivePage(), kEncapsulationIp, u"10.0.0.8"));
      }
      for (UINT shown : PressUntil(w, ID_WIZNEXT, kSummaryWizard)) forward.push_back(shown);
      summary = TextOf(*w.GetActivePage(), kSummaryText);
      ASSERT_TRUE(user::Click(w, IDCANCEL));
    });
    const bool offered = std::find(forward.begin(), forward.end(), kEncapsulationWizard) != forward.end();
    EXPECT_EQ(offered, c.encapsulation);
    // The same condition is expected of the page and of the summary line: both appear on an
    // encapsulation port and neither on an ordinary one.
    EXPECT_EQ(summary.find(u"Encapsulation: 10.0.0.8, port 2101 (TCP/IP)") != std::u16string::npos, c.encapsulation)
        << std::string(summary.begin(), summary.end());
  }
  // No page refused a value or asked a question in any case.
  EXPECT_TRUE(boxes.Boxes().empty());
}

// Opens the sheet on a device that is not in a table yet. OK with a bad name has to leave the
// sheet open, and OK after a correction has to close it.
TEST_F(DeviceSheetTest, NewModeHasNoApplyAndKeepsAPageThatRefuses) {
  CChannel* channel = ChannelWithDevice(files::test::kSimulator);
  std::unique_ptr<CDevice> device = std::make_unique<CDevice>(channel->GetDriver());
  device->SetName(u"Pasted");
  device->SetModel(channel->GetDriver()->GetModel(0)->GetName());
  device->SetId(5);
  // The third argument selects the new mode. The device stays with the test's unique_ptr, so the
  // sheet edits it without owning it.
  CDevicePropertySheet sheet(channel->GetDeviceTable(), device.get(), true, nullptr, &editor);
  ScriptedDialogs dialogs{[&](CWnd&) {
    EXPECT_EQ(sheet.GetDlgItem(ID_APPLY_NOW), nullptr);
    ASSERT_EQ(ActiveTemplate(sheet), static_cast<UINT>(kNumericIdProperty));
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kNameEdit, u"_hidden"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    // The refused name leaves the sheet without a result, so the script can go on with the same
    // page.
    EXPECT_FALSE(sheet.EndResult().has_value());
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kNameEdit, u"Reviewed"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  }};
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(std::u16string(device->GetName()), u"Reviewed");
  // The sheet only fills in the device. Adding it to the table is left to the caller, so the count
  // stays at the helper's one device.
  EXPECT_EQ(channel->GetDeviceTable()->GetCount(), 1);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, nx::test::ServerMessage(kMsgNameLeadingUnderscore));
}

// Clicks the switch three times from a known state, off to on, to off, to on, and checks the
// controls after the first two clicks. The last click leaves it on, so OK has a change to store.
TEST_F(DeviceSheetTest, TheDemotionSwitchEnablesTheControlsBelowIt) {
  CChannel* channel = ChannelWithDevice(kTcpDriver);
  CDevice* device = channel->GetDeviceTable()->GetDevice(0);
  // The starting state is set explicitly, because the loop below expects the first click to switch
  // demotion on.
  device->SetAutoDemotionEnabled(false);
  CDevicePropertySheet sheet(channel->GetDeviceTable(), device, false, nullptr, &editor);
  ScriptedDialogs dialogs{[&](CWnd&) {
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kIdEdit, u"<10.0.0.5>.3"));
    ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, kAutoDemotionProperty)));
    CPropertyPage& page = *sheet.GetActivePage();
    // The spin buttons are listed with their edits, since an enabled spin button beside a disabled
    // edit could still change the number.
    const UINT below[] = {kDemotionCount, kDemotionCountSpin, kDemotionPeriod, kDemotionPeriodSpin, kDiscardWrites};
    for (const bool enabled : {true, false}) {
      ASSERT_TRUE(user::Click(page, kDemotionEnabled));
      for (UINT id : below) EXPECT_EQ(page.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE, enabled) << id;
    }
    ASSERT_TRUE(user::Click(page, kDemotionEnabled));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  }};
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_TRUE(device->GetAutoDemotionEnabled());
}

// Generate now stores the page's settings in the device and starts the generation at once
// (the channel does not run, so the driver reports it failed); the page's inputs then stay
// disabled until its timer sees that the device has nothing pending, and the sheet offers only
// Close. A group name the page refuses stores and starts nothing.
TEST_F(DeviceSheetTest, GenerateNowStoresTheSettingsAndStartsTheGeneration) {
  struct Case {
    const char16_t* group;
    bool started;
  };
  const Case cases[] = {{u"Generated", true}, {u"_Generated", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.group, c.group + std::char_traits<char16_t>::length(c.group)));
    CChannel* channel = ChannelWithDevice(kTcpDriver);
    CDevice* device = channel->GetDeviceTable()->GetDevice(0);
    CString deviceName;
    // The generation's events name the device by its qualified name, so that text is fetched
    // before the sheet opens.
    device->GetQualifiedName(deviceName);
    const DatabaseSettings before = DatabaseSettingsOf(*device);
    // The startup and action values are named constants, and the subgroup switch is the opposite
    // of the present one, so that the click below changes it to the expected state.
    const DatabaseSettings chosen{AUTODB_STARTUP_NEXT_ONLY, AUTODB_DO_NOT_OVERWRITE_LOG, c.group, !before.subgroups};
    ScriptedMessageBoxes answers;
    // Reading the events empties the record, so what is found after the dialog comes from this
    // case alone.
    TakeEvents();
    CDevicePropertySheet sheet(channel->GetDeviceTable(), device, false, nullptr, &editor);
    ScriptedDialogs dialogs{[&](CWnd&) {
      ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kIdEdit, u"<10.0.0.5>.3"));
      ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, kDatabaseProperty)));
      CPropertyPage& page = *sheet.GetActivePage();
      ExpectDatabaseInputs(page, true);
      ASSERT_TRUE(user::ChooseItem(page, kDatabaseStartup, chosen.startup));
      ASSERT_TRUE(user::ChooseItem(page, kDatabaseAction, chosen.action));
      ASSERT_TRUE(user::ReplaceText(page, kDatabaseGroup, chosen.group));
      ASSERT_TRUE(user::Click(page, kAllowSubgroups));
      ASSERT_TRUE(user::Click(page, kGenerateNow));
      // The check comes right after the click, before OK, to show that the button itself stores
      // the settings. In the refused case the snapshot taken earlier must still match.
      EXPECT_EQ(DatabaseSettingsOf(*device), c.started ? chosen : before);
      ExpectDatabaseInputs(page, !c.started);
      EXPECT_EQ(sheet.GetDlgItem(IDCANCEL)->IsWindowEnabled() == FALSE, c.started) << "Cancel turns into Close";
      if (c.started) {
        // The inputs come back through the page's timer, so messages have to run before they can
        // be expected enabled.
        EXPECT_TRUE(WaitForDatabaseInputs(page));
        ExpectDatabaseInputs(page, true);
      }
      // After a generation Cancel is disabled, and the sheet can only be closed with OK. In the
      // refused case Cancel still works and drops the bad group name.
      ASSERT_TRUE(user::Click(sheet, c.started ? IDOK : IDCANCEL));
    }};
    EXPECT_EQ(sheet.DoModal(), c.started ? IDOK : IDCANCEL);
    // A refused group must leave no events at all; an accepted one must leave at least one, and
    // each has to name this device.
    const std::vector<std::u16string> events = TakeEvents();
    // The driver's events of the generation (its start, its failure) name the device.
    EXPECT_EQ(events.empty(), !c.started);
    for (const std::u16string& event : events) {
      EXPECT_NE(event.find(static_cast<const WCHAR*>(deviceName)), std::u16string::npos);
    }
    // The accepted name shows no message, while the refused one shows the message about the
    // leading underscore once.
    ASSERT_EQ(answers.Boxes().size(), c.started ? 0u : 1u);
    if (!c.started) {
      EXPECT_EQ(answers.Boxes()[0].text, nx::test::ServerMessage(kMsgNameLeadingUnderscore));
    }
  }
}

// Opened while the device's generation is pending, the page keeps its inputs disabled until
// the generation has ended.
TEST_F(DeviceSheetTest, TheDatabasePageWaitsForAPendingGeneration) {
  CChannel* channel = ChannelWithDevice(kTcpDriver);
  CDevice* device = channel->GetDeviceTable()->GetDevice(0);
  // The flag is set by hand before the sheet opens, which stands for a generation started earlier
  // without needing a running channel.
  device->SetAutoTagCreatePending(true);
  CDevicePropertySheet sheet(channel->GetDeviceTable(), device, false, nullptr, &editor);
  ScriptedDialogs dialogs{[&](CWnd&) {
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kIdEdit, u"<10.0.0.5>.3"));
    ASSERT_TRUE(sheet.SetActivePage(PageIndex(sheet, kDatabaseProperty)));
    CPropertyPage& page = *sheet.GetActivePage();
    ExpectDatabaseInputs(page, false);
    // Running the waiting messages must not enable the inputs while the flag is still set.
    PumpMessages();
    ExpectDatabaseInputs(page, false);
    device->SetAutoTagCreatePending(false);
    // Nothing tells the page that the flag was cleared; it has to find out at one of its next
    // timer ticks.
    EXPECT_TRUE(WaitForDatabaseInputs(page));
    ExpectDatabaseInputs(page, true);
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  }};
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

// Adds a device through the table, which has to reach the wizard by way of the installed services.
// The script accepts the defaults on each page and presses Finish.
TEST_F(DeviceSheetTest, ServicesAddTheWizardsDeviceThroughTheTable) {
  CChannel* channel = ChannelWithDevice(files::test::kSimulator);
  DeviceSheetServices services(editor);
  // The services are installed for the scope of this object, so the table can find them when it
  // needs a dialog.
  model::ScopedDeviceTableUi installed(&services);
  ScriptedDialogs dialogs{[&](CWnd& dialog) {
    // The script receives a plain window. The cast relies on the wizard being the one dialog that
    // opens here.
    auto& wizard = static_cast<CPropertySheet&>(dialog);
    PressUntil(wizard, ID_WIZNEXT, kSummaryWizard);
    ASSERT_TRUE(user::Click(wizard, ID_WIZFINISH));
  }};
  CString name;
  EXPECT_EQ(channel->GetDeviceTable()->AddDevice(nullptr, true, nullptr, &name), 1);
  ASSERT_EQ(channel->GetDeviceTable()->GetCount(), 2);
  EXPECT_NE(channel->GetDeviceTable()->Find(name), nullptr);
  // The channel already has a Device1, so the wizard's device has to come out under another name,
  // which the table then finds.
  EXPECT_NE(std::u16string(static_cast<const WCHAR*>(name)), u"Device1");
}

}  // namespace
}  // namespace nx::ui::devices

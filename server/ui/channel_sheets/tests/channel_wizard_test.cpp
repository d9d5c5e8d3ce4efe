// The channel wizard and the channel's property sheet driven headless by control ID, over
// the project's channel table and the drivers of the tree loaded through the driver table:
// the simulator (no port, with a channel page of its own) and the Modbus slave driver
// (serial, with modem and manual RTS support).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/modem_config.h"
#include "platform/tapi/modem_lines.h"
#include "platform/text/utf.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/user_input.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/modem/tapi_manager.h"
#include "server/model/records/record_texts.h"
#include "server/project/editing/tests/editing_test_support.h"
#include "server/ui/channel_sheets/channel_property_sheet.h"
#include "server/ui/channel_sheets/channel_sheet_ids.h"
#include "server/ui/channel_sheets/channel_sheet_services.h"
#include "tests/support/server_resources.h"
#include "tests/support/sheet_steps.h"

namespace nx::ui::channels {
namespace {

using project::editing::test::EditingTest;
using test::ActiveTemplate;
using test::Press;
using test::PressUntil;
namespace files = project::files;

// Tests pass these names to FindDriver and to AddChannel and use the driver found without a null
// check, so each must match the name the loaded driver announces.
constexpr const WCHAR* kSlaveDriver = u"Modbus Unsolicited Serial";
constexpr const WCHAR* kTcpDriver = u"Modbus Ethernet";

// Common fixture of these tests. The editing fixture below it supplies the project, the editor and
// the driver table; this class adds the two Modbus drivers, the server resources and a recorder
// for message boxes.
class ChannelSheetTest : public EditingTest {
 protected:
  // Runs for each test before its SetUp. LoadDriver comes before Add, so a driver enters the table
  // with its information already read. The simulator is not loaded here, since the tests find it
  // in the table of the base fixture.
  ChannelSheetTest() {
    for (const WCHAR* path : {NX_MODBUS_LISTEN_PATH, NX_MODBUS_TCP_PATH}) {
      auto* driver = new CDriver(path);
      driver->LoadDriver();
      drivers.Add(driver);
    }
  }

  CChannelTable& Table() { return project.GetChannelTable(); }
  // Returns whatever the table finds for the name. Callers dereference the result at once, so a
  // missing driver ends the test run with a crash instead of a failed expectation.
  CDriver* Driver(const WCHAR* name) { return drivers.FindDriver(name); }

  // Runs the wizard for the driver (null: chosen on the driver page) with the script.
  INT_PTR RunWizard(CDriver* preset, const std::function<void(CChannelPropertySheet&)>& script) {
    // The null channel makes this a wizard, which works on a channel of its own that scripts can
    // reach through GetChannel. The property sheet tests pass an existing channel in the same
    // place.
    CChannelPropertySheet wizard(&Table(), nullptr, false, nullptr, preset, &editor);
    // The script must be registered before DoModal, because it runs while the sheet is modal. It
    // works on the captured wizard and not on the window it is handed, and it has to press a
    // closing button itself, or DoModal has no result to return.
    ScriptedDialogs dialogs{[&](CWnd&) { script(wizard); }};
    return wizard.DoModal();
  }

  // Picks the driver on the driver page, which must be showing.
  void ChooseDriver(CChannelPropertySheet& wizard, const WCHAR* name) {
    // A failed ASSERT below leaves only this helper, not the script that called it, so the script
    // goes on pressing buttons with no driver chosen.
    CPropertyPage& page = *wizard.GetActivePage();
    auto* list = page.GetDlgItemAs<CComboBox>(kDriverList);
    ASSERT_NE(list, nullptr);
    // Starting at -1 searches the list from its first item. A missing name gives a negative index,
    // which the next check catches before it is used as an item.
    const int index = list->FindStringExact(-1, name);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(user::ChooseItem(page, kDriverList, index));
  }

  // Members are built before the constructor body runs, so the server's resources are in place
  // when the drivers are loaded there.
  ScopedResourceModule resources{nx::test::ServerResources()};
  // Records the boxes of the whole test. Tests that loop over cases declare a recorder of their
  // own inside the loop, so that each case counts from zero.
  ScriptedMessageBoxes boxes;
};

TEST_F(ChannelSheetTest, WizardRoutesFollowTheDriverAndItsPages) {
  // The page ID is read from the driver, so the expected routes follow the driver's own resource
  // numbering.
  const UINT simPage = Driver(files::test::kSimulator)->GetDriverInfo().dwChannelPageIDs[0];
  struct Case {
    const char* name;
    bool preset;
    std::vector<UINT> forward;
    std::vector<UINT> back;
  };
  // A route lists the page shown after each press, so the starting page is not in it. With a
  // preset driver three Next presses give write optimization, the driver's page and the summary,
  // and three Back presses end on the name page.
  const Case cases[] = {
      {"chosen driver",
       false,
       {kDriverWizard, kWriteOptimizationWizard, simPage, kSummaryWizard},
       {simPage, kWriteOptimizationWizard, kDriverWizard, kNameWizard}},
      {"preset driver",
       true,
       {kWriteOptimizationWizard, simPage, kSummaryWizard},
       {simPage, kWriteOptimizationWizard, kNameWizard}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<UINT> forward;
    std::vector<UINT> back;
    const INT_PTR result =
        RunWizard(c.preset ? Driver(files::test::kSimulator) : nullptr, [&](CChannelPropertySheet& w) {
          EXPECT_EQ(ActiveTemplate(w), static_cast<UINT>(kNameWizard));
          // Without a preset the driver page comes first and needs a choice before Next can lead
          // on. That one press is therefore made by hand and recorded, and PressUntil appends the
          // remaining pages to the same route.
          if (!c.preset) {
            forward.push_back(Press(w, ID_WIZNEXT));
            ChooseDriver(w, files::test::kSimulator);
          }
          for (UINT shown : PressUntil(w, ID_WIZNEXT, kSummaryWizard)) forward.push_back(shown);
          back = PressUntil(w, ID_WIZBACK, kNameWizard);
          ASSERT_TRUE(user::Click(w, IDCANCEL));
        });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(forward, c.forward);
    EXPECT_EQ(back, c.back);
    // Walking to the summary and back must leave the table empty, because the channel is added
    // only by Finish.
    EXPECT_EQ(Table().GetCount(), 0);
  }
}

// Checks the one path that stores a channel: a name typed on the first page has to survive all
// later pages and reach the table when Finish is pressed.
TEST_F(ChannelSheetTest, FinishAddsTheNamedChannel) {
  const INT_PTR result = RunWizard(Driver(files::test::kSimulator), [&](CChannelPropertySheet& w) {
    ASSERT_TRUE(user::ReplaceText(*w.GetActivePage(), kNameEdit, u"Line7"));
    PressUntil(w, ID_WIZNEXT, kSummaryWizard);
    ASSERT_TRUE(user::Click(w, ID_WIZFINISH));
  });
  EXPECT_EQ(result, ID_WIZFINISH);
  ASSERT_EQ(Table().GetCount(), 1);
  EXPECT_EQ(std::u16string(Table().GetAt(0)->GetName()), u"Line7");
  // The stored channel must carry the property object belonging to the simulator's channel page,
  // not just a name and a driver.
  EXPECT_NE(static_cast<CChannel*>(Table().GetAt(0))->GetCustomProp(), nullptr);
}

TEST_F(ChannelSheetTest, NamePageRefusesBadNames) {
  // Occupies the name that the third case tries to use again.
  AddChannel(u"Taken", files::test::kSimulator);
  struct Case {
    const char16_t* name;
    UINT message;
  };
  const Case cases[] = {{u"", kMsgNameEmpty}, {u"_x", kMsgNameLeadingUnderscore}, {u"Taken", kMsgNameTaken}};
  for (const Case& c : cases) {
    // A fresh recorder for each case, so the check for exactly one box is not disturbed by the
    // boxes of earlier cases.
    ScriptedMessageBoxes answers;
    RunWizard(Driver(files::test::kSimulator), [&](CChannelPropertySheet& w) {
      ASSERT_TRUE(user::ReplaceText(*w.GetActivePage(), kNameEdit, c.name));
      // A refused name shows in the page: Next reports the name page again, where an accepted name
      // would have led to write optimization.
      EXPECT_EQ(Press(w, ID_WIZNEXT), static_cast<UINT>(kNameWizard));
      ASSERT_TRUE(user::Click(w, IDCANCEL));
    });
    ASSERT_EQ(answers.Boxes().size(), 1u) << static_cast<int>(c.message);
    // Only the message for a taken name has the name inserted, so the expected text is built with
    // an argument in that case alone.
    EXPECT_EQ(answers.Boxes()[0].text, c.message == kMsgNameTaken ? nx::test::ServerMessage(c.message, u"Taken")
                                                                  : nx::test::ServerMessage(c.message));
  }
}

TEST_F(ChannelSheetTest, NameEditRefusesPeriodsAndQuotes) {
  RunWizard(Driver(files::test::kSimulator), [&](CChannelPropertySheet& w) {
    CWnd* edit = w.GetActivePage()->GetDlgItem(kNameEdit);
    // The field is emptied first, since the wizard may open with a suggested name. The text is
    // then typed and not set, because the filter under test works on keystrokes: of the five
    // characters typed, the period and the quote are dropped and abc remains.
    ASSERT_TRUE(user::ReplaceText(edit->m_hWnd, u""));
    ASSERT_TRUE(user::Type(edit->m_hWnd, u"a.b\"c"));
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)), u"abc");
    ASSERT_TRUE(user::Click(w, IDCANCEL));
  });
}

// Relies on a new channel of this driver starting on the same port as the one already in the
// table, so the first Next on the serial page is refused without any edit.
TEST_F(ChannelSheetTest, SerialPageRefusesAComPortOfAnotherChannel) {
  CChannel* other = AddChannel(u"Other", kSlaveDriver);
  _tagCOMPARAMS params;
  other->GetCommParams(params);
  // Port 0 stands for no port at all, and two channels without a port would not clash, so the test
  // needs a real one.
  ASSERT_GT(params.nPort, 0);
  RunWizard(Driver(kSlaveDriver), [&](CChannelPropertySheet& w) {
    EXPECT_EQ(Press(w, ID_WIZNEXT), static_cast<UINT>(kSerialWizard));
    EXPECT_EQ(Press(w, ID_WIZNEXT), static_cast<UINT>(kSerialWizard));
    // The item at nPort + 1 is a port other than the taken one, so the same press now goes
    // through. With the first channel on port 1, for example, item 2 is chosen.
    ASSERT_TRUE(user::ChooseItem(*w.GetActivePage(), kSerialPort, params.nPort + 1));
    EXPECT_EQ(Press(w, ID_WIZNEXT), static_cast<UINT>(kWriteOptimizationWizard));
    ASSERT_TRUE(user::Click(w, IDCANCEL));
  });
  // Exactly one box shows that the first press was refused and that the second, on the other port,
  // raised nothing.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, nx::test::ServerMessage(kMsgComPortInUse, static_cast<int>(params.nPort)));
}

TEST_F(ChannelSheetTest, ReviewSheetHasNoApplyAndKeepsAPageThatRefuses) {
  // The test owns this channel and it is never put in the table. It is declared before the sheet,
  // so it outlives the sheet that edits it.
  auto channel = std::make_unique<CChannel>();
  channel->SetName(u"Pasted");
  channel->SetDriver(Driver(files::test::kSimulator));
  // The third argument, true, opens the sheet in its review form, which has no Apply button.
  CChannelPropertySheet sheet(&Table(), channel.get(), true, nullptr, nullptr, &editor);
  ScriptedDialogs dialogs{[&](CWnd&) {
    EXPECT_EQ(sheet.GetDlgItem(ID_APPLY_NOW), nullptr);
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kNameEdit, u"_hidden"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    // No end result after OK means the modal loop goes on: the refusing page has kept the sheet
    // open, and the same script can correct the name and press OK again.
    EXPECT_FALSE(sheet.EndResult().has_value());
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kNameEdit, u"Reviewed"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  }};
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(std::u16string(channel->GetName()), u"Reviewed");
  // OK writes into the channel object only. Putting it in the table is left to whoever asked for
  // the review.
  EXPECT_EQ(Table().GetCount(), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, nx::test::ServerMessage(kMsgNameLeadingUnderscore));
}

// The routes there and back, with each driver's own channel page (0 in the table) between
// write optimization and the summary.
TEST_F(ChannelSheetTest, WizardPageSetFollowsTheDriverFlags) {
  struct Case {
    const WCHAR* driver;
    std::vector<UINT> forward;
    std::vector<UINT> back;
  };
  const Case cases[] = {
      {files::test::kSimulator,
       {kWriteOptimizationWizard, 0, kSummaryWizard},
       {0, kWriteOptimizationWizard, kNameWizard}},
      {kSlaveDriver,
       {kSerialWizard, kWriteOptimizationWizard, 0, kSummaryWizard},
       {0, kWriteOptimizationWizard, kSerialWizard, kNameWizard}},
      {kTcpDriver,
       {kNetworkAdapterWizard, kWriteOptimizationWizard, 0, kSummaryWizard},
       {0, kWriteOptimizationWizard, kNetworkAdapterWizard, kNameWizard}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::Utf16ToUtf8(c.driver));
    const UINT driverPage = Driver(c.driver)->GetDriverInfo().dwChannelPageIDs[0];
    // Takes the route by value, so the placeholders in the constant table stay as they are. For
    // the Ethernet driver the forward route becomes adapter, write optimization, that driver's
    // page, summary.
    auto withDriverPage = [&](std::vector<UINT> route) {
      // std::replace deduces one type for the old and the new value, so the literal has to be 0u
      // to match the UINT page ID.
      std::replace(route.begin(), route.end(), 0u, driverPage);
      return route;
    };
    std::vector<UINT> forward;
    std::vector<UINT> back;
    RunWizard(Driver(c.driver), [&](CChannelPropertySheet& w) {
      forward = PressUntil(w, ID_WIZNEXT, kSummaryWizard);
      back = PressUntil(w, ID_WIZBACK, kNameWizard);
      ASSERT_TRUE(user::Click(w, IDCANCEL));
    });
    EXPECT_EQ(forward, withDriverPage(c.forward));
    EXPECT_EQ(back, withDriverPage(c.back));
  }
}

TEST_F(ChannelSheetTest, AnEthernetChannelChoosesItsNetworkAdapter) {
  CChannel* made = nullptr;
  RunWizard(Driver(kTcpDriver), [&](CChannelPropertySheet& w) {
    // The wizard's own channel. It is used only inside the script, because the pointer cannot be
    // relied on once the wizard has been cancelled and destroyed.
    made = w.GetChannel();
    EXPECT_EQ(Press(w, ID_WIZNEXT), static_cast<UINT>(kNetworkAdapterWizard));
    CPropertyPage& page = *w.GetActivePage();
    EXPECT_TRUE(page.GetDlgItem(kAdapterList)->IsWindowEnabled());
    CString shown;
    page.GetDlgItem(kAdapterList)->GetWindowText(shown);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(shown)), nx::test::ServerMessage(model::kTextDefaultAdapter));
    // Leaving the adapter page stores its choice in the channel, which the next check reads back
    // directly from the channel.
    EXPECT_EQ(Press(w, ID_WIZNEXT), static_cast<UINT>(kWriteOptimizationWizard));
    EXPECT_EQ(std::u16string(made->GetNetworkAdapterInfo(nullptr)),
              nx::test::ServerMessage(model::kTextDefaultAdapter));
    // The write optimization page picks its predecessor from the channel: it uses Ethernet, and
    // the driver does not ask for the encapsulation page, so Back leads to the adapter page.
    EXPECT_EQ(Press(w, ID_WIZBACK), static_cast<UINT>(kNetworkAdapterWizard));
    EXPECT_EQ(Press(w, ID_WIZBACK), static_cast<UINT>(kNameWizard));
    ASSERT_TRUE(user::Click(w, IDCANCEL));
  });
  EXPECT_EQ(Table().GetCount(), 0);
}

// Follows one serial driver over to Ethernet: a tick on the serial page changes which controls are
// enabled, which pages follow, what the summary says and which way Back leads.
TEST_F(ChannelSheetTest, EncapsulationLeadsAnUnsolicitedDriverThroughItsEthernetPages) {
  const UINT timeoutPage = Driver(kSlaveDriver)->GetDriverInfo().dwChannelPageIDs[0];
  CChannel* made = nullptr;
  std::vector<UINT> forward;
  std::vector<UINT> back;
  std::u16string summary;
  RunWizard(Driver(kSlaveDriver), [&](CChannelPropertySheet& w) {
    made = w.GetChannel();
    ASSERT_EQ(Press(w, ID_WIZNEXT), static_cast<UINT>(kSerialWizard));
    CPropertyPage& serial = *w.GetActivePage();
    auto enabled = [&](UINT id) { return serial.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; };
    ASSERT_TRUE(serial.GetDlgItem(kUseEncapsulation)->IsWindowVisible());
    ASSERT_TRUE(user::Click(serial, kUseEncapsulation));
    // With encapsulation on, the channel no longer uses a local port or a modem, so every control
    // describing them must be disabled at once, before the page is left.
    for (UINT id : {kSerialPort, kBaudRate, kDataBits, kParity, kFlowControl, kSerialOption, kUseModem}) {
      EXPECT_FALSE(enabled(id)) << id;
    }
    forward = PressUntil(w, ID_WIZNEXT, kWriteOptimizationWizard);
    _tagCOMPARAMS params;
    made->GetCommParams(params);
    // Encapsulation is stored as a special port number. The summary tests for this same value to
    // choose its wording, so the pages have to write it to the channel before the summary is
    // shown.
    EXPECT_EQ(params.nPort, kUnsolicitedPort);
    ASSERT_EQ(Press(w, ID_WIZNEXT), timeoutPage);
    ASSERT_EQ(Press(w, ID_WIZNEXT), static_cast<UINT>(kSummaryWizard));
    CString text;
    w.GetActivePage()->GetDlgItem(kSummaryText)->GetWindowText(text);
    summary = static_cast<const WCHAR*>(text);
    // The summary text was copied out beforehand, because Back leaves the page that shows it.
    back = PressUntil(w, ID_WIZBACK, kNameWizard);
    ASSERT_TRUE(user::Click(w, IDCANCEL));
  });
  EXPECT_EQ(forward, (std::vector<UINT>{kUnsolicitedWizard, kNetworkAdapterWizard, kWriteOptimizationWizard}));
  // The serial part of the summary must name the encapsulation mode in place of port, speed and
  // parity, which no longer apply.
  EXPECT_NE(
      summary.find(nx::test::ServerMessage(kTextSummaryEncapsulationMode,
                                           static_cast<const WCHAR*>(model::host::ServerText(kTextUnsolicitedMode)))),
      std::u16string::npos)
      << std::string(summary.begin(), summary.end());
  EXPECT_NE(summary.find(nx::test::ServerMessage(kTextSummaryAdapter,
                                                 nx::test::ServerMessage(model::kTextDefaultAdapter).c_str())),
            std::u16string::npos);
  // Back retraces the Ethernet pages although the driver itself is serial, because write
  // optimization asks the channel whether it uses Ethernet before it looks at the driver's
  // interface type.
  EXPECT_EQ(back, (std::vector<UINT>{timeoutPage, kWriteOptimizationWizard, kNetworkAdapterWizard, kUnsolicitedWizard,
                                     kSerialWizard, kNameWizard}));
}

TEST_F(ChannelSheetTest, TwoDriversWithOnePageTemplateAreReported) {
  // A second driver object on the simulator's path announces the same page template ID, which
  // makes two pages in one wizard share an ID.
  auto* twin = new CDriver(Driver(files::test::kSimulator)->GetPath());
  twin->LoadDriver();
  drivers.Add(twin);
  // Discards the events logged so far, so that the ones read after the wizard come from the wizard
  // alone.
  TakeEvents();
  // The wizard is cancelled at once, because opening it is enough to log the event.
  const INT_PTR result = RunWizard(nullptr, [&](CChannelPropertySheet& w) { ASSERT_TRUE(user::Click(w, IDCANCEL)); });
  EXPECT_EQ(result, IDCANCEL);
  CString expected;
  // The expected text carries the shared template ID, which is what a reader of the log needs to
  // find the clashing drivers.
  expected.Format(kDuplicateWizardPageEvent, static_cast<int>(twin->GetDriverInfo().dwChannelPageIDs[0]));
  const auto logged = TakeEvents();
  EXPECT_NE(std::find(logged.begin(), logged.end(), std::u16string(static_cast<const WCHAR*>(expected))), logged.end());
}

TEST_F(ChannelSheetTest, ADriverThatCannotMakeItsChannelPropertiesLeavesTheWizardToTheOthers) {
  // A copy of the simulator whose module is gone once its information was read: it still
  // announces a channel page, but can no longer make the page's properties.
  const std::filesystem::path copy = std::filesystem::temp_directory_path() / "nx_wizard_gone_driver.so";
  // Overwriting lets the test run again after an earlier run left its copy behind.
  std::filesystem::copy_file(text::Utf16ToUtf8(Driver(files::test::kSimulator)->GetPath()), copy,
                             std::filesystem::copy_options::overwrite_existing);
  const std::u16string copyPath = text::Utf8ToUtf16(copy.string());
  auto* gone = new CDriver(copyPath.c_str());
  gone->LoadDriver();
  // The order matters: loading reads the information, which stays in the object after unloading,
  // and only then is the file removed, so a later attempt to load it has to fail.
  gone->UnloadDriver();
  std::filesystem::remove(copy);
  drivers.Add(gone);

  const UINT simPage = Driver(files::test::kSimulator)->GetDriverInfo().dwChannelPageIDs[0];
  std::vector<UINT> forward;
  // The wizard is opened for the intact simulator, while the broken copy is merely present in the
  // table. Its failure must cost neither the wizard nor the simulator's page.
  const INT_PTR result = RunWizard(Driver(files::test::kSimulator), [&](CChannelPropertySheet& w) {
    forward = PressUntil(w, ID_WIZNEXT, kSummaryWizard);
    ASSERT_TRUE(user::Click(w, IDCANCEL));
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(forward, (std::vector<UINT>{kWriteOptimizationWizard, simPage, kSummaryWizard}))
      << "the other driver's page is still offered";
}

TEST_F(ChannelSheetTest, SerialPageEnablesByModemFlowAndEncapsulation) {
  CChannel* channel = AddChannel(u"Serial", kSlaveDriver);
  CChannelPropertySheet sheet(&Table(), channel, false, nullptr, nullptr, &editor);
  ScriptedDialogs dialogs{[&](CWnd&) {
    // A channel with a serial driver opens its property sheet on the serial page, so the script
    // needs no page change first.
    EXPECT_EQ(ActiveTemplate(sheet), static_cast<UINT>(kSerialProperty));
    CPropertyPage& serial = *sheet.GetActivePage();
    auto enabled = [&](UINT id) { return serial.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; };
    auto* flow = serial.GetDlgItemAs<CComboBox>(kFlowControl);
    EXPECT_EQ(flow->GetCount(), 6);    // the driver offers manual RTS
    EXPECT_FALSE(enabled(kUseModem));  // no telephony here
    EXPECT_TRUE(enabled(kSerialPort));
    // The list index doubles as the stored value: choosing item kFlowRtsManual must leave that
    // same number in dwFlowControl after OK.
    ASSERT_TRUE(user::ChooseItem(serial, kFlowControl, kFlowRtsManual));
    EXPECT_FALSE(enabled(kUseModem));
    EXPECT_FALSE(serial.IsDlgButtonChecked(kUseModem));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  }};
  EXPECT_EQ(sheet.DoModal(), IDOK);
  _tagCOMPARAMS params;
  channel->GetCommParams(params);
  EXPECT_EQ(params.dwFlowControl, static_cast<DWORD>(kFlowRtsManual));
}

TEST_F(ChannelSheetTest, ApplyThatAPageRefusesRestoresTheChannelAndKeepsTheSheetOpen) {
  CChannel* channel = AddChannel(u"Kept", files::test::kSimulator);
  // The method and the undo count are taken before the sheet exists, so the checks at the end
  // compare with the untouched channel.
  const _tagWRITEOPTIMIZATIONMETHOD method = channel->GetWriteOptimizationMethod();
  const int undoCount = editor.GetUndoCount();
  CChannelPropertySheet sheet(&Table(), channel, false, nullptr, nullptr, &editor);
  ScriptedDialogs dialogs{[&](CWnd&) {
    CPropertyPage& general = *sheet.GetActivePage();
    ASSERT_TRUE(user::ReplaceText(general, kNameEdit, u"Renamed"));
    // The simulator's own page is last in the sheet, which puts write optimization second from the
    // end.
    ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageCount() - 2));  // write optimisation
    CPropertyPage& optimization = *sheet.GetActivePage();
    // Picks a button for a method other than the current one, so that Apply has a real change to
    // refuse.
    ASSERT_TRUE(user::Click(optimization, method == WRITE_ALL_VALUES ? kOptimizeMethod2 : kOptimizeMethod0));
    // The reference is taken only after the click, because the page disables its method buttons on
    // activation when the reference count is not zero.
    channel->AddRef();  // a client now uses the channel: the method may not change
    ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
    // Apply stays enabled because the edits are still pending, and the sheet has no end result
    // because it is still open.
    EXPECT_TRUE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
    EXPECT_FALSE(sheet.EndResult().has_value());
    // Gives back the reference taken above, so the channel is unused again when the sheet closes.
    channel->Release();
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  }};
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // The new name was accepted by its own page, yet it must be undone because a later page refused.
  // Apply takes effect as a whole or not at all, and leaves no undo record.
  EXPECT_EQ(std::u16string(channel->GetName()), u"Kept");
  EXPECT_EQ(channel->GetWriteOptimizationMethod(), method);
  EXPECT_EQ(editor.GetUndoCount(), undoCount);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, nx::test::ServerMessage(kMsgOptimizationRefused));
}

TEST_F(ChannelSheetTest, ApplyThatADriverPageRefusesRestoresTheChannel) {
  // Control IDs on the simulator's own channel page: the check box that turns persistence on and
  // the field for its file name.
  constexpr UINT kPersistenceBox = 1000;
  constexpr UINT kPersistenceFile = 1001;
  // Both channels persist their items to one file: the simulator's page refuses the second.
  auto persistTo = [&](CChannel* channel, const char16_t* rename, int button) {
    CChannelPropertySheet sheet(&Table(), channel, false, nullptr, nullptr, &editor);
    ScriptedDialogs dialogs{[&](CWnd&) {
      ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kNameEdit, rename));
      // The driver's page is the last one in the sheet.
      ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageCount() - 1));
      CPropertyPage& page = *sheet.GetActivePage();
      // A click toggles the box, so it is made only when the box is clear; otherwise it would
      // switch persistence off.
      if (!page.IsDlgButtonChecked(kPersistenceBox)) {
        ASSERT_TRUE(user::Click(page, kPersistenceBox));
      }
      ASSERT_TRUE(user::ReplaceText(page, kPersistenceFile, u"shared.dat"));
      ASSERT_TRUE(user::Click(sheet, button));
      if (button == ID_APPLY_NOW) {
        EXPECT_TRUE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
        EXPECT_FALSE(sheet.EndResult().has_value());
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }
    }};
    return sheet.DoModal();
  };
  CChannel* first = AddChannel(u"First", files::test::kSimulator);
  CChannel* second = AddChannel(u"Second", files::test::kSimulator);
  ASSERT_EQ(persistTo(first, u"First", IDOK), IDOK);
  // Counted after the first channel was committed, since that OK may add a record of its own.
  const int undoCount = editor.GetUndoCount();
  EXPECT_EQ(persistTo(second, u"Renamed", ID_APPLY_NOW), IDCANCEL);
  EXPECT_EQ(std::u16string(second->GetName()), u"Second");
  EXPECT_EQ(editor.GetUndoCount(), undoCount);
  // One box over both calls: the first channel was accepted silently and the second was refused
  // once.
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(ChannelSheetTest, ApplyCommitsOneUndoRecord) {
  CChannel* channel = AddChannel(u"Before", files::test::kSimulator);
  // Counted after AddChannel, so that the difference is made by the sheet alone.
  const int undoCount = editor.GetUndoCount();
  CChannelPropertySheet sheet(&Table(), channel, false, nullptr, nullptr, &editor);
  ScriptedDialogs dialogs{[&](CWnd&) {
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kNameEdit, u"After"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  }};
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(std::u16string(channel->GetName()), u"After");
  // One OK makes one undo step for the whole sheet, so a single undo takes back everything it
  // changed.
  EXPECT_EQ(editor.GetUndoCount(), undoCount + 1);
}

// Two telephony lines on ports nobody opens: the sheets only list and configure them.
class ModemWizardTest : public ChannelSheetTest {
 protected:
  static constexpr DWORD kLineA = 700;
  static constexpr DWORD kLineB = 701;

  // The lines are set and the manager is installed before Initialize, so that it starts with both
  // lines present. A failure here skips the test body.
  void SetUp() override {
    tapi::SetModemLines({Line(u"Modem A", kLineA, "COM90"), Line(u"Modem B", kLineB, "COM91")});
    CTapiManager::Install(&manager);  // withdrawn by its destructor
    ASSERT_EQ(manager.Initialize(), 0);
  }
  // The line list is shared by the whole process, so it is emptied again for tests that expect no
  // telephony.
  void TearDown() override { tapi::SetModemLines({}); }

  static tapi::ModemLine Line(const char16_t* name, DWORD id, const char* port) {
    tapi::ModemLine line;
    line.name = name;
    line.permanentLineID = id;
    line.port = port;
    return line;
  }

  // A channel of the table that dials on the line.
  void UseModemLine(CChannel& channel, DWORD line) {
    _tagCOMPARAMS params;
    channel.GetCommParams(params);
    params.dwUseModem = 1;
    channel.SetCommParams(params);
    CModemConfig config;
    ASSERT_TRUE(manager.GetDevConfig(line, config));
    channel.SetModemConfig(config);
  }

  // Belongs to the derived fixture and is therefore destroyed before the base fixture's members,
  // which withdraws it while the project still exists.
  CTapiManager manager;
};

TEST_F(ModemWizardTest, TheModemRouteChoosesAFreeLine) {
  struct Case {
    const char* name;
    bool otherUsesLineA;
    int chosenItem;  // -1: no line selected
    UINT shownAfterNext;
    UINT message;  // 0: none
  };
  // Item 0 is Modem A and item 1 is Modem B. The first case takes the free second line and
  // finishes; the other two are held on the modem page, by a line that another channel uses and by
  // an empty selection.
  const Case cases[] = {
      {"free line", false, 1, kWriteOptimizationWizard, 0},
      {"line of another channel", true, 0, kModemWizard, kMsgModemLineInUse},
      {"no line", false, -1, kModemWizard, kMsgNoModemLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (Table().GetCount() > 0) editor.DeleteObject(Table().GetAt(0), true);
    // Added after the loop has emptied the table, so that line A is in use in the second case
    // only.
    if (c.otherUsesLineA) UseModemLine(*AddChannel(u"Other", kSlaveDriver), kLineA);
    ScriptedMessageBoxes answers;
    std::vector<UINT> back;
    std::u16string summary;
    const INT_PTR result = RunWizard(Driver(kSlaveDriver), [&](CChannelPropertySheet& w) {
      ASSERT_TRUE(user::ReplaceText(*w.GetActivePage(), kNameEdit, u"Dialer"));
      ASSERT_EQ(Press(w, ID_WIZNEXT), static_cast<UINT>(kSerialWizard));
      ASSERT_TRUE(user::Click(*w.GetActivePage(), kUseModem));
      EXPECT_FALSE(w.GetActivePage()->GetDlgItem(kSerialPort)->IsWindowEnabled());
      ASSERT_EQ(Press(w, ID_WIZNEXT), static_cast<UINT>(kModemWizard));
      CPropertyPage& modem = *w.GetActivePage();
      EXPECT_EQ(modem.GetDlgItemAs<CListCtrl>(kModemLineList)->GetItemCount(), 2);
      // An item of -1 leaves no row selected, and the button that configures a line must then be
      // disabled.
      ASSERT_TRUE(user::ClickListItem(modem, kModemLineList, c.chosenItem));
      EXPECT_EQ(modem.GetDlgItem(kLineConfigButton)->IsWindowEnabled() != FALSE, c.chosenItem >= 0);
      EXPECT_EQ(Press(w, ID_WIZNEXT), c.shownAfterNext);
      // The refused cases end here: the script cancels and returns, leaving the back route and the
      // summary empty.
      if (c.shownAfterNext != kWriteOptimizationWizard) {
        ASSERT_TRUE(user::Click(w, IDCANCEL));
        return;
      }
      PressUntil(w, ID_WIZNEXT, kSummaryWizard);
      CString text;
      w.GetActivePage()->GetDlgItem(kSummaryText)->GetWindowText(text);
      summary = static_cast<const WCHAR*>(text);
      // Going back as far as the serial page records the modem route in reverse. The wizard must
      // then walk forward again, because Finish belongs to the summary.
      back = PressUntil(w, ID_WIZBACK, kSerialWizard);
      PressUntil(w, ID_WIZNEXT, kSummaryWizard);
      ASSERT_TRUE(user::Click(w, ID_WIZFINISH));
    });
    // Hides the fixture's recorder of the same name, so the checks below read the boxes of this
    // case.
    const auto& boxes = answers.Boxes();
    if (c.message == 0) {
      EXPECT_TRUE(boxes.empty());
      ASSERT_EQ(result, ID_WIZFINISH);
      CTableObj* made = Table().Find(u"Dialer");
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(static_cast<CChannel*>(made)->GetModemConfig().GetLineID(), kLineB);
      EXPECT_TRUE(static_cast<CChannel*>(made)->IsUsingModem());
      const UINT timeoutPage = Driver(kSlaveDriver)->GetDriverInfo().dwChannelPageIDs[0];
      // Write optimization leads back to the modem page because the driver supports modem lines
      // and the channel uses one.
      EXPECT_EQ(back, (std::vector<UINT>{timeoutPage, kWriteOptimizationWizard, kModemWizard, kSerialWizard}));
      EXPECT_NE(summary.find(nx::test::ServerMessage(kTextSummaryModem, u"Modem B")), std::u16string::npos);
      continue;
    }
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message == kMsgModemLineInUse ? nx::test::ServerMessage(c.message, u"Modem A")
                                                             : nx::test::ServerMessage(c.message));
  }
}

TEST_F(ModemWizardTest, ThePropertySheetMovesTheChannelToAnotherLine) {
  CChannel* channel = AddChannel(u"Dialer", kSlaveDriver);
  UseModemLine(*channel, kLineA);
  CChannelPropertySheet sheet(&Table(), channel, false, nullptr, nullptr, &editor);
  ScriptedDialogs dialogs{[&](CWnd&) {
    // The index is fixed, so the template ID is checked right after it, before any modem control
    // is touched.
    ASSERT_TRUE(sheet.SetActivePage(2));
    CPropertyPage& modem = *sheet.GetActivePage();
    ASSERT_EQ(modem.GetTemplateId(), static_cast<UINT>(kModemProperty));
    auto* lines = modem.GetDlgItemAs<CListCtrl>(kModemLineList);
    EXPECT_TRUE(lines->IsWindowEnabled());
    // Searching from -1 finds the first selected row, so the list must open with the channel's
    // present line, Modem A, selected.
    EXPECT_EQ(lines->GetNextItem(-1, LVNI_SELECTED), 0);  // the channel's line
    ASSERT_TRUE(user::ClickListItem(modem, kModemLineList, 1));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  }};
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(channel->GetModemConfig().GetLineID(), kLineB);
}

TEST_F(ChannelSheetTest, ServicesAddTheWizardsChannelThroughTheTable) {
  ChannelSheetServices services(editor, [](DWORD) {});
  // Declared after the services, so it withdraws them before they are destroyed.
  model::ScopedChannelServices installed(&services);
  ScriptedDialogs dialogs{[&](CWnd& dialog) {
    // The wizard is created inside the services, so the test can reach it only through the window
    // handed to the script and has to cast it.
    auto& wizard = static_cast<CPropertySheet&>(dialog);
    PressUntil(wizard, ID_WIZNEXT, kSummaryWizard);
    ASSERT_TRUE(user::Click(wizard, ID_WIZFINISH));
  }};
  CString name;
  // Starts at the table and not at the sheet: the table asks the installed services for a wizard,
  // returns 1 after Finish and hands back the name of the new channel.
  EXPECT_EQ(Table().AddChannel(nullptr, true, nullptr, Driver(files::test::kSimulator), &name), 1);
  EXPECT_EQ(Table().GetCount(), 1);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(name)), std::u16string(Table().GetAt(0)->GetName()));
}

}  // namespace
}  // namespace nx::ui::channels

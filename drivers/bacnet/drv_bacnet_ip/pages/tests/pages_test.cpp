// The channel and device pages driven headless by control ID through the driver module, as the
// server's property sheets and wizards ask for them: the information block's page words, the
// wizards' order, the ranges and lengths of the edits, the controls that follow others, the
// in-use rule, a port or device ID another channel or device already has, the import file
// dialog and the Tag Import Objects dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/bacnet/drv_bacnet_ip/channel_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/device_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/pages/page_ids.h"
#include "drivers/test_host/driver_info_block.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::bacnet::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// The duplicate device ID test also gives its second device this model, so both devices on the
// channel belong to this driver.
constexpr const WCHAR* kModel = u"BACnet";
// Compared character for character with the message box text in the two channel in-use tests, so a
// change of the driver's wording must be made here too.
constexpr const char16_t* kInUse = u"Items on this page may not be changed while the driver is processing tags.";

// Each test gets a new fixture with one channel and one device on the driver test host. Tests set
// the stored settings, act on the pages as a user would, and then read the settings back through
// the property objects.
class BacnetPagesTest : public DevicePagesFixture {
 protected:
  BacnetPagesTest() : DevicePagesFixture(NX_BACNET_MODULE) {}

  void SetUp() override {
    OpenDevice(kModel);
    // The ID is set once OpenDevice has run, because device_ is used here. The discovery test
    // gives a second device this same ID to provoke the duplicate message.
    device_->SetStringId(u"1.100");
  }

  // Static and given the channel, so that tests with two channels can reach either one's settings.
  // The cast is unchecked: the channel must belong to the BACnet driver.
  static CBacnetChannelProp& ChannelPropOf(FakeChannel& channel) {
    return *static_cast<CBacnetChannelProp*>(channel.CustomProp());
  }
  CBacnetDeviceProp& DeviceProp() { return *static_cast<CBacnetDeviceProp*>(device_->CustomProp()); }

  // Runs the channel's property sheet; `script` acts on its pages and ends it.
  INT_PTR RunChannelProperties(FakeChannel& channel, const SheetScript& script) {
    // The member owns the page set, so the raw page pointers given to the script stay valid while
    // the sheet runs. The next call replaces the set and with it those pointers.
    channelPages_ = MakeChannelPages(*host_, channel, false);
    const std::vector<CPropertyPage*> pages = channelPages_->Pages();
    return RunPropertySheet(pages, [&](CPropertySheet& sheet) { script(sheet, pages); });
  }

  // The page of the sheet with the template, shown.
  static CPropertyPage& PageOf(CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages, UINT templateId) {
    // The first page with the template wins, and Show makes it the active page before it is
    // returned, so a script can act on its controls at once.
    for (CPropertyPage* page : pages) {
      if (page->GetTemplateId() == templateId) return Show(sheet, page);
    }
    // A function that returns a reference cannot use the ASSERT macros, which return nothing. The
    // failure is recorded and the first page stands in, so the list must not be empty.
    ADD_FAILURE() << "no page " << templateId;
    return *pages.front();
  }

  // Holds the pages of the last RunChannelProperties call; the tests that run a channel wizard
  // keep that set in a local variable instead.
  std::unique_ptr<DriverPages> channelPages_;
};

TEST_F(BacnetPagesTest, InformationBlockNamesTwoChannelAndFiveDevicePages) {
  const DriverInfoBlock info(host_->Entry());
  ASSERT_TRUE(info.Filled());
  // Pairs of byte offset and expected 32-bit value. Offsets 576 and 578 are missing because they
  // hold two 16-bit page counts, and 596 because only some of its bits are checked. Of the device
  // pages just the APDU and discovery templates appear, although the count is five.
  const std::pair<std::size_t, std::uint32_t> dwords[] = {
      {556, 3282},
      {560, kNetworkWizard},
      {564, kNetworkProperty},
      {568, kApduWizard},
      {572, kApduProperty},
      {580, kForeignWizard},
      {584, kForeignProperty},
      {588, kDiscoveryWizard},
      {592, kDiscoveryProperty},
      {600, 0},
  };
  for (const auto& [at, value] : dwords) EXPECT_EQ(info.U32(at), value) << "offset " << at;
  EXPECT_EQ(info.U16(576), 5u);
  EXPECT_EQ(info.U16(578), 2u);
  // All five bits of the mask (3, 4, 7, 8 and 10) must be set; the other bits of the word are left
  // open, so a new flag does not break the test.
  EXPECT_EQ(info.U32(596) & 0x598u, 0x598u);
}

TEST_F(BacnetPagesTest, SheetsAndWizardsShowThePagesInOrder) {
  EXPECT_EQ(MakeChannelPages(*host_, *channel_, false)->Templates(),
            (std::vector<UINT>{kNetworkProperty, kForeignProperty}));
  // The variable keeps the page set alive while the walk works with its raw pointers. The wizard
  // has templates of its own, so its order is checked apart from the sheet's.
  const auto channelWizard = MakeChannelPages(*host_, *channel_, true);
  const WizardWalk channelWalk = WalkPagesWizard(channelWizard->Pages());
  EXPECT_EQ(channelWalk.forward, (std::vector<UINT>{kNetworkWizard, kForeignWizard}));
  EXPECT_EQ(channelWalk.backward, (std::vector<UINT>{kForeignWizard, kNetworkWizard}));

  const std::vector<CPropertyPage*> properties = MakeDevicePages(false);
  std::vector<UINT> templates;
  for (CPropertyPage* page : properties) templates.push_back(page->GetTemplateId());
  EXPECT_EQ(templates,
            (std::vector<UINT>{kApduProperty, kCommandProperty, kCovProperty, kImportProperty, kDiscoveryProperty}));
  const WizardWalk deviceWalk = WalkDeviceWizard();
  const std::vector<UINT> forward{kApduWizard, kCommandWizard, kCovWizard, kImportWizard, kDiscoveryWizard};
  EXPECT_EQ(deviceWalk.forward, forward);
  // Going back must show the same five pages in reverse, so the expected list is built from the
  // forward one and the two cannot drift apart.
  EXPECT_EQ(deviceWalk.backward, std::vector<UINT>(forward.rbegin(), forward.rend()));
}

// Two different limits are at work: the edit cuts the text to five characters without a message,
// while the range is checked on Next and gives a message box.
TEST_F(BacnetPagesTest, TheWizardKeepsAPortOutOfRangeAndTakesFiveDigits) {
  ScriptedMessageBoxes boxes;
  const auto wizard = MakeChannelPages(*host_, *channel_, true);
  RunPagesWizard(wizard->Pages(), [&](CPropertySheet& sheet, CPropertyPage& before, CPropertyPage&) {
    // Starting on the page before and pressing Next enters the network page as a user would,
    // rather than by activating it directly.
    ASSERT_TRUE(sheet.SetActivePage(&before));
    sheet.PressButton(PSBTN_NEXT);
    CPropertyPage* page = sheet.GetActivePage();
    ASSERT_EQ(page->GetTemplateId(), kNetworkWizard);
    EXPECT_EQ(ControlText(*page, kUdpPort), u"47808");
    EXPECT_EQ(ControlText(*page, kNetworkNumber), u"1");
    // One value on each side of the port range. 70000 has five digits, so the length limit lets it
    // through and the range check has to refuse it.
    for (const char16_t* refused : {u"0", u"70000"}) {
      ASSERT_TRUE(user::ReplaceText(*page, kUdpPort, refused));
      sheet.PressButton(PSBTN_NEXT);
      EXPECT_EQ(sheet.GetActivePage(), page) << "a refused port keeps the wizard on the page";
    }
    // The sixth digit is dropped and 12345 is a valid port, so this step adds no message box to
    // the count below.
    ASSERT_TRUE(user::ReplaceText(*page, kUdpPort, u"123456"));
    EXPECT_EQ(ControlText(*page, kUdpPort), u"12345") << "five characters at most";
    // The port is valid by now, so the network number alone can be what holds the wizard on the
    // page.
    ASSERT_TRUE(user::ReplaceText(*page, kNetworkNumber, u"65535"));
    sheet.PressButton(PSBTN_NEXT);
    EXPECT_EQ(sheet.GetActivePage(), page) << "network numbers end at 65534";
    ASSERT_TRUE(user::ReplaceText(*page, kNetworkNumber, u"7"));
    sheet.PressButton(PSBTN_NEXT);
    EXPECT_EQ(sheet.GetActivePage()->GetTemplateId(), kForeignWizard);
  });
  // Two refused ports and one refused network number make three; a higher count would mean that a
  // valid value was refused as well.
  EXPECT_EQ(boxes.Boxes().size(), 3u) << "a range message for each refused value";
  EXPECT_EQ(ChannelPropOf(*channel_).Get().udpPort, 12345);
  EXPECT_EQ(ChannelPropOf(*channel_).Get().networkNumber, 7);
}

TEST_F(BacnetPagesTest, APortAnotherChannelBindsIsRefusedWithBothNames) {
  // No adapter is chosen for either channel here, so the two differ by port alone: 47900 against
  // 47901.
  ChannelPropOf(*channel_).Set({.udpPort = 47900});
  FakeChannel& second = host_->AddChannel(u"Channel2");
  ChannelPropOf(second).Set({.udpPort = 47901});
  host_->StartChannel(*channel_);
  host_->StartChannel(second);
  ScriptedMessageBoxes boxes;
  const INT_PTR result =
      RunChannelProperties(second, [&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
        CPropertyPage& page = PageOf(sheet, pages, kNetworkProperty);
        // This is the first channel's port. OK must leave the sheet open, which shows as an empty
        // EndResult, and the second try with the free port 47902 ends it.
        ASSERT_TRUE(user::ReplaceText(page, kUdpPort, u"47900"));
        ASSERT_TRUE(user::Click(sheet, IDOK));
        EXPECT_FALSE(sheet.EndResult().has_value()) << "the apply fails";
        ASSERT_TRUE(user::ReplaceText(page, kUdpPort, u"47902"));
        ASSERT_TRUE(user::Click(sheet, IDOK));
      });
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  // The edited channel is named first and the channel that already has the port second, the order
  // in which EndpointIsUnique passes the names.
  EXPECT_EQ(boxes.Boxes()[0].text,
            u"Channels 'Channel2' and 'Channel1' are currently configured to use the same network adapter IP and UDP "
            u"port. Each channel must be bound to a unique local IP and port. See BACnet driver help for system "
            u"requirements for multi-channel configurations.");
  EXPECT_EQ(ChannelPropOf(second).Get().udpPort, 47902);

  // The wizard stays on the page until the port is free.
  const auto wizard = MakeChannelPages(*host_, second, true);
  // The wizard is run for the same, already existing second channel, so its own stored port must
  // not count as a clash.
  RunPagesWizard(wizard->Pages(), [&](CPropertySheet& sheet, CPropertyPage& before, CPropertyPage&) {
    ASSERT_TRUE(sheet.SetActivePage(&before));
    sheet.PressButton(PSBTN_NEXT);
    CPropertyPage* page = sheet.GetActivePage();
    ASSERT_TRUE(user::ReplaceText(*page, kUdpPort, u"47900"));
    sheet.PressButton(PSBTN_NEXT);
    EXPECT_EQ(sheet.GetActivePage(), page);
    ASSERT_TRUE(user::ReplaceText(*page, kUdpPort, u"47903"));
    sheet.PressButton(PSBTN_NEXT);
    EXPECT_EQ(sheet.GetActivePage()->GetTemplateId(), kForeignWizard);
  });
  // The box list runs on from the sheet: one message there and one from the wizard's refused Next.
  EXPECT_EQ(boxes.Boxes().size(), 2u);
  host_->StopChannel(second);
  host_->StopChannel(*channel_);
}

TEST_F(BacnetPagesTest, AChannelInUseShowsItsSettingsDisabledAndRevertsAChange) {
  ChannelPropOf(*channel_).Set({.udpPort = 47810, .networkNumber = 3});
  // The reference stands for tags being processed and puts the channel in use. It is taken before
  // the pages are made, so they open disabled, and it is given back once the sheet has ended.
  channel_->AddRef();
  const auto pages = MakeChannelPages(*host_, *channel_, false);
  ScriptedMessageBoxes boxes;
  RunPropertySheet(pages->Pages(), [&](CPropertySheet& sheet) {
    ExpectAllControlsDisabled(sheet, pages->Pages());
    CPropertyPage& page = Show(sheet, pages->Pages()[0]);
    EXPECT_EQ(ControlText(page, kUdpPort), u"47810");
    EXPECT_EQ(ControlText(page, kNetworkNumber), u"3");
    // The text is set from code because the edit is disabled for the user; this puts a changed
    // value on the page for Apply to refuse.
    page.SetDlgItemText(static_cast<int>(kUdpPort), u"47811");
    // Apply, unlike OK, leaves the sheet open, so the edit can be read again to see that it shows
    // the stored 47810 and not 47811.
    EXPECT_TRUE(user::Click(sheet, ID_APPLY_NOW));
    EXPECT_EQ(ControlText(page, kUdpPort), u"47810") << "the stored value again";
    EXPECT_TRUE(user::Click(sheet, IDCANCEL));
  });
  channel_->Release();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, kInUse);
  EXPECT_EQ(ChannelPropOf(*channel_).Get().udpPort, 47810);
}

// Here the page opens while the channel is free, so the edit is enabled and the change is a real
// one. The in-use rule has to be checked again when the page is applied, not just when it is
// shown.
TEST_F(BacnetPagesTest, AChangeMadeBeforeTheTagsStartedIsRevertedWhenApplied) {
  ScriptedMessageBoxes boxes;
  RunChannelProperties(*channel_, [&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = PageOf(sheet, pages, kNetworkProperty);
    ASSERT_TRUE(user::ReplaceText(page, kUdpPort, u"47811"));
    channel_->AddRef();  // the driver starts processing the channel's tags
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  channel_->Release();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, kInUse);
  // 47808 is the port a new channel starts with, so the typed 47811 never reached the stored
  // settings.
  EXPECT_EQ(ChannelPropOf(*channel_).Get().udpPort, 47808);
}

TEST_F(BacnetPagesTest, ForeignDeviceEnablesTheBbmdAndItsTimeToLiveRange) {
  ScriptedMessageBoxes boxes;
  const INT_PTR result =
      RunChannelProperties(*channel_, [&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
        CPropertyPage& page = PageOf(sheet, pages, kForeignProperty);
        EXPECT_FALSE(ControlEnabled(page, kBbmdAddress));
        EXPECT_FALSE(ControlEnabled(page, kTimeToLive));
        ASSERT_TRUE(user::Click(page, static_cast<int>(kForeignDevice)));
        EXPECT_TRUE(ControlEnabled(page, kBbmdAddress));
        EXPECT_TRUE(ControlEnabled(page, kTimeToLive));
        // The macro packs the first part into the highest byte: 192, 168, 1, 9 becomes 0xC0A80109,
        // the value expected in the stored settings below.
        page.SendDlgItemMessage(static_cast<int>(kBbmdAddress), IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 1, 9));
        ASSERT_TRUE(user::ReplaceText(page, kTimeToLive, u"5"));
        ASSERT_TRUE(user::Click(sheet, IDOK));
        EXPECT_FALSE(sheet.EndResult().has_value()) << "5 is below 10";
        // The edit keeps the first four characters, so 36000 becomes 3600, which is in range; the
        // sheet closes and the value 5 remains the one cause of a message.
        ASSERT_TRUE(user::ReplaceText(page, kTimeToLive, u"36000"));
        EXPECT_EQ(ControlText(page, kTimeToLive), u"3600") << "four characters at most";
        ASSERT_TRUE(user::Click(sheet, IDOK));
      });
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  const BacnetChannelSettings s = ChannelPropOf(*channel_).Get();
  EXPECT_TRUE(s.foreignDevice);
  EXPECT_EQ(s.bbmdAddress, 0xC0A80109u);
  EXPECT_EQ(s.timeToLive, 3600);
}

TEST_F(BacnetPagesTest, ApduAndCommandPagesKeepTheirRangesAndListIndexes) {
  ScriptedMessageBoxes boxes;
  const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& command = PageOf(sheet, pages, kCommandProperty);
    // List indexes count from 0 and priorities from 1, so index 7 shows priority 8. Choosing index
    // 0 further down is stored as priority 1.
    EXPECT_EQ(command.SendDlgItemMessage(static_cast<int>(kCommandPriority), CB_GETCURSEL), 7);
    EXPECT_EQ(ControlText(command, kCommandPriority), u"Priority 8 (Manual Operator)");
    ASSERT_TRUE(user::ChooseItem(command, static_cast<int>(kCommandPriority), 0));

    CPropertyPage& apdu = PageOf(sheet, pages, kApduProperty);
    EXPECT_EQ(ControlText(apdu, kMaxApdu), u"1476 (fits ISO 8802-3 frame)");
    // For these two lists the stored code is the list index itself: items 7 and 3 are read back
    // below as codes 7 and 3.
    ASSERT_TRUE(user::ChooseItem(apdu, static_cast<int>(kMaxSegments), 7));
    ASSERT_TRUE(user::ChooseItem(apdu, static_cast<int>(kMaxApdu), 3));
    struct Refused {
      UINT edit;
      const char16_t* text;
    };
    // The window size is tried just outside both ends, with 0 and 128, and the item count above
    // its end, with 17.
    for (const Refused& r : {Refused{kMaxWindow, u"0"}, Refused{kMaxWindow, u"128"}, Refused{kMaxItems, u"17"}}) {
      ASSERT_TRUE(user::ReplaceText(apdu, static_cast<int>(r.edit), r.text));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      EXPECT_FALSE(sheet.EndResult().has_value()) << "refused: " << r.edit;
      // A valid 4 goes back in before the next round, so each refusal has one possible cause. It
      // also leaves 4 in both edits for the final OK.
      ASSERT_TRUE(user::ReplaceText(apdu, static_cast<int>(r.edit), u"4"));
    }
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(boxes.Boxes().size(), 3u);
  const BacnetDeviceSettings s = DeviceProp().Get();
  EXPECT_EQ(s.commandPriority, 1u);
  EXPECT_EQ(s.maxSegmentsCode, 7u);
  EXPECT_EQ(s.maxApduCode, 3u);
  EXPECT_EQ(s.maxWindowSize, 4u);
  EXPECT_EQ(s.maxItemsPerRequest, 4u);
}

TEST_F(BacnetPagesTest, NoCovDisablesTheCancelAndTheInterval) {
  ScriptedMessageBoxes boxes;
  const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = PageOf(sheet, pages, kCovProperty);
    EXPECT_TRUE(ControlChecked(page, kUnconfirmedCov));
    EXPECT_TRUE(ControlEnabled(page, kCancelOnShutdown));
    ASSERT_TRUE(user::ReplaceText(page, kResubscription, u"3601"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value()) << "intervals end at 3600";
    // Zero is a valid interval. It is typed while the edit is still enabled, before the mode is
    // changed.
    ASSERT_TRUE(user::ReplaceText(page, kResubscription, u"0"));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kNoCov)));
    EXPECT_FALSE(ControlEnabled(page, kCancelOnShutdown));
    EXPECT_FALSE(ControlEnabled(page, kResubscription));
    // Switching to confirmed and back to none shows that the controls follow the mode in both
    // directions and not just on the first click.
    ASSERT_TRUE(user::Click(page, static_cast<int>(kConfirmedCov)));
    EXPECT_TRUE(ControlEnabled(page, kResubscription));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kNoCov)));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(DeviceProp().Get().covMode, CovMode::None);
  // The interval typed earlier is stored although its edit is disabled when OK is clicked:
  // disabling a control does not discard its value.
  EXPECT_EQ(DeviceProp().Get().covResubscriptionInterval, 0u);
}

TEST_F(BacnetPagesTest, TheImportMethodDecidesWhichControlsServe) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = PageOf(sheet, pages, kImportProperty);
    // Checks one state of the whole page: the file controls and the device controls are always
    // opposite, while the last two serve both methods.
    const auto expect = [&](bool fromFile) {
      EXPECT_EQ(ControlEnabled(page, kImportFile), fromFile);
      EXPECT_EQ(ControlEnabled(page, kBrowse), fromFile);
      EXPECT_EQ(ControlEnabled(page, kReadWrite), !fromFile);
      EXPECT_EQ(ControlEnabled(page, kObjectNames), !fromFile);
      EXPECT_TRUE(ControlEnabled(page, kRequiredOnly));
      EXPECT_TRUE(ControlEnabled(page, kSelectObjects));
    };
    expect(false);
    // Item 1 of the list is the CSV file method, as the stored value after the sheet shows.
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kImportMethod), 1));
    expect(true);
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(DeviceProp().Get().importMethod, ImportMethod::CsvFile);

  // The wizard applies the rules from the first change of the method.
  DeviceProp().Set({});
  RunPagesWizard(MakeDevicePages(true), [&](CPropertySheet& wizard, CPropertyPage&, CPropertyPage&) {
    // MakeDevicePages leaves its set in pages_, through which the script finds the import page by
    // its template.
    for (CPropertyPage* page : pages_->Pages()) {
      if (page->GetTemplateId() != kImportWizard) continue;
      ASSERT_TRUE(wizard.SetActivePage(page));
      EXPECT_TRUE(ControlEnabled(*page, kImportFile)) << "before any change";
      EXPECT_TRUE(ControlEnabled(*page, kReadWrite));
      // Item 0 is the device method, which the default settings already hold. Choosing it is
      // enough to bring the rules into force, even though the value stays the same.
      ASSERT_TRUE(user::ChooseItem(*page, static_cast<int>(kImportMethod), 0));
      EXPECT_FALSE(ControlEnabled(*page, kImportFile));
      EXPECT_TRUE(ControlEnabled(*page, kReadWrite));
    }
  });
}

TEST_F(BacnetPagesTest, TheBrowseDialogFillsTheFileAndACancelChangesNothing) {
  BacnetDeviceSettings fromFile;
  // The Browse button is enabled for the file method alone, so the method has to be stored before
  // the sheet opens.
  fromFile.importMethod = ImportMethod::CsvFile;
  fromFile.importFile = u"/data/old.csv";
  DeviceProp().Set(fromFile);
  // The answers are used in order: the first click on Browse is cancelled, the second returns the
  // new path.
  ScriptedFileDialogs files{std::nullopt, u"/data/site/device5.csv"};
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = PageOf(sheet, pages, kImportProperty);
    ASSERT_TRUE(user::Click(page, static_cast<int>(kBrowse)));
    EXPECT_EQ(ControlText(page, kImportFile), u"/data/old.csv");
    ASSERT_TRUE(user::Click(page, static_cast<int>(kBrowse)));
    EXPECT_EQ(ControlText(page, kImportFile), u"/data/site/device5.csv");
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  const std::vector<FileDialogRequest> requests = files.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const FileDialogRequest& request = requests[0];
  EXPECT_TRUE(request.open);
  EXPECT_EQ(request.title, u"Import Tags from File");
  EXPECT_EQ(request.defaultExtension, u"csv");
  ASSERT_FALSE(request.filters.empty());
  EXPECT_EQ(DeviceProp().Get().importFile, u"/data/site/device5.csv");
}

TEST_F(BacnetPagesTest, TagImportObjectsSetsAndClearsBitsUpTo22) {
  BacnetDeviceSettings types;
  // Bit 0 has a check box in the dialog and bit 31 has none, so the one value shows both what the
  // dialog changes and what it must leave alone.
  types.importObjectTypes = 0x80000001;
  DeviceProp().Set(types);
  // Opens the dialog once, checks that Analog Inputs is still set, clicks one of the two buttons
  // that act on all boxes and then closes with the given answer.
  const auto selectAndAnswer = [&](CPropertyPage& page, UINT button, int answer) {
    // The scripted answer has to exist before the click on Select Objects, because that click
    // shows the dialog.
    ScriptedDialogs dialog{[&](CWnd& objects) {
      EXPECT_EQ(objects.IsDlgButtonChecked(1012), BST_CHECKED) << "Analog Inputs, bit 0";
      EXPECT_TRUE(user::Click(objects, static_cast<int>(button)));
      EXPECT_TRUE(user::Click(objects, answer));
    }};
    ASSERT_TRUE(user::Click(page, static_cast<int>(kSelectObjects)));
    EXPECT_EQ(dialog.Shown(), std::vector<std::u16string>{u"Tag Import Objects"});
  };
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = PageOf(sheet, pages, kImportProperty);
    selectAndAnswer(page, kClearAll, IDCANCEL);
    // The check of bit 0 inside this second call proves that the Cancel before it threw the
    // cleared boxes away.
    selectAndAnswer(page, kSelectAll, IDOK);
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  // Bits 0 to 22 together are 0x007FFFFF; with the untouched bit 31 that gives 0x807FFFFF.
  EXPECT_EQ(DeviceProp().Get().importObjectTypes, 0x807FFFFFu) << "bits 23 to 31 keep their values";

  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    ScriptedDialogs dialog{[&](CWnd& objects) {
      // Help must leave the dialog open, since the clicks that follow still need it.
      EXPECT_TRUE(user::Click(objects, static_cast<int>(kObjectsHelp)));
      EXPECT_TRUE(user::Click(objects, static_cast<int>(kClearAll)));
      // The control IDs do not run in step with the bits: 1012 is bit 0 and 1015 is bit 3, but bit
      // 20 is 1039 and not 1032.
      EXPECT_TRUE(user::Click(objects, 1015));  // Binary Inputs, bit 3
      EXPECT_TRUE(user::Click(objects, 1039));  // Trend Log, bit 20
      EXPECT_TRUE(user::Click(objects, IDOK));
    }};
    ASSERT_TRUE(user::Click(PageOf(sheet, pages, kImportProperty), static_cast<int>(kSelectObjects)));
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  // Bit 3 is 0x8 and bit 20 is 0x100000; bit 31, which Clear All does not reach, adds 0x80000000.
  EXPECT_EQ(DeviceProp().Get().importObjectTypes, 0x80100008u);
  ASSERT_EQ(host_->HelpRequests().Events().size(), 1u);
  EXPECT_EQ(host_->HelpRequests().Events()[0].command, 1u);
  EXPECT_EQ(host_->HelpRequests().Events()[0].data, kImportHelp) << "the Tag Import page's help";
}

TEST_F(BacnetPagesTest, DiscoveryChoosesTheScopeOrTheAddressAndRefusesADuplicateId) {
  // The second device is on the same channel and gets the ID of the first, so the clash exists
  // before the sheet opens.
  FakeDevice& other = channel_->AddDevice(u"Device2", kModel, 2);
  other.SetStringId(u"1.100");
  ScriptedMessageBoxes boxes;
  const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = PageOf(sheet, pages, kDiscoveryProperty);
    EXPECT_TRUE(ControlChecked(page, kDiscover));
    EXPECT_TRUE(ControlEnabled(page, kDiscoveryScope));
    EXPECT_FALSE(ControlEnabled(page, kDeviceAddress));
    // The box starts checked, so this click clears it and hands over from the discovery scope to
    // the fixed address.
    ASSERT_TRUE(user::Click(page, static_cast<int>(kDiscover)));
    EXPECT_FALSE(ControlEnabled(page, kDiscoveryScope));
    EXPECT_TRUE(ControlEnabled(page, kDeviceAddress));
    page.SendDlgItemMessage(static_cast<int>(kDeviceAddress), IPM_SETADDRESS, 0, MAKEIPADDRESS(127, 0, 0, 2));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value()) << "the apply fails";
    // Changing the other device while the sheet is open removes the clash, so the same page passes
    // on the next OK. The check therefore has to look at the current IDs each time.
    other.SetStringId(u"1.101");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text,
            u"Devices 'Device1' and 'Device2' on channel 'Channel1' are currently configured with same Device ID. "
            u"Each Device ID must be unique to its channel.");
  EXPECT_FALSE(DeviceProp().Get().discover);
  EXPECT_EQ(DeviceProp().Get().deviceAddress, 0x7F000002u);

  other.SetStringId(u"1.100");
  RunPagesWizard(MakeDevicePages(true), [&](CPropertySheet& wizard, CPropertyPage&, CPropertyPage& after) {
    // Discovery is the last of the driver's own wizard pages, so a successful Next leads to the
    // page after them.
    CPropertyPage* discovery = pages_->Pages().back();
    ASSERT_TRUE(wizard.SetActivePage(discovery));
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActivePage(), discovery) << "a duplicate keeps the wizard on the page";
    other.SetStringId(u"1.102");
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActivePage(), &after);
  });
  EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(BacnetPagesTest, ADeviceInUseShowsEveryPageDisabledAndRevertsAChange) {
  BacnetDeviceSettings items;
  items.maxItemsPerRequest = 9;
  DeviceProp().Set(items);
  device_->AddRef();
  // Page 3, counted from 0, is the Tag Import page in the sheet order tested above, and
  // kImportFile is one of its controls.
  ExpectInUseSheetRefusesChanges(MakeDevicePages(false), 3, kImportFile);
  device_->Release();
  EXPECT_EQ(DeviceProp().Get().maxItemsPerRequest, 9u);
}

}  // namespace
}  // namespace nx::bacnet::pages

// The device wizard and property pages driven headless by control ID through the driver
// module: the pages by index, the wizard's way by the SNMP version, the Version 1 rule, the
// scan rate floor's lock, the analyst of a UPS and of a device in use, the regeneration flag
// and the SNMPv3 passphrase fields.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/driver_page_entry.h"
#include "drivers/snmp/drv_snmp/pages/page_ids.h"
#include "drivers/snmp/drv_snmp/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/test_host/test_registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"

namespace nx::snmp::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

using Pages = std::vector<CPropertyPage*>;

// Compared whole with the box that a refused Apply shows.
constexpr const char16_t* kInUse = u"Items on this page may not be changed while the driver is processing tags.";

// Reduces the recorded boxes to their texts in the order shown, so that one comparison covers
// number, order and wording.
std::vector<std::u16string> Texts(const ScriptedMessageBoxes& boxes) {
  std::vector<std::u16string> texts;
  for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
  return texts;
}

// Names the active page by its template ID. This serves for the server's neighbouring pages too,
// which the wizard tests use as end marks.
UINT Active(CPropertySheet& sheet) { return sheet.GetActivePage()->GetTemplateId(); }

// A missing page is recorded as a failure and null is returned. Callers dereference the result
// directly, so ask only for a page that the chosen mode, wizard or sheet, really has.
CPropertyPage* PageOf(const Pages& pages, UINT templateId) {
  for (CPropertyPage* page : pages) {
    if (page->GetTemplateId() == templateId) return page;
  }
  ADD_FAILURE() << "no page " << templateId;
  return nullptr;
}

// A wizard button pressed, and what the pages posted meanwhile done.
void Press(CPropertySheet& wizard, int button) {
  EXPECT_TRUE(wizard.PressButton(button));
  PumpMessages();
}

// Opens a fresh device for each test and drives its pages through the module's entry. A test
// prepares the record with Change, runs a script inside RunSheet or RunWizard, and reads the
// outcome back through Prop once the run has returned.
class SnmpPagesTest : public DevicePagesFixture {
 protected:
  SnmpPagesTest() : DevicePagesFixture(NX_SNMP_MODULE) {}
  void SetUp() override { OpenDevice(u"Managed Device"); }

  // The device's custom property must be a CSnmpDeviceProp: the cast's result is dereferenced
  // unchecked.
  CSnmpDeviceProp& Prop() { return *dynamic_cast<CSnmpDeviceProp*>(device_->CustomProp()); }
  // Works on a copy and sets the whole record back, so fields the callback leaves alone keep their
  // values. Some scripts call it while pages are open, in the role of another dialog that stores
  // settings.
  void Change(const std::function<void(SnmpDeviceSettings&)>& change) {
    SnmpDeviceSettings s = Prop().Get();
    change(s);
    Prop().Set(s);
  }

  // The driver's pages as the server asks for them: every index up to the driver's page count,
  // those without a page passed over.
  Pages MakePages(bool wizard) {
    // Destroying the former entries takes their pages out of the open count before new ones are
    // made. Pages from an earlier call must not be used after this.
    entries_.clear();
    Pages pages;
    // Twelve indexes are more than either mode fills: the wizard has ten pages and the sheet four.
    for (LONG index = 0; index < 12; ++index) {
      auto entry = std::make_unique<CDriverPageEntry>();
      entry->index = index;
      entry->channel = channel_;
      entry->device = device_;
      entry->customProp = device_->CustomProp();
      entry->wizard = wizard ? 1 : 0;
      entry->propertySheet = wizard ? 0 : 1;
      // Only a wizard has a way through its pages, so only there does the driver learn which
      // server pages lie before and after its own.
      if (wizard) {
        entry->previousTemplate = kServerPageBefore;
        entry->nextTemplate = kServerPageAfter;
      }
      host_->Entry().AssignDevicePropSheet(entry.get());
      // An index without a page leaves the pointer null. The others keep their index order, which
      // is why pages[0] on the sheet is the communications page.
      if (entry->page != nullptr) pages.push_back(entry->page);
      // The entry is kept even without a page. Moving the unique_ptr does not move the entry, so
      // pointers to it stay valid.
      entries_.push_back(std::move(entry));
    }
    return pages;
  }

  // Makes new pages for each run, so a page pointer from one run is of no use in the next. The
  // scripts close the sheet themselves, with OK or Cancel.
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, const Pages&)>& script) {
    const Pages pages = MakePages(false);
    return RunPropertySheet(pages, [&](CPropertySheet& sheet) { script(sheet, pages); });
  }

  // The driver's wizard pages between the server's; `script` starts on the server's page
  // before them.
  void RunWizard(const std::function<void(CPropertySheet&, const Pages&)>& script) {
    // The scripts do not finish the wizard. What the tests read afterwards was stored as its pages
    // were left.
    const Pages pages = MakePages(true);
    RunPagesWizard(pages, [&](CPropertySheet& wizard, CPropertyPage&, CPropertyPage&) { script(wizard, pages); });
  }

  // Members are destroyed in reverse order, before those of the base class: first the entries,
  // then the registry.
  TestRegistry registry_;
  std::vector<std::unique_ptr<CDriverPageEntry>> entries_;  // before the host goes
};

TEST_F(SnmpPagesTest, ThePagesComeByIndexAndTheTrapAndAnalystPagesCountThemselvesOpen) {
  std::vector<UINT> wizard;
  for (CPropertyPage* page : MakePages(true)) wizard.push_back(page->GetTemplateId());
  EXPECT_EQ(wizard, (std::vector<UINT>{kVersionWizard, kPortWizard, kCommunityWizard, kModuleImportSettingsWizard,
                                       kModulesWizard, kTrapWizard, kAnalystWizard, kV3AuthWizard, kV3PrivacyWizard,
                                       kWizardEnd}));
  // Ten pages exist but two are counted, the trap and the analyst page.
  EXPECT_EQ(Prop().OpenPages(), 2);
  std::vector<UINT> sheet;
  for (CPropertyPage* page : MakePages(false)) sheet.push_back(page->GetTemplateId());
  EXPECT_EQ(sheet,
            (std::vector<UINT>{kCommunicationsProperty, kTrapProperty, kModuleImportsProperty, kAnalystProperty}));
  // Still 2 and not 4, because MakePages dropped the wizard's entries before it made the sheet's.
  EXPECT_EQ(Prop().OpenPages(), 2);
  entries_.clear();
  EXPECT_EQ(Prop().OpenPages(), 0);
}

TEST_F(SnmpPagesTest, EveryPageAsksHelpForItsOwnContext) {
  // Both v3 pages share one context, so kV3Help is expected twice in a row. The sheet's
  // communications page asks for the version page's context.
  const std::vector<DWORD> wizard{kVersionHelp, kPortHelp,     kCommunityHelp, kModuleImportSettingsHelp,
                                  kModulesHelp, kTrapHelp,     kAnalystHelp,   kV3Help,
                                  kV3Help,      kWizardEndHelp};
  const std::vector<DWORD> sheet{kVersionHelp, kTrapHelp, kModuleImportSettingsHelp, kAnalystHelp};
  for (const bool inWizard : {true, false}) {
    // The host gathers requests over both passes, so the first pass's must go before the second is
    // compared.
    host_->HelpRequests().Clear();
    const Pages pages = MakePages(inWizard);
    // The wizard's pages are shown in an ordinary sheet here too. That allows going to each
    // directly, without the wizard's routing.
    RunPropertySheet(pages, [&](CPropertySheet& shown) {
      for (CPropertyPage* page : pages) {
        Show(shown, page);
        ASSERT_TRUE(user::Click(shown, IDHELP));
      }
      ASSERT_TRUE(user::Click(shown, IDCANCEL));
    });
    std::vector<DWORD> asked;
    for (const HelpRequest& request : host_->HelpRequests().Events()) asked.push_back(request.data);
    EXPECT_EQ(asked, inWizard ? wizard : sheet);
  }
}

// Next and Back go by the SNMP version: the v3 pages only for Version 3, and the server's page
// after the driver's comes back through the end page to the last page the device uses.
TEST_F(SnmpPagesTest, TheWizardGoesTheWayOfTheVersion) {
  struct Case {
    std::int32_t version;
    std::vector<UINT> forward;
    UINT backTo;
  };
  // kWizardEnd is missing on purpose: it is a page by index, but the wizard never rests on it in
  // either direction.
  const std::vector<UINT> common{kVersionWizard, kPortWizard, kCommunityWizard, kModuleImportSettingsWizard,
                                 kModulesWizard, kTrapWizard, kAnalystWizard};
  std::vector<UINT> secure = common;
  secure.insert(secure.end(), {kV3AuthWizard, kV3PrivacyWizard});
  const Case kCases[] = {
      {kSnmpVersion2c, common, kAnalystWizard},
      {kSnmpVersion1, common, kAnalystWizard},
      {kSnmpVersion3, secure, kV3PrivacyWizard},  // kept by the version page, which has no entry for it
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.version);
    Change([&](SnmpDeviceSettings& s) { s.snmpVersion = c.version; });
    // Cleared so that the flag checked at the end can only come from this run.
    Prop().SetTagsNeedRegeneration(false);
    std::vector<UINT> forward;
    std::vector<UINT> backward;
    RunWizard([&](CPropertySheet& wizard, const Pages&) {
      // Leaves the server's page before the driver's, so the first page recorded is the driver's
      // first.
      Press(wizard, PSBTN_NEXT);
      // The bound of 12 ends a wizard that goes in circles. The longest right way has nine pages,
      // so it is not cut short.
      while (Active(wizard) != kServerPageAfter && forward.size() < 12) {
        forward.push_back(Active(wizard));
        EXPECT_TRUE(wizard.GetDlgItem(ID_WIZBACK)->IsWindowEnabled());
        EXPECT_TRUE(wizard.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
        Press(wizard, PSBTN_NEXT);
      }
      // Now on the server's page after the driver's. One Back must land on the analyst page for
      // Versions 1 and 2c, and on the privacy page for Version 3.
      Press(wizard, PSBTN_BACK);
      EXPECT_EQ(Active(wizard), c.backTo);
      while (Active(wizard) != kServerPageBefore && backward.size() < 12) {
        backward.push_back(Active(wizard));
        Press(wizard, PSBTN_BACK);
      }
    });
    EXPECT_EQ(forward, c.forward);
    // The way back must be the way forward reversed, including the page that the first Back
    // reached.
    EXPECT_EQ(backward, std::vector<UINT>(c.forward.rbegin(), c.forward.rend()));
    EXPECT_EQ(Prop().Get().snmpVersion, c.version);
    // The wizard's trap and analyst pages ask for new tags whenever they are left.
    EXPECT_TRUE(Prop().TagsNeedRegeneration());
  }
}

TEST_F(SnmpPagesTest, Version1InTheWizardAsksOneItemPerRequest) {
  struct Case {
    int versionIndex;
    std::int32_t items;
  };
  // Index 0 is Version 1 and index 1 is Version 2c. Both runs type 10: the first must store 1, the
  // second 10.
  for (const Case c : {Case{0, 1}, Case{1, 10}}) {
    RunWizard([&](CPropertySheet& wizard, const Pages& pages) {
      Press(wizard, PSBTN_NEXT);
      ASSERT_TRUE(user::ChooseItem(*PageOf(pages, kVersionWizard), kVersion, c.versionIndex));
      // Two steps, from the version page over the port page to the community page, where the
      // number is entered.
      Press(wizard, PSBTN_NEXT);
      Press(wizard, PSBTN_NEXT);
      ASSERT_EQ(Active(wizard), kCommunityWizard);
      ASSERT_TRUE(user::ReplaceText(*PageOf(pages, kCommunityWizard), kItemsPerRequest, u"10"));
      // Leaving the community page is what stores the number, so the script can end on the page
      // after it.
      Press(wizard, PSBTN_NEXT);
      EXPECT_EQ(Active(wizard), kModuleImportSettingsWizard);
    });
    // The list index can be compared with the stored version because the two are the same number.
    EXPECT_EQ(Prop().Get().snmpVersion, c.versionIndex);
    EXPECT_EQ(Prop().Get().maxItemsPerRequest, c.items);
  }
  // The sheet keeps the number entered whatever the version.
  RunSheet([&](CPropertySheet& sheet, const Pages& pages) {
    CPropertyPage& page = Show(sheet, pages[0]);
    ASSERT_TRUE(user::ChooseItem(page, kVersion, 0));
    ASSERT_TRUE(user::ReplaceText(page, kItemsPerRequest, u"12"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().Get().snmpVersion, kSnmpVersion1);
  EXPECT_EQ(Prop().Get().maxItemsPerRequest, 12);
}

// A version chosen on the sheet asks for new tags even when nothing else changes; a stored
// Version 3, which the list does not offer, is kept when another setting is saved.
TEST_F(SnmpPagesTest, TheSheetsVersionListAsksForNewTagsAndKeepsVersion3) {
  struct Case {
    std::int32_t stored;
    int choose;  // -1: the port changed instead
    std::int32_t version;
    bool regenerate;
  };
  // The second and third cases save a different setting with the version list untouched, which
  // must neither set the flag nor alter the version. In the third the list has no entry to select,
  // and 3 must still survive.
  const Case kCases[] = {
      {kSnmpVersion2c, 0, kSnmpVersion1, true},
      {kSnmpVersion2c, -1, kSnmpVersion2c, false},
      {kSnmpVersion3, -1, kSnmpVersion3, false},
  };
  for (const Case& c : kCases) {
    Change([&](SnmpDeviceSettings& s) { s.snmpVersion = c.stored; });
    // The first case leaves the flag set, and without this the second would find it so.
    Prop().SetTagsNeedRegeneration(false);
    RunSheet([&](CPropertySheet& sheet, const Pages& pages) {
      CPropertyPage& page = Show(sheet, pages[0]);
      if (c.choose >= 0) {
        ASSERT_TRUE(user::ChooseItem(page, kVersion, c.choose));
      } else {
        ASSERT_TRUE(user::ReplaceText(page, kPort, u"1161"));
      }
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    EXPECT_EQ(Prop().Get().snmpVersion, c.version);
    EXPECT_EQ(Prop().TagsNeedRegeneration(), c.regenerate);
  }
}

TEST_F(SnmpPagesTest, AFloorOf0DisablesTheLockAndStoresItAs0) {
  struct Case {
    const char16_t* floor;
    bool lockEnabled;
    std::int32_t storedFloor;
    std::int32_t storedLock;
  };
  const Case kCases[] = {{u"0", false, 0, 0}, {u"500", true, 500, 1}};
  for (const Case& c : kCases) {
    RunSheet([&](CPropertySheet& sheet, const Pages& pages) {
      CPropertyPage& page = Show(sheet, pages[0]);
      ASSERT_TRUE(ControlEnabled(page, kScanRateFloorLock));
      // The box has to be checked before the floor is typed, since a floor of 0 disables it. So in
      // the first case a checked lock is nevertheless stored as 0, while with 500 it is stored as
      // 1.
      ASSERT_TRUE(user::Click(page, kScanRateFloorLock));
      ASSERT_TRUE(user::ReplaceText(page, kScanRateFloor, c.floor));
      EXPECT_EQ(ControlEnabled(page, kScanRateFloorLock), c.lockEnabled);
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    EXPECT_EQ(Prop().Get().scanRateFloor, c.storedFloor);
    EXPECT_EQ(Prop().Get().scanRateFloorLock, c.storedLock);
    // Back to a floor of 1000 without a lock, so the next run finds the box enabled and unchecked,
    // and one click checks it.
    Change([](SnmpDeviceSettings& s) {
      s.scanRateFloor = 1000;
      s.scanRateFloorLock = 0;
    });
  }
  // The wizard's community page has the same rule.
  RunWizard([&](CPropertySheet& wizard, const Pages& pages) {
    CPropertyPage* community = PageOf(pages, kCommunityWizard);
    // Goes straight to the community page; the pages before it do not matter to this rule.
    ASSERT_TRUE(wizard.SetActivePage(community));
    ASSERT_TRUE(user::Click(*community, kScanRateFloorLock));
    ASSERT_TRUE(user::ReplaceText(*community, kScanRateFloor, u"0"));
    EXPECT_FALSE(ControlEnabled(*community, kScanRateFloorLock));
    // The settings are stored on leaving the page, so this step is needed before the record is
    // checked.
    Press(wizard, PSBTN_NEXT);
  });
  EXPECT_EQ(Prop().Get().scanRateFloor, 0);
  EXPECT_EQ(Prop().Get().scanRateFloorLock, 0);
}

TEST_F(SnmpPagesTest, AUpsHasNoNetworkAnalyst) {
  struct Case {
    std::int32_t deviceTemplate;
    bool analyst;
  };
  // Templates 1 and 2 lose the analyst, 0 and 3 keep it.
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, true}}) {
    SCOPED_TRACE(c.deviceTemplate);
    // The flag is set anew for each template because a run with template 1 or 2 stores it as 0.
    // With 1 in the record, an unchecked box shows that the template decides and not the stored
    // value.
    Change([&](SnmpDeviceSettings& s) {
      s.snmpTemplate = c.deviceTemplate;
      s.networkAnalystEnabled = 1;
    });
    RunSheet([&](CPropertySheet& sheet, const Pages& pages) {
      CPropertyPage& page = Show(sheet, PageOf(pages, kAnalystProperty));
      EXPECT_EQ(ControlChecked(page, kAnalystEnabled), c.analyst);
      EXPECT_EQ(ControlEnabled(page, kAnalystEnabled), c.analyst);
      EXPECT_EQ(ControlEnabled(page, kAnalystPorts), c.analyst);
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    // For templates 1 and 2, OK alone turns the stored 1 into 0, without any edit on the page.
    EXPECT_EQ(Prop().Get().networkAnalystEnabled, c.analyst ? 1 : 0);
  }
}

TEST_F(SnmpPagesTest, TheAnalystChecksItsPortListAndLimits) {
  struct Case {
    const char16_t* excluded;
    const char16_t* limit0;
    std::vector<std::u16string> boxes;
  };
  // The first list is accepted although it holds a blank. The second fails on the semicolon. The
  // third has a valid, empty list but a limit 0 of 15. Limit 1 is left as stored; since 10 passes
  // and 15 does not, it lies above 10 and not above 15.
  const Case kCases[] = {
      {u"1,3-5 7", u"10", {}},
      {u"1;2", u"10", {u"'Exclude Ports' list may only contain numbers, commas and dashes."}},
      {u"", u"15", {u"Port status 0 limit must be less than Port status 1 limit"}},
  };
  for (const Case& c : kCases) {
    // The port count starts at 1 in each case, so 8 afterwards means the page was stored and 1
    // means it was refused.
    Change([](SnmpDeviceSettings& s) {
      s.networkAnalystEnabled = 1;
      s.networkAnalystNumPorts = 1;
    });
    Prop().SetTagsNeedRegeneration(false);
    ScriptedMessageBoxes boxes;
    RunSheet([&](CPropertySheet& sheet, const Pages& pages) {
      CPropertyPage& page = Show(sheet, PageOf(pages, kAnalystProperty));
      ASSERT_TRUE(user::ReplaceText(page, kExcludePorts, c.excluded));
      ASSERT_TRUE(user::ReplaceText(page, kPortStatusLimit0, c.limit0));
      ASSERT_TRUE(user::ReplaceText(page, kAnalystPorts, u"8"));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      // A refused OK leaves the sheet open without a result. The script must then cancel it, or
      // the run would not end.
      EXPECT_EQ(sheet.EndResult().has_value(), c.boxes.empty());
      if (!c.boxes.empty()) {
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }
    });
    EXPECT_EQ(Texts(boxes), c.boxes);
    EXPECT_EQ(Prop().Get().networkAnalystNumPorts, c.boxes.empty() ? 8 : 1);
    EXPECT_EQ(Prop().TagsNeedRegeneration(), c.boxes.empty());
  }
  // The list of the first case, with 3-5 expanded and nothing taken from after the blank. The
  // refused runs that followed stored nothing, so it is still there, even though the last one had
  // an empty list.
  EXPECT_EQ(Prop().ExcludedPorts(), (std::vector<std::int32_t>{1, 3, 4, 5}));
}

// While clients hold tags of the device the floor cannot be edited, and analyst changes made
// before the device came into use are refused with 2011 and the stored values shown again.
TEST_F(SnmpPagesTest, WhileClientsHoldTagsTheFloorAndTheAnalystStay) {
  Change([](SnmpDeviceSettings& s) { s.networkAnalystEnabled = 1; });
  ScriptedMessageBoxes boxes;
  RunSheet([&](CPropertySheet& sheet, const Pages& pages) {
    CPropertyPage& analyst = Show(sheet, PageOf(pages, kAnalystProperty));
    // Typed while the device is still free. Once it is in use the field is disabled and the change
    // could not be made.
    ASSERT_TRUE(user::ReplaceText(analyst, kAnalystPorts, u"12"));
    // Stands for a client that takes a tag while the sheet is open.
    device_->AddRef();
    ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
    // The refused 12 is gone and the stored 1 is shown again, now in a disabled field.
    EXPECT_EQ(ControlText(analyst, kAnalystPorts), u"1");
    EXPECT_FALSE(ControlEnabled(analyst, kAnalystEnabled));
    EXPECT_FALSE(ControlEnabled(analyst, kAnalystPorts));
    CPropertyPage& communications = Show(sheet, pages[0]);
    EXPECT_FALSE(ControlEnabled(communications, kScanRateFloor));
    EXPECT_FALSE(ControlEnabled(communications, kScanRateFloorLock));
    // Being in use locks the floor and its lock, not the whole page: the port can still be
    // changed, and OK stores it.
    EXPECT_TRUE(ControlEnabled(communications, kPort));
    ASSERT_TRUE(user::ReplaceText(communications, kPort, u"1161"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    // Gives back the reference taken above, so the device goes into teardown with its count
    // balanced.
    device_->Release();
  });
  // Exactly one box, from Apply. The later OK adds none, because the analyst page went back to the
  // stored values.
  EXPECT_EQ(Texts(boxes), std::vector<std::u16string>{kInUse});
  EXPECT_EQ(Prop().Get().networkAnalystNumPorts, 1);
  EXPECT_EQ(Prop().Get().snmpPort, 1161);
  EXPECT_EQ(Prop().Get().scanRateFloor, 1000);
}

TEST_F(SnmpPagesTest, TrapCountsChangedOnTheSheetAskForNewTags) {
  struct Case {
    UINT edit;
    const char16_t* text;
    bool regenerate;
  };
  // The number of fields and of events asks for new tags, the port does not. kPort is looked up on
  // the trap page here, so it is the trap port and not the device's.
  for (const Case c : {Case{kTrapFields, u"4", true}, Case{kTrapEvents, u"20", true}, Case{kPort, u"1162", false}}) {
    Prop().SetTagsNeedRegeneration(false);
    RunSheet([&](CPropertySheet& sheet, const Pages& pages) {
      CPropertyPage& page = Show(sheet, PageOf(pages, kTrapProperty));
      ASSERT_TRUE(user::ReplaceText(page, c.edit, c.text));
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    EXPECT_EQ(Prop().TagsNeedRegeneration(), c.regenerate) << c.edit;
  }
  // Nothing resets the record between the runs, so the three changes are found together. It also
  // shows that a run keeps what the earlier ones stored.
  EXPECT_EQ(Prop().Get().trapFieldCount, 4);
  EXPECT_EQ(Prop().Get().trapEventQueueLength, 20);
  EXPECT_EQ(Prop().Get().trapPort, 1162);
  // Unchecked, the trap settings cannot be edited.
  RunSheet([&](CPropertySheet& sheet, const Pages& pages) {
    CPropertyPage& page = Show(sheet, PageOf(pages, kTrapProperty));
    // The box is checked at the start, so one click turns the trap off.
    ASSERT_TRUE(user::Click(page, kTrapEnabled));
    for (UINT id : {kPort, kProtocol, kCommunity, kTrapEvents, kTrapFields}) EXPECT_FALSE(ControlEnabled(page, id));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().Get().trapEnabled, 0);
}

// The device ID's wizard (the agent discovery) changes the record while the sheet is open: the
// sheet's pages store what the user changed on them and keep the rest as the record has it.
// The agent discovery of the server's ID page, before the driver's pages, stores the agent's
// version, port and community: the wizard's pages then show them, each time they are shown.
TEST_F(SnmpPagesTest, TheWizardsPagesShowWhatTheDiscoveryStoredBeforeThem) {
  RunWizard([&](CPropertySheet& wizard, const Pages& pages) {
    struct Found {
      int port;
      const char16_t* portText;
      const char16_t* community;
    };
    // Two rounds within one wizard run. The second finds pages that were already shown with 1161
    // and private, and so proves that they are filled again at each showing and not just the first
    // time.
    for (const Found found : {Found{1161, u"1161", u"private"}, Found{2161, u"2161", u"nx4com"}}) {
      // Done while the server's page before the driver's is active, just where the discovery would
      // store its findings.
      Change([&](SnmpDeviceSettings& s) {
        s.snmpVersion = kSnmpVersion1;
        s.snmpPort = found.port;
        s.snmpCommunity = found.community;
      });
      Press(wizard, PSBTN_NEXT);
      EXPECT_EQ(PageOf(pages, kVersionWizard)->GetDlgItem(kVersion)->SendMessage(CB_GETCURSEL), 0) << "Version 1";
      Press(wizard, PSBTN_NEXT);
      EXPECT_EQ(ControlText(*PageOf(pages, kPortWizard), kPort), found.portText);
      Press(wizard, PSBTN_NEXT);
      ASSERT_EQ(Active(wizard), kCommunityWizard);
      EXPECT_EQ(ControlText(*PageOf(pages, kCommunityWizard), kCommunity), found.community);
      // Community, port, version: three steps back lead to the server's page again, where the next
      // round starts.
      for (int back = 0; back < 3; ++back) Press(wizard, PSBTN_BACK);
    }
  });
  // Walking through the pages stored nothing older over the second round's values.
  EXPECT_EQ(Prop().Get().snmpCommunity, CString(u"nx4com"));
  EXPECT_EQ(Prop().Get().snmpPort, 2161);
}

TEST_F(SnmpPagesTest, TheSheetKeepsWhatAnotherDialogStoredMeanwhile) {
  RunSheet([&](CPropertySheet& sheet, const Pages& pages) {
    CPropertyPage& communications = Show(sheet, pages[0]);
    // An edit not yet applied when the record changes beneath it. Applying must store this 7
    // without writing back the port, protocol and version the page was filled with.
    ASSERT_TRUE(user::ReplaceText(communications, kItemsPerRequest, u"7"));
    Change([](SnmpDeviceSettings& s) {
      s.snmpPort = 5161;
      s.snmpProtocol = kProtocolTcp;
      s.snmpVersion = kSnmpVersion1;
      s.trapPort = 5162;
    });
    // The trap page is shown after the change and applied unedited, so the trap port of 5162 must
    // come through untouched.
    Show(sheet, PageOf(pages, kTrapProperty));
    ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
    // Applied, the pages show what is stored.
    EXPECT_EQ(ControlText(*PageOf(pages, kTrapProperty), kPort), u"5162");
    EXPECT_EQ(ControlText(Show(sheet, pages[0]), kPort), u"5161");
    // After Apply a second edit starts from the refreshed values: the port alone is the user's
    // now, and the rest must again stay as stored.
    ASSERT_TRUE(user::ReplaceText(communications, kPort, u"6161"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  const SnmpDeviceSettings s = Prop().Get();
  EXPECT_EQ(s.snmpPort, 6161);
  EXPECT_EQ(s.snmpProtocol, kProtocolTcp);
  EXPECT_EQ(s.snmpVersion, kSnmpVersion1);
  EXPECT_EQ(s.maxItemsPerRequest, 7);
  EXPECT_EQ(s.trapPort, 5162);
}

// The passphrase fields start empty and never show a stored passphrase: two equal fields
// replace it, two empty ones keep it, different ones are refused with the box on and emptied
// with it off.
TEST_F(SnmpPagesTest, PassphrasesAreNeverShownAndMustBeTypedTwice) {
  // One row for each security page, so both go through the same cases. The member pointer selects
  // the stored passphrase that belongs to the page, and next is where an accepted Next leads.
  struct Page {
    UINT id;
    UINT box;
    UINT first;
    UINT second;
    UINT next;
    const char16_t* mismatch;
    CString SnmpDeviceSettings::*passphrase;
  };
  const Page kPages[] = {
      {kV3AuthWizard, kAuthenticationOn, kAuthenticationPassphrase, kAuthenticationRetype, kV3PrivacyWizard,
       u"The authentication passphrase fields do not match.  Please retype the passphrase identically in both "
       u"fields.",
       &SnmpDeviceSettings::v3AuthenticationPassphrase},
      {kV3PrivacyWizard, kPrivacyOn, kPrivacyPassphrase, kPrivacyRetype, kServerPageAfter,
       u"The privacy passphrase fields do not match.  Please retype the passphrase identically in both fields.",
       &SnmpDeviceSettings::v3PrivacyPassphrase},
  };
  struct Case {
    bool on;
    const char16_t* first;
    const char16_t* second;
    bool refused;
    const char16_t* stored;
  };
  // In order: two equal entries replace the stored passphrase; two empty ones keep it; different
  // ones with the box on are refused; with the box off they are dropped and the wizard goes on.
  const Case kCases[] = {
      {true, u"new secret", u"new secret", false, u"new secret"},
      {true, u"", u"", false, u"old secret"},
      {true, u"new secret", u"other", true, u"old secret"},
      {false, u"new secret", u"other", false, u"old secret"},
  };
  for (const Page& p : kPages) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message() << p.id << (c.on ? " on " : " off ") << (c.refused ? "refused" : "taken"));
      // Each case starts with a known passphrase and both boxes off. The click below then always
      // turns the box on, and a kept passphrase can be told from a replaced one.
      Change([&](SnmpDeviceSettings& s) {
        s.snmpVersion = kSnmpVersion3;
        s.*p.passphrase = u"old secret";
        s.v3AuthenticationEnabled = 0;
        s.v3PrivacyEnabled = 0;
      });
      ScriptedMessageBoxes boxes;
      RunWizard([&](CPropertySheet& wizard, const Pages& pages) {
        CPropertyPage& page = *PageOf(pages, p.id);
        ASSERT_TRUE(wizard.SetActivePage(&page));
        EXPECT_TRUE(ControlEnabled(page, p.box));
        EXPECT_FALSE(ControlEnabled(page, p.first));
        ASSERT_TRUE(user::Click(page, p.box));
        EXPECT_TRUE(ControlEnabled(page, p.first));
        // A passphrase is stored at this point, yet even the enabled fields do not hint at it.
        EXPECT_EQ(ControlText(page, p.first), u"");
        EXPECT_EQ(ControlText(page, p.second), u"");
        ASSERT_TRUE(user::ReplaceText(page, p.first, c.first));
        ASSERT_TRUE(user::ReplaceText(page, p.second, c.second));
        // Unchecked again only after typing, since the fields take no input while the box is off.
        // The two different texts are thus still in the fields when Next is pressed.
        if (!c.on) {
          ASSERT_TRUE(user::Click(page, p.box));
        }
        Press(wizard, PSBTN_NEXT);
        EXPECT_EQ(Active(wizard), c.refused ? p.id : p.next);
        // Once accepted, the typed passphrase does not stay in the controls. After a refusal the
        // page remains active and the fields are not checked.
        if (!c.refused) {
          EXPECT_EQ(ControlText(page, p.first), u"");
          EXPECT_EQ(ControlText(page, p.second), u"");
        }
      });
      EXPECT_EQ(Texts(boxes), c.refused ? std::vector<std::u16string>{p.mismatch} : std::vector<std::u16string>{});
      EXPECT_EQ(std::u16string(Prop().Get().*p.passphrase), c.stored);
    }
  }
}

// Reads a combo box's entries from top to bottom. If the page has no such combo box the result is
// empty, so the caller's comparison fails instead of the test crashing.
std::vector<std::u16string> Entries(CWnd& page, UINT id) {
  std::vector<std::u16string> entries;
  auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(id));
  for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
    CString text;
    list->GetLBText(i, text);
    entries.emplace_back(std::u16string_view(text));
  }
  return entries;
}

// The lists keep the order in which their entries are added, which is the stored value's,
// though their templates ask for sorting.
TEST_F(SnmpPagesTest, TheSecurityPagesAreForVersion3OnlyAndTheirStylesKeepTheirOrder) {
  // Version 2c serves both halves of the test: the lists must be filled even though the security
  // pages are not in use, and their controls must be disabled.
  Change([](SnmpDeviceSettings& s) {
    s.snmpVersion = kSnmpVersion2c;
    s.v3AuthenticationStyle = kAuthenticationMd5;
    s.v3EncryptionStyle = kEncryptionDes;
  });
  RunWizard([&](CPropertySheet& wizard, const Pages& pages) {
    struct List {
      UINT page;
      UINT id;
      std::vector<std::u16string> entries;
      std::u16string chosen;
    };
    // Sorted lists would put MD5 before SHA and AES before DES, so the first two rows show that
    // the sorting is off. TCP and UDP read the same either way; that row checks the entries and
    // the choice.
    const List kLists[] = {{kV3AuthWizard, kAuthenticationStyle, {u"SHA", u"MD5"}, u"MD5"},
                           {kV3PrivacyWizard, kEncryptionStyle, {u"DES", u"AES"}, u"DES"},
                           {kPortWizard, kProtocol, {u"TCP", u"UDP"}, u"UDP"}};
    for (const List& list : kLists) {
      CPropertyPage& page = *PageOf(pages, list.page);
      // The wizard's own way leaves out the v3 pages for this version, so they are activated
      // directly.
      ASSERT_TRUE(wizard.SetActivePage(&page));
      EXPECT_EQ(Entries(page, list.id), list.entries);
      EXPECT_EQ(ControlText(page, list.id), list.chosen);
    }
    for (UINT id : {kV3AuthWizard, kV3PrivacyWizard}) {
      CPropertyPage& page = *PageOf(pages, id);
      ASSERT_TRUE(wizard.SetActivePage(&page));
      for (CWnd* control = page.GetWindow(GW_CHILD); control != nullptr; control = control->GetNextWindow()) {
        // Labels carry the ID 0xFFFF from the templates and stay enabled; the controls with an ID
        // of their own must be disabled.
        if (control->GetDlgCtrlID() != 0xFFFF) {
          EXPECT_FALSE(control->IsWindowEnabled()) << control->GetDlgCtrlID();
        }
      }
    }
  });
}

}  // namespace
}  // namespace nx::snmp::pages

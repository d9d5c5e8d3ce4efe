/*
 * Runs property sheets and wizards through scripted user input and checks what reaches the object
 * being edited. A page copies the settings when it is constructed, DoDataExchange moves those
 * copies to and from the controls, and OnOK writes them back through setters that append to a log,
 * so the log shows what was stored and in which order. DoModal does not return while the sheet is
 * open, so a test sets up its ScriptedDialogs steps before that call and checks the outcome after
 * it. Pages refer to one another by template ID, and the templates must be registered before a
 * page is made from one.
 */
#include "platform/ui/property_sheet.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/format.h"
#include "platform/ui/beep.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/tab_ctrl.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"

namespace {

using namespace nx::ui;
using nx::ui::testing::RecordingWindow;

// Control IDs of the test pages.
constexpr int kNameEdit = 1007;
constexpr int kRateEdit = 1001;
constexpr int kEnabledCheck = 1122;

constexpr ControlTemplate kNameControls[] = {
    {WC_EDIT, kNameEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {10, 10, 200, 30}},
    {WC_BUTTON, kEnabledCheck, u"&Enabled", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 40, 200, 60}},
};
constexpr ControlTemplate kRateControls[] = {
    {WC_EDIT, kRateEdit, u"", WS_TABSTOP | ES_NUMBER, {10, 10, 100, 30}},
};
// A page with nothing to edit still lists one 1 by 1 static, since a C++ array cannot have zero
// elements.
constexpr ControlTemplate kNoControls[] = {{WC_STATIC, 0xFFFF, u"", 0, {0, 0, 1, 1}}};

// Templates 125, 126, 127 of the wizard walk: name, rate, summary; 106 routes back.
constexpr DialogTemplate kTemplates[] = {
    {125, u"Name", {300, 200}, kNameControls},  {126, u"Rate", {300, 200}, kRateControls},
    {127, u"Summary", {300, 200}, kNoControls}, {106, u"", {300, 200}, kNoControls},
    {128, u"Wide", {360, 240}, kNoControls},
};
// Registration happens in the constructor of a namespace-scope object, so the templates are known
// before any test body constructs a page from its ID.
const DialogTemplateRegistrar kTemplateTable{kTemplates};

// The object the pages edit; every store goes through a setter, and the test reads the log.
class Settings {
 public:
  const std::u16string& Name() const { return m_name; }
  int Rate() const { return m_rate; }
  bool Enabled() const { return m_enabled; }
  void SetName(std::u16string name) {
    m_name = std::move(name);
    // The text is read back from m_name because the parameter has just been moved from.
    log.push_back(u"name=" + m_name);
  }
  void SetRate(int rate) {
    m_rate = rate;
    log.push_back(nx::text::Format(u"rate=%d", rate));
  }
  void SetEnabled(bool enabled) {
    m_enabled = enabled;
    log.push_back(enabled ? u"enabled" : u"disabled");
  }
  // Public so that a test can clear it between two phases and see only what the later one stored.
  std::vector<std::u16string> log;

 private:
  // The tests name these defaults in their expectations. The rate must also stay within 1 to 9, or
  // an untouched rate page would fail its own validation.
  std::u16string m_name = u"Channel1";
  int m_rate = 5;
  bool m_enabled = true;
};

// Edits a private copy of the name and the enabled flag. Typing changes only the control, a
// successful exchange changes the copy, and OnOK alone changes the settings, so a cancelled sheet
// leaves them as they were.
class NamePage : public CPropertyPage {
 public:
  explicit NamePage(Settings& settings) : CPropertyPage(125), m_settings(settings) {
    // Marks this page as having help. RatePage leaves the flag unset, and the help test depends on
    // that difference.
    m_psp.dwFlags |= PSP_HASHELP;
    m_name = settings.Name().c_str();
    m_enabled = settings.Enabled() ? 1 : 0;
    // A user's change turns Apply on. Loading the page also fills this edit, and the first test
    // expects that not to count as a change.
    HandleNotification(EN_CHANGE, kNameEdit, [this] { SetModified(TRUE); });
    HandleNotification(BN_CLICKED, kEnabledCheck, [this] { SetModified(TRUE); });
    HandleCommand(IDHELP, [this] { ++helpRequests; });
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kNameEdit, m_name);
    DDV_MaxChars(dx, m_name, 16);
    // Checked only on the way from the controls to the members. While loading, an empty name is
    // merely displayed and must not raise a message box.
    if (dx->m_bSaveAndValidate && m_name.IsEmpty()) {
      AfxMessageBox(u"A name is required.");
      // Fails before the check box is exchanged, so the name edit is still the last control
      // handled. The wizard test expects the focus to return to it.
      dx->Fail();
    }
    DDX_Check(dx, kEnabledCheck, m_enabled);
  }
  // Stores both values whether or not they changed, so one call adds two log entries: "name=..."
  // and then "enabled" or "disabled". Apply gets here as well as OK.
  void OnOK() override {
    m_settings.SetName(static_cast<const WCHAR*>(m_name));
    m_settings.SetEnabled(m_enabled != 0);
  }
  BOOL OnSetActive() override {
    // Posted rather than sent, so the sheet handles it from the queue after the page change is
    // over. Leaving out PSWIZB_BACK is what disables Back on the first page.
    GetParent()->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
  }
  // Zero means the next page in the order of adding; any other value here is the template ID to go
  // to. With skipRate set, 127 jumps over the rate page (126) to the summary.
  LRESULT OnWizardNext() override { return skipRate ? 127 : 0; }

  bool skipRate = false;
  int helpRequests = 0;

 private:
  Settings& m_settings;
  CString m_name;
  int m_enabled;
};

class RatePage : public CPropertyPage {
 public:
  explicit RatePage(Settings& settings) : CPropertyPage(126), m_settings(settings), m_rate(settings.Rate()) {
    HandleNotification(EN_CHANGE, kRateEdit, [this] { SetModified(TRUE); });
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kRateEdit, m_rate);
    // DDX_Text has already written m_rate when the range is tested, so the member may hold a
    // rejected 12 for a while. It stays out of the settings because a failed exchange does not
    // lead to OnOK.
    DDV_MinMaxInt(dx, m_rate, 1, 9);
  }
  void OnOK() override { m_settings.SetRate(m_rate); }
  BOOL OnSetActive() override {
    GetParent()->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
    // FALSE refuses activation. The buttons have been posted by then, but the page shown instead
    // posts its own set later, and the later message decides the final state.
    return refuse ? FALSE : CPropertyPage::OnSetActive();
  }
  LRESULT OnWizardBack() override { return 125; }

  bool refuse = false;

 private:
  Settings& m_settings;
  int m_rate;
};

class SummaryPage : public CPropertyPage {
 public:
  SummaryPage() : CPropertyPage(127) {}
  BOOL OnSetActive() override {
    // Finish takes the place of Next here, so the summary page can only be left backwards or by
    // ending the wizard.
    GetParent()->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH);
    return CPropertyPage::OnSetActive();
  }
  // Back goes through the routing page, which sends the wizard on at once.
  LRESULT OnWizardBack() override { return 106; }
  // FALSE keeps the wizard open after Finish is pressed.
  BOOL OnWizardFinish() override { return allowFinish; }

  bool allowFinish = true;
};

// A page nobody stays on: being activated makes it press Back, and its answer to Back names the
// real destination. From the summary the path is 127, 106, then 125, which passes over the rate
// page.
class BackRoutingPage : public CPropertyPage {
 public:
  BackRoutingPage() : CPropertyPage(106) {}
  BOOL OnSetActive() override {
    // The press is posted because the sheet is still in the middle of activating this page. Once
    // it is taken from the queue this page is the active one, so its own OnWizardBack is asked.
    GetParent()->PostMessage(PSM_PRESSBUTTON, PSBTN_BACK);
    return CPropertyPage::OnSetActive();
  }
  LRESULT OnWizardBack() override { return 125; }
};

// Reads the control itself, not the page's member, which lags behind the control until the next
// exchange.
CString TextOf(const CWnd& window, int id) {
  CString text;
  window.GetDlgItemText(id, text);
  return text;
}

// Gives false for a button that is missing, disabled or hidden alike. A test that needs to know
// the button was never created checks GetDlgItem for null instead.
bool ButtonEnabled(const CPropertySheet& sheet, int id) {
  CWnd* button = sheet.GetDlgItem(id);
  return button && button->IsWindowEnabled() && button->IsWindowVisible();
}

// Members are constructed in the order they are declared, and the order matters: the pages read
// the settings in their constructors and keep a reference to them, so settings comes first.
// Destruction runs in reverse, so the sheet goes before the pages it was given.
class PropertySheetTest : public ::testing::Test {
 protected:
  Settings settings;
  NamePage namePage{settings};
  RatePage ratePage{settings};
  CPropertySheet sheet{u"Channel Properties"};

  void SetUp() override {
    // The order of adding sets the indexes used by ChooseTab and SetActivePage: 0 is the name
    // page, 1 the rate page.
    sheet.AddPage(&namePage);
    sheet.AddPage(&ratePage);
  }
};

TEST_F(PropertySheetTest, ApplyAndOkStoreThroughTheSetters) {
  ScriptedDialogs script{[&](CWnd&) {
    EXPECT_EQ(TextOf(namePage, kNameEdit), u"Channel1");  // loaded by the page's initialisation
    EXPECT_FALSE(ButtonEnabled(sheet, ID_APPLY_NOW));     // loading changed nothing

    ASSERT_TRUE(user::ReplaceText(namePage, kNameEdit, u"Line 2"));
    EXPECT_TRUE(ButtonEnabled(sheet, ID_APPLY_NOW));
    ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
    // Apply stores the name page only, because the rate page has not been shown and so has not
    // been made.
    EXPECT_EQ(settings.log, (std::vector<std::u16string>{u"name=Line 2", u"enabled"}));
    EXPECT_FALSE(ButtonEnabled(sheet, ID_APPLY_NOW));

    ASSERT_TRUE(user::ChooseTab(sheet, 1));
    ASSERT_TRUE(user::ReplaceText(ratePage, kRateEdit, u"7"));
    // Emptied so that the check after DoModal sees what OK stores by itself. The name is stored a
    // second time although it has not changed since Apply.
    settings.log.clear();
    ASSERT_TRUE(user::Click(sheet, IDOK));
  }};
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // Both pages were made, so both store, in page order.
  EXPECT_EQ(settings.log, (std::vector<std::u16string>{u"name=Line 2", u"enabled", u"rate=7"}));
  EXPECT_EQ(settings.Rate(), 7);
  EXPECT_EQ(namePage.m_hWnd, nullptr);  // the sheet's pages go with its window
}

TEST_F(PropertySheetTest, AFailedExchangeKeepsThePage) {
  ScriptedMessageBoxes boxes;
  ScriptedDialogs script{[&](CWnd&) {
    ASSERT_TRUE(user::ChooseTab(sheet, 1));
    ASSERT_TRUE(user::ReplaceText(ratePage, kRateEdit, u"12"));

    EXPECT_FALSE(user::ChooseTab(sheet, 0));  // the rate page refuses to be left
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(user::Click(sheet, IDOK));  // the click happens; the sheet stays
    EXPECT_FALSE(sheet.EndResult());
    EXPECT_EQ(CWnd::GetFocus(), ratePage.GetDlgItem(kRateEdit));

    ASSERT_TRUE(user::ReplaceText(ratePage, kRateEdit, u"3"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  }};
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // One box comes from the refused tab change and one from the refused OK, both over the value 12.
  // The correction to 3 raises none.
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Please enter an integer between 1 and 9.");
  EXPECT_EQ(settings.Rate(), 3);
}

// The two scripts serve the two DoModal calls in order, both on the same sheet object.
TEST_F(PropertySheetTest, CancelStoresNothingAndCancelToCloseDisablesIt) {
  ScriptedDialogs script{[&](CWnd&) {
                           ASSERT_TRUE(user::ReplaceText(namePage, kNameEdit, u"Other"));
                           ASSERT_TRUE(user::Click(sheet, IDCANCEL));
                         },
                         [&](CWnd&) {
                           // Stands for a change that can no longer be undone: Cancel is disabled
                           // and OK is renamed to Close.
                           namePage.CancelToClose();
                           EXPECT_FALSE(ButtonEnabled(sheet, IDCANCEL));
                           EXPECT_EQ(TextOf(sheet, IDOK), u"Close");
                           EXPECT_FALSE(user::Click(sheet, IDCANCEL));
                           BeepRecorder beeps;
                           sheet.SendMessage(WM_SYSCOMMAND, SC_CLOSE);  // the close box
                           // Handles whatever the close request left in the queue, so that the two
                           // checks below see its final effect.
                           PumpMessages();
                           EXPECT_FALSE(sheet.EndResult());
                           EXPECT_EQ(beeps.Count(), 1u);
                           ASSERT_TRUE(user::Click(sheet, IDOK));
                         }};
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_TRUE(settings.log.empty());
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // The "Other" typed in the first run was never exchanged into the page's member, so the second
  // run loads and stores "Channel1" again.
  EXPECT_EQ(settings.Name(), u"Channel1");
}

TEST_F(PropertySheetTest, HelpGoesToTheActivePageAndFollowsItsFlag) {
  // Two flags work together: this one gives the sheet its Help button, and each page's PSP_HASHELP
  // decides whether the button is enabled while that page is active.
  sheet.m_psh.dwFlags |= PSH_HASHELP;
  ScriptedDialogs script{[&](CWnd&) {
    ASSERT_TRUE(user::Click(sheet, IDHELP));
    EXPECT_EQ(namePage.helpRequests, 1);
    ASSERT_TRUE(user::ChooseTab(sheet, 1));
    EXPECT_FALSE(ButtonEnabled(sheet, IDHELP));  // the rate page has no help
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  }};
  sheet.DoModal();
}

TEST_F(PropertySheetTest, NoApplyButtonWithItsFlagAndHandlersReplaceTheDefault) {
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  int okPresses = 0;
  // A handler for IDOK runs in place of the sheet's own handling, so no exchange and no OnOK takes
  // place. Closing the sheet is then up to the handler.
  sheet.HandleCommand(IDOK, [&] {
    if (++okPresses == 2) sheet.EndDialog(IDOK);  // the first press does nothing
  });
  ScriptedDialogs script{[&](CWnd&) {
    EXPECT_EQ(sheet.GetDlgItem(ID_APPLY_NOW), nullptr);
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult());
    ASSERT_TRUE(user::Click(sheet, IDOK));
  }};
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_TRUE(settings.log.empty());  // the handler stored nothing
}

TEST_F(PropertySheetTest, AModelessSheetOpensOnItsStartPage) {
  sheet.SetActivePage(1);
  ASSERT_TRUE(sheet.Create());
  EXPECT_EQ(sheet.GetActivePage(), &ratePage);
  EXPECT_EQ(namePage.m_hWnd, nullptr);  // pages are made when first shown
  EXPECT_TRUE(ratePage.IsWindowVisible());
  // Ends the modeless sheet without a user. The result can be read while the window still exists,
  // and the test destroys it itself.
  sheet.PressButton(PSBTN_OK);
  EXPECT_EQ(sheet.EndResult(), IDOK);
  // The rate is the untouched default of 5; OK stores a page that was made even when nothing in it
  // changed.
  EXPECT_EQ(settings.log, (std::vector<std::u16string>{u"rate=5"}));  // only the made page applied
  sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, AChildSheetShowsItsTabsAndPagesInItsParentWithoutButtons) {
  RecordingWindow parent;
  ASSERT_TRUE(sheet.Create(&parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT));
  EXPECT_EQ(sheet.GetParent(), &parent);
  EXPECT_NE(sheet.GetDlgItem(AFX_IDC_TAB_CONTROL), nullptr);
  for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW}) EXPECT_EQ(sheet.GetDlgItem(id), nullptr) << id;
  CRect place;
  sheet.GetWindowRect(&place);
  // The parent stands at (100, 50) on the screen, so the sheet's screen rectangle must be
  // converted before its corner can be compared with (0, 0).
  parent.ScreenToClient(&place);
  EXPECT_EQ(place.TopLeft(), CPoint(0, 0));
  ASSERT_TRUE(user::ChooseTab(sheet, 1));
  EXPECT_TRUE(ratePage.IsWindowVisible());
  EXPECT_TRUE(parent.IsChild(&ratePage));
  // The parent is a local and is destroyed before the fixture's sheet, so the child window is
  // taken down first.
  sheet.DestroyWindow();
}

// Records the notices it receives and whether it was visible when asked to activate.
class ObservedPage : public CPropertyPage {
 public:
  ObservedPage() : CPropertyPage(127) {}
  BOOL OnSetActive() override {
    visibleWhenAsked.push_back(IsWindowVisible() != FALSE);
    return CPropertyPage::OnSetActive();
  }
  std::vector<UINT> notices;
  std::vector<bool> visibleWhenAsked;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Recorded before the base class handles the message, so the list shows the order of arrival
    // even if the handling causes further notices.
    if (message == WM_NOTIFY) notices.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
    return CPropertyPage::WindowProc(message, wParam, lParam);
  }
};

TEST(PropertyPageTest, APageIsAskedBeforeItIsShownAndHearsTheSheetAsNotices) {
  Settings settings;
  NamePage first{settings};
  ObservedPage second;
  CPropertySheet sheet(u"Observed");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  ScriptedDialogs script{[&](CWnd&) {
    ASSERT_TRUE(user::ChooseTab(sheet, 1));
    ASSERT_TRUE(user::ChooseTab(sheet, 0));
    ASSERT_TRUE(user::ChooseTab(sheet, 1));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  }};
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // Two entries for the two changes to tab 1. The page is hidden both times, the second time
  // because the change back to tab 0 had hidden it again.
  EXPECT_EQ(second.visibleWhenAsked, (std::vector<bool>{false, false}));
  // The changes to tab 1, 0 and 1 give set, kill, set. OK then asks the active page whether it may
  // be left (kill) before telling it to apply.
  EXPECT_EQ(second.notices,
            (std::vector<UINT>{PSN_SETACTIVE, PSN_KILLACTIVE, PSN_SETACTIVE, PSN_KILLACTIVE, PSN_APPLY}));
}

TEST_F(PropertySheetTest, TabsShowThePagesAndTheSheetFitsTheLargestPage) {
  CPropertyPage wide(128);
  sheet.AddPage(&wide);
  ScriptedDialogs script{[&](CWnd&) {
    auto* tabs = sheet.GetDlgItemAs<CTabCtrl>(AFX_IDC_TAB_CONTROL);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetItemCount(), 3);
    WCHAR title[16];
    TCITEMW item{TCIF_TEXT, 0, 0, title, 16, 0, 0};
    tabs->GetItem(1, &item);
    EXPECT_EQ(std::u16string(title), u"Rate");
    EXPECT_EQ(tabs->GetCurSel(), 0);

    // The wide page must be shown before it is measured, as its window does not exist until then.
    ASSERT_TRUE(user::ChooseTab(sheet, 2));
    EXPECT_EQ(tabs->GetCurSel(), 2);
    CRect page;
    wide.GetWindowRect(&page);
    sheet.ScreenToClient(&page);
    CRect strip;
    tabs->GetWindowRect(&strip);
    sheet.ScreenToClient(&strip);
    CRect area = strip;
    // FALSE turns the tab control's outer rectangle into the area left for pages, still in the
    // sheet's coordinates.
    tabs->AdjustRect(FALSE, &area);
    EXPECT_EQ(page, CRect(area.TopLeft(), CSize(360, 240)));  // the largest page fills the area
    CRect client;
    sheet.GetClientRect(&client);
    CRect ok;
    sheet.GetDlgItem(IDOK)->GetWindowRect(&ok);
    sheet.ScreenToClient(&ok);
    EXPECT_GT(ok.top, strip.bottom);  // the buttons sit below the tabs
    EXPECT_LE(ok.bottom, client.bottom);
    EXPECT_GT(client.right, strip.right);

    sheet.SetActivePage(1);  // the program's change moves the tab too
    EXPECT_EQ(tabs->GetCurSel(), 1);
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  }};
  sheet.DoModal();
}

class FailingPage : public CPropertyPage {
 public:
  FailingPage() : CPropertyPage(127) {}
  void OnOK() override { throw std::runtime_error("the device refused the setting"); }
};

TEST(PropertySheetFailureTest, AnExceptionFromAPageReachesTheCallerAndFreesTheOwner) {
  RecordingWindow owner;
  FailingPage page;
  CPropertySheet sheet(u"Failing", &owner);
  sheet.AddPage(&page);
  ScriptedDialogs script{[&](CWnd&) { user::Click(sheet, IDOK); }};
  // The exception starts in a page's OnOK, inside the modal loop, and must come out of DoModal
  // unchanged. On the way the owner is enabled again and the windows are destroyed, or the program
  // would be left with a main window that takes no input.
  EXPECT_THROW(sheet.DoModal(), std::runtime_error);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(sheet.m_hWnd, nullptr);
  EXPECT_EQ(page.m_hWnd, nullptr);
}

TEST(PropertySheetWithoutPages, CannotBeShown) {
  CPropertySheet empty(u"Empty");
  // -1 reports that the sheet could not be opened, apart from the command IDs a closed sheet
  // returns.
  EXPECT_EQ(empty.DoModal(), -1);
}

std::u16string WindowText(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return std::u16string(static_cast<const WCHAR*>(text));
}

class WizardTest : public ::testing::Test {
 protected:
  Settings settings;
  NamePage namePage{settings};
  RatePage ratePage{settings};
  SummaryPage summaryPage;
  BackRoutingPage routingPage;
  // Constructed without a caption: in wizard mode the title comes from the active page's template.
  CPropertySheet wizard;

  void SetUp() override {
    wizard.AddPage(&namePage);
    wizard.AddPage(&ratePage);
    wizard.AddPage(&summaryPage);
    // Added last, behind the summary, which offers no Next. The routing page is therefore reached
    // only through its ID.
    wizard.AddPage(&routingPage);
    wizard.SetWizardMode();
  }
};

TEST_F(WizardTest, WalksPagesByTemplateId) {
  ScriptedDialogs script{[&](CWnd&) {
    EXPECT_EQ(wizard.GetActivePage(), &namePage);
    EXPECT_EQ(WindowText(wizard), u"Name");           // the title bar names the page
    EXPECT_FALSE(ButtonEnabled(wizard, ID_WIZBACK));  // the page's posted buttons arrived
    EXPECT_TRUE(ButtonEnabled(wizard, ID_WIZNEXT));

    ASSERT_TRUE(user::Click(wizard, ID_WIZNEXT));
    EXPECT_EQ(wizard.GetActivePage(), &ratePage);
    EXPECT_EQ(WindowText(wizard), u"Rate");
    ASSERT_TRUE(user::Click(wizard, ID_WIZNEXT));
    EXPECT_EQ(wizard.GetActivePage(), &summaryPage);
    EXPECT_EQ(WindowText(wizard), u"Summary");
    EXPECT_FALSE(ButtonEnabled(wizard, ID_WIZNEXT));
    EXPECT_TRUE(ButtonEnabled(wizard, ID_WIZFINISH));

    // Back from the summary goes to the routing page (106), which presses Back at once and
    // lands on the name page (125).
    ASSERT_TRUE(user::Click(wizard, ID_WIZBACK));
    EXPECT_EQ(wizard.GetActivePage(), &namePage);

    namePage.skipRate = true;
    ASSERT_TRUE(user::Click(wizard, ID_WIZNEXT));
    EXPECT_EQ(wizard.GetActivePage(), &summaryPage);
    ASSERT_TRUE(user::Click(wizard, ID_WIZFINISH));
  }};
  // A finished wizard returns the ID of its Finish button, not IDOK.
  EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
}

TEST_F(WizardTest, AFailedExchangeKeepsThePage) {
  ScriptedMessageBoxes boxes;
  ScriptedDialogs script{[&](CWnd&) {
    ASSERT_TRUE(user::ReplaceText(namePage, kNameEdit, u""));
    ASSERT_TRUE(user::Click(wizard, ID_WIZNEXT));
    EXPECT_EQ(wizard.GetActivePage(), &namePage);
    EXPECT_EQ(CWnd::GetFocus(), namePage.GetDlgItem(kNameEdit));

    ASSERT_TRUE(user::ReplaceText(namePage, kNameEdit, u"Line 9"));
    ASSERT_TRUE(user::Click(wizard, ID_WIZNEXT));
    EXPECT_EQ(wizard.GetActivePage(), &ratePage);
    ASSERT_TRUE(user::ReplaceText(ratePage, kRateEdit, u"0"));
    ASSERT_TRUE(user::Click(wizard, ID_WIZNEXT));
    EXPECT_EQ(wizard.GetActivePage(), &ratePage);
    ASSERT_TRUE(user::Click(wizard, IDCANCEL));
  }};
  EXPECT_EQ(wizard.DoModal(), IDCANCEL);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"A name is required.");
  EXPECT_EQ(boxes.Boxes()[1].text, u"Please enter an integer between 1 and 9.");
  EXPECT_TRUE(settings.log.empty());  // a wizard stores nothing on Cancel
}

TEST_F(WizardTest, APageThatRefusesActivationIsSkippedInTheDirectionOfTravel) {
  // Next from the first page tries the rate page, gets FALSE and carries on forward to the summary
  // instead of staying or turning back.
  ratePage.refuse = true;
  summaryPage.allowFinish = false;
  ScriptedDialogs script{[&](CWnd&) {
    ASSERT_TRUE(user::Click(wizard, ID_WIZNEXT));
    EXPECT_EQ(wizard.GetActivePage(), &summaryPage);
    ASSERT_TRUE(user::Click(wizard, ID_WIZFINISH));  // the page refuses to finish
    EXPECT_FALSE(wizard.EndResult());
  }};
  EXPECT_EQ(wizard.DoModal(), IDCANCEL);  // the script left it open: cancelled
}

}  // namespace

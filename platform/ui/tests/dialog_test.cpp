/*
 * Runs dialogs and their data exchange without a person at the screen: scripted answers stand in
 * for the user, and scripted message boxes record what would have been shown. Templates and
 * strings are registered in tables at start-up and looked up by id when a dialog or message opens.
 * The modal tests follow DoModal from loading through refused and accepted input to the result.
 * The exchange tests use a modeless dialog with a replaceable exchange function, and call
 * UpdateData with FALSE to load the controls and TRUE to save and check them. A scripted object
 * answers only while it is alive, so each test creates it before the action it should catch.
 */
#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"

namespace {

using namespace nx::ui;
using nx::ui::testing::RecordingWindow;

constexpr UINT kGroupDialog = 415;
constexpr UINT kExchangeDialog = 900;

// The true at the end of the third entry makes that label start hidden.
constexpr ControlTemplate kGroupControls[] = {
    {WC_STATIC, 0xFFFF, u"&Name:", 0, {10, 10, 60, 24}},
    {WC_EDIT, 1007, u"", WS_TABSTOP | ES_AUTOHSCROLL, {70, 10, 250, 30}},
    {WC_STATIC, 1013, u"", 0, {10, 40, 250, 54}, true},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {100, 70, 170, 92}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {180, 70, 250, 92}},
};

// WS_GROUP on 12 opens the radio group and WS_GROUP on 14 closes it, so 12 and 13 exclude each
// other and are exchanged as one index, 0 or 1.
constexpr ControlTemplate kExchangeControls[] = {
    {WC_EDIT, 11, u"", WS_TABSTOP, {0, 0, 50, 20}},
    {WC_BUTTON, 12, u"", BS_AUTORADIOBUTTON | WS_GROUP, {0, 30, 50, 50}},
    {WC_BUTTON, 13, u"", BS_AUTORADIOBUTTON, {0, 60, 50, 80}},
    {WC_BUTTON, 14, u"", BS_AUTOCHECKBOX | WS_GROUP, {0, 90, 50, 110}},
    {WC_COMBOBOX, 15, u"", CBS_DROPDOWN, {0, 120, 50, 140}},
};

constexpr DialogTemplate kTemplates[] = {
    {kGroupDialog, u"Tag Group", {260, 100}, kGroupControls},
    {kExchangeDialog, u"Exchange", {100, 150}, kExchangeControls},
};
// Built before any test runs, so CDialog can find both templates by their ids; the arrays are
// static and outlast every dialog.
const DialogTemplateRegistrar kTemplateTable{kTemplates};

constexpr nx::resources::StringEntry kStrings[] = {{2822, u"Names may not begin with an underscore."}};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

class GroupNameDialog : public CDialog {
 public:
  GroupNameDialog(CString name, CWnd* parent = nullptr) : CDialog(kGroupDialog, parent), m_name(name) {
    // Registered before the window exists, so even a change notice sent during loading would be
    // counted; the modal test relies on this when it expects 0.
    HandleNotification(EN_CHANGE, 1007, [this] { ++changes; });
  }
  BOOL OnInitDialog() override {
    // Typing is limited before the base call, which loads the name into the edit through
    // DoDataExchange.
    GetDlgItemAs<CEdit>(1007)->LimitText(256);
    return CDialog::OnInitDialog();
  }
  // Runs for both directions. The check has to follow DDX_Text, which on saving fills m_name and
  // marks the edit as the control that Fail returns the user to. It is skipped on loading, so a
  // name with an underscore can still be shown. By the time of a refusal m_name already holds the
  // refused text.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 1007, m_name);
    if (dx->m_bSaveAndValidate && m_name.Left(1) == u"_") {
      AfxMessageBox(2822);
      dx->Fail();
    }
  }
  const CString& Name() const { return m_name; }

  int changes = 0;

 private:
  CString m_name;
};

TEST(DialogTest, AModalDialogIsAnsweredByItsScript) {
  RecordingWindow owner;
  ScriptedMessageBoxes boxes;
  GroupNameDialog dialog(u"Group1", &owner);
  // Called from inside DoModal, once the dialog is open, with the locals captured by reference;
  // after it returns, DoModal ends with the result that the last click set.
  ScriptedDialogs script{[&](CWnd& shown) {
    EXPECT_EQ(&shown, &dialog);
    EXPECT_FALSE(owner.IsWindowEnabled());  // modal to its owner
    EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(1007));
    CString text;
    dialog.GetDlgItemText(1007, text);
    EXPECT_EQ(text, u"Group1");
    EXPECT_FALSE(dialog.GetDlgItem(1013)->IsWindowVisible());  // hidden in the template
    EXPECT_EQ(dialog.changes, 0);                              // loading is not a change

    ASSERT_TRUE(user::ReplaceText(dialog, 1007, u"_Hidden"));
    ASSERT_TRUE(user::Click(dialog, IDOK));
    // An empty result means that EndDialog has not been called: the failed exchange stopped OK
    // from closing the dialog.
    EXPECT_FALSE(dialog.EndResult());  // refused, still open
    int start = 0;
    int end = 0;
    dialog.GetDlgItemAs<CEdit>(1007)->GetSel(start, end);
    EXPECT_EQ(end - start, 7);  // the refused text is selected for retyping

    ASSERT_TRUE(user::ReplaceText(dialog, 1007, u"Pumps"));
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.Name(), u"Pumps");
  // Seven for "_Hidden" and five for "Pumps"; removing the replaced text adds no notice of its
  // own.
  EXPECT_EQ(dialog.changes, 12);  // one per typed character
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_TRUE(owner.IsWindowEnabled());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Names may not begin with an underscore.");
  // No help context was passed, so the message's own id stands in for it.
  EXPECT_EQ(boxes.Boxes()[0].helpContext, 2822u);
  EXPECT_EQ(script.Shown(), std::vector<std::u16string>{u"Tag Group"});
}

// With no ScriptedDialogs alive, DoModal returns at once as if Cancel had been pressed, so a test
// cannot hang, and the name stays as it was given.
TEST(DialogTest, WithNoOneToAnswerItADialogIsCancelled) {
  GroupNameDialog dialog(u"Group1");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.Name(), u"Group1");
}

TEST(DialogTest, AMissingTemplateGivesNoDialog) {
  CDialog dialog(4242);
  // -1 is no button id, so a caller can tell a dialog that never opened from one that was
  // cancelled.
  EXPECT_EQ(dialog.DoModal(), -1);
}

// Ends itself while it opens.
class ShortDialog : public CDialog {
 public:
  ShortDialog() : CDialog(kGroupDialog) {}
  BOOL OnInitDialog() override {
    // Ends the dialog before its modal loop begins, and without the base call that would load the
    // fields.
    EndDialog(IDABORT);
    return TRUE;
  }
};

TEST(DialogTest, ADialogEndedWhileOpeningTakesNoScriptStep) {
  // Holds a single step. Had the first dialog used it up, the second would find no answer and
  // return IDCANCEL instead of IDRETRY.
  ScriptedDialogs script{[](CWnd& shown) { static_cast<CDialog&>(shown).EndDialog(IDRETRY); }};
  ShortDialog opened;
  EXPECT_EQ(opened.DoModal(), IDABORT);
  GroupNameDialog next(u"x");
  EXPECT_EQ(next.DoModal(), IDRETRY);
}

TEST(DialogTest, AfxMessageBoxByIdFallsBackToThePlaceholder) {
  ScriptedMessageBoxes boxes;
  AfxMessageBox(2822, MB_YESNO, 7);
  AfxMessageBox(4711);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].helpContext, 7u);
  // 4711 is not in kStrings; the id is put into the placeholder so that the missing text can be
  // traced.
  EXPECT_EQ(boxes.Boxes()[1].text, u"<<Message text unavailable for ID '4711'>>");
}

// A modeless dialog whose exchange is set by each test.
class ExchangeDialog : public CDialog {
 public:
  // The member initializer of exchange runs before this body, so an exchange during Create finds a
  // function that does nothing; calling an empty std::function would throw.
  ExchangeDialog() { EXPECT_TRUE(Create(kExchangeDialog)); }
  std::function<void(CDataExchange*)> exchange = [](CDataExchange*) {};

 protected:
  void DoDataExchange(CDataExchange* dx) override { exchange(dx); }
};

struct ParseCase {
  const char16_t* text;
  bool accepted;
  const char16_t* message;  // when refused
};

TEST(DataExchangeTest, IntegersAreReadWholeOrRefusedWithAMessage) {
  // Spaces around a number are accepted, but trailing letters, an empty text and a value beyond
  // 2147483647 are all refused with the same message.
  const ParseCase intCases[] = {
      {u" 12 ", true, nullptr},
      {u"-5", true, nullptr},
      {u"1x", false, u"Please enter an integer."},
      {u"", false, u"Please enter an integer."},
      {u"99999999999", false, u"Please enter an integer."},
  };
  ExchangeDialog dialog;
  int value = 0;
  dialog.exchange = [&](CDataExchange* dx) { DDX_Text(dx, 11, value); };
  for (const ParseCase& c : intCases) {
    // The pointer difference is the index of the case, which a failure then prints.
    SCOPED_TRACE(&c - intCases);
    // New for each case, so a box left from an earlier one cannot satisfy the count of 1.
    ScriptedMessageBoxes boxes;
    dialog.SetDlgItemText(11, c.text);
    EXPECT_EQ(dialog.UpdateData(TRUE), c.accepted ? TRUE : FALSE);
    if (!c.accepted) {
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_EQ(boxes.Boxes()[0].text, c.message);
      EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(11));
    }
  }
  // An unsigned target refuses "-5", which the int target above accepted, and has a message of its
  // own.
  UINT positive = 0;
  dialog.exchange = [&](CDataExchange* dx) { DDX_Text(dx, 11, positive); };
  ScriptedMessageBoxes boxes;
  dialog.SetDlgItemText(11, u"-5");
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  EXPECT_EQ(boxes.Boxes().at(0).text, u"Please enter a positive integer.");
  // Above the largest int, 2147483647, so it would show as negative if it were formatted as
  // signed.
  positive = 4000000000u;
  dialog.UpdateData(FALSE);
  CString text;
  dialog.GetDlgItemText(11, text);
  EXPECT_EQ(text, u"4000000000");
}

TEST(DataExchangeTest, RangeChecksNameTheirBounds) {
  ExchangeDialog dialog;
  // One above the upper bound of 30: loading lets it through, and saving the same text back is
  // what fails.
  int count = 31;
  double ratio = 2.5;
  dialog.exchange = [&](CDataExchange* dx) {
    DDX_Text(dx, 11, count);
    DDV_MinMaxInt(dx, count, 1, 30);
  };
  ScriptedMessageBoxes boxes;
  ASSERT_TRUE(dialog.UpdateData(FALSE));  // loading checks nothing
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  dialog.exchange = [&](CDataExchange* dx) {
    DDX_Text(dx, 11, ratio);
    DDV_MinMaxDouble(dx, ratio, 0.5, 1.25);
  };
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  CString text;
  dialog.GetDlgItemText(11, text);
  EXPECT_EQ(text, u"2.5");
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  // The number breaks off inside its exponent. Only one box follows, so the failed reading ends
  // the exchange before the range check can add a second message.
  dialog.SetDlgItemText(11, u"1.5e");
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  const auto shown = boxes.Boxes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, u"Please enter an integer between 1 and 30.");
  EXPECT_EQ(shown[1].text, u"Please enter a number between 0.5 and 1.25.");
  EXPECT_EQ(shown[2].text, u"Please enter a number.");
}

TEST(DataExchangeTest, TextLengthIsLimitedWhenLoadedAndCheckedWhenSaved) {
  ExchangeDialog dialog;
  CString name = u"abc";
  dialog.exchange = [&](CDataExchange* dx) {
    DDX_Text(dx, 11, name);
    // Names no control: it acts on the one exchanged just before it, so it must come straight
    // after its DDX_Text. On loading it sets the edit's limit to 4, on saving it counts the
    // characters.
    DDV_MaxChars(dx, name, 4);
  };
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(dialog.GetDlgItemAs<CEdit>(11)->GetLimitText(), 4u);
  dialog.SetDlgItemText(11, u"abcdef");  // the program may set more than a user may type
  ScriptedMessageBoxes boxes;
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  EXPECT_EQ(boxes.Boxes().at(0).text, u"Please enter no more than 4 characters.");
}

TEST(DataExchangeTest, ChoicesAreExchangedByIndexOrText) {
  ExchangeDialog dialog;
  auto* combo = dialog.GetDlgItemAs<CComboBox>(15);
  combo->AddString(u"502");
  combo->AddString(u"44818");
  // An index within the group: 1 stands for the second button, control 13, and after the click on
  // 12 it reads back as 0.
  int radio = 1;
  int check = BST_CHECKED;
  CString port = u"448";
  dialog.exchange = [&](CDataExchange* dx) {
    DDX_Radio(dx, 12, radio);
    DDX_Check(dx, 14, check);
    DDX_CBString(dx, 15, port);
  };
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(dialog.GetCheckedRadioButton(12, 13), 13);
  EXPECT_EQ(dialog.IsDlgButtonChecked(14), BST_CHECKED);
  EXPECT_EQ(combo->GetCurSel(), 1);  // "448" begins "44818"

  ASSERT_TRUE(user::Click(dialog, 12));
  ASSERT_TRUE(user::Click(dialog, 14));
  // Typed into the combo box's inner edit. 2404 is not in the list, so the saved string comes from
  // the text and not from the selection.
  ASSERT_TRUE(user::ReplaceText(combo->GetDlgItem(kComboEditId)->m_hWnd, u"2404"));
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(radio, 0);
  EXPECT_EQ(check, BST_UNCHECKED);
  EXPECT_EQ(port, u"2404");

  int index = 0;
  dialog.exchange = [&](CDataExchange* dx) { DDX_CBIndex(dx, 15, index); };
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  CString shown;
  combo->GetWindowText(shown);
  EXPECT_EQ(shown, u"502");
}

TEST(DataExchangeTest, ControlsAreTakenOverOnceAndNotificationsWaitForTheExchange) {
  ExchangeDialog dialog;
  CEdit edit;
  int changes = 0;
  dialog.HandleNotification(EN_CHANGE, 11, [&] { ++changes; });
  CString text = u"loaded";
  dialog.exchange = [&](CDataExchange* dx) {
    // Runs on every exchange, so it has to accept a control that is already attached; the second
    // UpdateData below proves that.
    DDX_Control(dx, 11, edit);
    DDX_Text(dx, 11, text);
  };
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(dialog.GetDlgItem(11), &edit);
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(changes, 0);
  // Outside an exchange the same kind of change does reach the handler, so the 0 above comes from
  // the exchange holding notices back and not from a missing handler.
  edit.SetWindowText(u"typed");
  EXPECT_EQ(changes, 1);
}

}  // namespace

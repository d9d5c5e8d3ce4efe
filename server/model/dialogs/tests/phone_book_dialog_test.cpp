// The phone book dialog and its entry dialog, driven by control ID through CPhoneBook::Edit:
// what the list shows, New, Properties (also by double click) and Delete with and without
// the question, sorting by column, the entry dialog's checks in their order, and what OK and
// Cancel leave in the book.
#include "server/model/dialogs/phone_book_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/help.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/model/dialogs/dialog_texts.h"
#include "server/model/dialogs/phone_book_dialog_ids.h"
#include "server/model/modem/phone_book.h"
#include "server/model/modem/phone_book_texts.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/model/records/user_record_name.h"
#include "server/widgets/confirm_deletions.h"

namespace nx::model {
namespace {

namespace user = nx::ui::user;
using Names = std::vector<std::u16string>;

std::u16string Text(const CString& text) { return std::u16string(static_cast<const WCHAR*>(text)); }

CListCtrl& ListOf(CWnd& dialog) { return *dialog.GetDlgItemAs<CListCtrl>(kPhoneBookList); }

// The list's texts of one column, top to bottom.
Names Column(CWnd& dialog, int column) {
  CListCtrl& list = ListOf(dialog);
  Names texts;
  for (int item = 0; item < list.GetItemCount(); ++item) texts.push_back(Text(list.GetItemText(item, column)));
  return texts;
}

std::u16string SelectedName(CWnd& dialog) {
  CListCtrl& list = ListOf(dialog);
  const int item = list.GetNextItem(-1, LVNI_SELECTED);
  return item == -1 ? u"(none)" : Text(list.GetItemText(item, 0));
}

bool Enabled(CWnd& dialog, UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }

// Types the entry's texts into the entry dialog.
void TypeEntry(CWnd& dialog, std::u16string_view name, std::u16string_view number, std::u16string_view description) {
  ASSERT_TRUE(user::ReplaceText(dialog, kEntryNameEdit, name));
  ASSERT_TRUE(user::ReplaceText(dialog, kEntryNumberEdit, number));
  ASSERT_TRUE(user::ReplaceText(dialog, kEntryDescriptionEdit, description));
}

class RecordingHelp final : public DialogServices {
 public:
  void BeginUndoEdit() override {}
  void RecordUndoObject(CTableObj*) override {}
  void CommitUndo() override {}
  void WinHelp(DWORD data, UINT command) override { topics.push_back({data, command}); }

  std::vector<std::pair<DWORD, UINT>> topics;
};

class ScopedConfirmDeletions final : public widgets::ConfirmDeletionsSource {
 public:
  explicit ScopedConfirmDeletions(bool on) : m_on(on), m_previous(widgets::InstallConfirmDeletionsSource(this)) {}
  ~ScopedConfirmDeletions() override { widgets::InstallConfirmDeletionsSource(m_previous); }
  bool ConfirmDeletions() override { return m_on; }

 private:
  bool m_on;
  widgets::ConfirmDeletionsSource* m_previous;
};

class PhoneBookDialogTest : public ::testing::Test {
 protected:
  PhoneBookDialogTest() {
    AddEntry(u"Office", u"555-1000", u"Main line");
    AddEntry(u"home", u"555-2000", u"");
    AddEntry(u"Plant", u"555-3000", u"North gate");
    book.SetModified(false);
    before = book;
  }

  void AddEntry(const WCHAR* name, const WCHAR* number, const WCHAR* description) {
    auto* entry = new CPhoneBookEntry;
    entry->SetName(name);
    entry->SetText(number);
    entry->SetDescription(description);
    book.Add(entry);
  }

  CPhoneBookEntry* Entry(const WCHAR* name) const { return static_cast<CPhoneBookEntry*>(book.Find(name)); }

  std::vector<std::u16string> BoxTexts() const {
    std::vector<std::u16string> texts;
    for (const nx::ui::MessageBoxRequest& box : boxes.Boxes()) texts.push_back(box.text);
    return texts;
  }

  records_test::TestServer server;
  records_test::RegistrySandbox registry;
  RecordingHelp help;
  composition::ScopedServerHooks installed{WithDialogs(server.Hooks())};
  nx::ui::ScriptedMessageBoxes boxes;
  CPhoneBook book;
  CPhoneBook before;

 private:
  composition::ServerHooks WithDialogs(composition::ServerHooks hooks) {
    hooks.dialogs = &help;
    hooks.phoneBookEditor = RunPhoneBookDialog;
    return hooks;
  }
};

TEST_F(PhoneBookDialogTest, ListsTheEntriesInColumnsAndEnablesTheEntryButtonsWithASelection) {
  nx::ui::ScriptedDialogs script{[this](CWnd& dialog) {
    CListCtrl& list = ListOf(dialog);
    const std::u16string titles[] = {u"Name", u"Number", u"Description"};
    const int widths[] = {100, 100, 200};  // of a list 400 wide
    for (int column = 0; column < 3; ++column) {
      LVCOLUMNW info{};
      WCHAR title[32];
      info.mask = LVCF_TEXT | LVCF_WIDTH;
      info.pszText = title;
      info.cchTextMax = 32;
      ASSERT_TRUE(list.GetColumn(column, &info));
      EXPECT_EQ(std::u16string(title), titles[column]);
      EXPECT_EQ(info.cx, widths[column]);
    }
    EXPECT_EQ(Column(dialog, 0), (Names{u"Office", u"Plant", u"home"}));  // case counts
    EXPECT_EQ(Column(dialog, 1), (Names{u"555-1000", u"555-3000", u"555-2000"}));
    EXPECT_EQ(Column(dialog, 2), (Names{u"Main line", u"North gate", u""}));
    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    const auto icons = nx::ui::ImageListSourceOf(list.GetImageList(LVSIL_SMALL));
    ASSERT_TRUE(icons.has_value());
    ASSERT_EQ(icons->bitmaps.size(), 1u);
    EXPECT_EQ(icons->bitmaps[0].bitmap.id, kPhoneBookIcons);
    EXPECT_EQ(icons->imageSize.cx, 16);
    EXPECT_EQ(icons->bitmaps[0].transparent, RGB(255, 0, 255));

    EXPECT_EQ(SelectedName(dialog), u"Office");
    EXPECT_TRUE(Enabled(dialog, kPhoneBookProperties));
    EXPECT_TRUE(Enabled(dialog, kPhoneBookDelete));
    ASSERT_TRUE(user::ClickListItem(dialog, kPhoneBookList, -1));  // below the entries
    EXPECT_FALSE(Enabled(dialog, kPhoneBookProperties));
    EXPECT_FALSE(Enabled(dialog, kPhoneBookDelete));
    EXPECT_TRUE(Enabled(dialog, kPhoneBookNew));
    ASSERT_TRUE(user::ClickListItem(dialog, kPhoneBookList, 2));
    EXPECT_TRUE(Enabled(dialog, kPhoneBookDelete));

    ASSERT_TRUE(user::Click(dialog, IDHELP));
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }};
  CPhoneBook::Edit(book);
  EXPECT_EQ(script.Shown(), (std::vector<std::u16string>{u"Phone Book"}));
  EXPECT_EQ(help.topics, (std::vector<std::pair<DWORD, UINT>>{{kPhoneBookHelpTopic, HELP_CONTEXT}}));
  EXPECT_TRUE(book.SameEntries(before));
}

TEST_F(PhoneBookDialogTest, WithoutAnInstalledEditorEditingShowsNothing) {
  InstallPhoneBookEditor(nullptr);
  nx::ui::ScriptedDialogs script;
  CPhoneBook::Edit(book);
  EXPECT_TRUE(script.Shown().empty());
}

TEST_F(PhoneBookDialogTest, ANewEntryIsAddedToTheBookAndShownSelected) {
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
                                   ASSERT_TRUE(user::Click(dialog, kPhoneBookNew));
                                   EXPECT_EQ(Column(dialog, 0), (Names{u"Depot", u"Office", u"Plant", u"home"}));
                                   EXPECT_EQ(SelectedName(dialog), u"Depot");
                                   ASSERT_TRUE(user::Click(dialog, IDOK));
                                 },
                                 [](CWnd& entry) {
                                   EXPECT_EQ(entry.GetDlgItemAs<CEdit>(kEntryNameEdit)->GetLimitText(), 256u);
                                   EXPECT_EQ(entry.GetDlgItemAs<CEdit>(kEntryNumberEdit)->GetLimitText(), 64u);
                                   EXPECT_EQ(entry.GetDlgItemAs<CEdit>(kEntryDescriptionEdit)->GetLimitText(), 128u);
                                   TypeEntry(entry, u"Depot", u"555-4000", u"Back door");
                                   ASSERT_TRUE(user::Click(entry, IDOK));
                                 }};
  CPhoneBook::Edit(book);
  ASSERT_EQ(book.GetCount(), 4);
  CPhoneBookEntry* depot = Entry(u"Depot");
  ASSERT_NE(depot, nullptr);
  EXPECT_EQ(std::u16string(depot->GetText()), u"555-4000");
  EXPECT_EQ(std::u16string(depot->GetDescription()), u"Back door");
}

TEST_F(PhoneBookDialogTest, CancellingANewEntryLeavesTheBookUnchanged) {
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
                                   ASSERT_TRUE(user::Click(dialog, kPhoneBookNew));
                                   EXPECT_EQ(ListOf(dialog).GetItemCount(), 3);
                                   ASSERT_TRUE(user::Click(dialog, IDOK));
                                 },
                                 [](CWnd& entry) {
                                   TypeEntry(entry, u"Depot", u"555-4000", u"");
                                   ASSERT_TRUE(user::Click(entry, IDCANCEL));
                                 }};
  CPhoneBook::Edit(book);
  EXPECT_TRUE(book.SameEntries(before));
}

TEST_F(PhoneBookDialogTest, TheEntryDialogRefusesInOrderAndStaysOpen) {
  struct Case {
    std::u16string name;
    std::u16string number;
    UINT message;
    UINT focused;
  };
  const Case cases[] = {
      {u"", u"", kMsgNameEmpty, kEntryNameEdit},
      {u"_modem", u"", kMsgNameReserved, kEntryNameEdit},
      {u"PLANT", u"", kMsgEntryNameTaken, kEntryNameEdit},  // another entry's, case aside
      {u"Depot", u"", kMsgEntryNumberEmpty, kEntryNumberEdit},
  };
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
                                   ASSERT_TRUE(user::Click(dialog, kPhoneBookNew));
                                   ASSERT_TRUE(user::Click(dialog, IDOK));
                                 },
                                 [&](CWnd& entry) {
                                   for (const Case& c : cases) {
                                     TypeEntry(entry, c.name, c.number, u"");
                                     ASSERT_TRUE(user::Click(entry, IDOK));
                                     EXPECT_FALSE(static_cast<CDialog&>(entry).EndResult().has_value()) << c.message;
                                     EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), static_cast<int>(c.focused))
                                         << c.message;
                                   }
                                   ASSERT_TRUE(user::Click(entry, IDCANCEL));
                                 }};
  CPhoneBook::Edit(book);
  const std::vector<std::u16string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), std::size(cases));
  EXPECT_EQ(texts[0], Text(DialogText(kMsgNameEmpty)));
  EXPECT_EQ(texts[1], Text(DialogText(kMsgNameReserved)));
  EXPECT_NE(texts[2].find(u"'PLANT'"), std::u16string::npos) << "the name is in the message";
  EXPECT_EQ(texts[3], Text(DialogText(kMsgEntryNumberEmpty)));
  EXPECT_TRUE(book.SameEntries(before));
}

TEST_F(PhoneBookDialogTest, PropertiesStoresTheEntryOnOkAndResortsTheList) {
  nx::ui::ScriptedDialogs script{
      [](CWnd& dialog) {
        ASSERT_TRUE(user::DoubleClickListItem(dialog, kPhoneBookList, 1));  // "Plant"
        EXPECT_EQ(Column(dialog, 0), (Names{u"Alpha", u"Office", u"home"}));
        EXPECT_EQ(SelectedName(dialog), u"Alpha");
        ASSERT_TRUE(user::Click(dialog, kPhoneBookProperties));  // cancelled: nothing changes
        ASSERT_TRUE(user::Click(dialog, IDOK));
      },
      [](CWnd& entry) {
        CString name;
        entry.GetDlgItemText(kEntryNameEdit, name);
        EXPECT_EQ(Text(name), u"Plant");
        entry.GetDlgItemText(kEntryDescriptionEdit, name);
        EXPECT_EQ(Text(name), u"North gate");
        TypeEntry(entry, u"OFFICE", u"555-3001", u"South gate");  // another entry's name
        ASSERT_TRUE(user::Click(entry, IDOK));
        ASSERT_TRUE(user::ReplaceText(entry, kEntryNameEdit, u"Alpha"));
        ASSERT_TRUE(user::Click(entry, IDOK));
      },
      [](CWnd& entry) {
        TypeEntry(entry, u"Zulu", u"1", u"");
        ASSERT_TRUE(user::Click(entry, IDCANCEL));
      }};
  CPhoneBook::Edit(book);
  EXPECT_EQ(BoxTexts().size(), 1u);
  ASSERT_EQ(book.GetCount(), 3);
  CPhoneBookEntry* alpha = Entry(u"Alpha");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(std::u16string(alpha->GetText()), u"555-3001");
  EXPECT_EQ(std::u16string(alpha->GetDescription()), u"South gate");
  EXPECT_EQ(Entry(u"Zulu"), nullptr);
}

TEST_F(PhoneBookDialogTest, DeleteAsksFirstWhenTheServerConfirmsDeletions) {
  struct Case {
    const char* name;
    bool confirm;
    int answer;
    bool deleted;
  };
  const Case cases[] = {
      {"confirmed with yes", true, IDYES, true},
      {"refused with no", true, IDNO, false},
      {"not asked", false, IDNO, true},
  };
  for (const Case& c : cases) {
    CPhoneBook copy;
    copy = before;
    ScopedConfirmDeletions confirm(c.confirm);
    nx::ui::ScriptedMessageBoxes answers{c.answer};
    nx::ui::ScriptedDialogs script{[&](CWnd& dialog) {
      ASSERT_TRUE(user::ClickListItem(dialog, kPhoneBookList, 1));  // "Plant", between two others
      ASSERT_TRUE(user::Click(dialog, kPhoneBookDelete));
      EXPECT_EQ(SelectedName(dialog), c.deleted ? u"home" : u"Plant") << c.name;
      ASSERT_TRUE(user::Click(dialog, IDOK));
    }};
    CPhoneBook::Edit(copy);
    EXPECT_EQ(copy.Find(u"Plant") == nullptr, c.deleted) << c.name;
    EXPECT_EQ(copy.GetCount(), c.deleted ? 2 : 3) << c.name;
    const std::vector<nx::ui::MessageBoxRequest> asked = answers.Boxes();
    ASSERT_EQ(asked.size(), c.confirm ? 1u : 0u) << c.name;
    if (c.confirm) {
      EXPECT_EQ(asked[0].text, Text(DialogText(kMsgConfirmEntryDelete)));
      EXPECT_EQ(asked[0].style & MB_TYPEMASK, MB_YESNO);
      EXPECT_EQ(asked[0].style & MB_ICONMASK, MB_ICONQUESTION);
    }
  }
}

TEST_F(PhoneBookDialogTest, AColumnClickSortsByItsTextsAndASecondOneReverses) {
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
    ASSERT_TRUE(user::ClickColumnHeader(dialog, kPhoneBookList, 2));  // by description
    EXPECT_EQ(Column(dialog, 0), (Names{u"home", u"Office", u"Plant"}));
    ASSERT_TRUE(user::ClickColumnHeader(dialog, kPhoneBookList, 1));  // by number
    EXPECT_EQ(Column(dialog, 0), (Names{u"Office", u"home", u"Plant"}));
    ASSERT_TRUE(user::ClickColumnHeader(dialog, kPhoneBookList, 1));
    EXPECT_EQ(Column(dialog, 0), (Names{u"Plant", u"home", u"Office"}));
    EXPECT_EQ(SelectedName(dialog), u"Office");  // the selection stays with its entry
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }};
  CPhoneBook::Edit(book);
}

}  // namespace
}  // namespace nx::model

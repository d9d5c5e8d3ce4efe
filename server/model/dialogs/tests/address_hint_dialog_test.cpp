// The forms of address grouped from a model's hints, and the address hint dialog that shows
// them on a device of a model with hints, and of one without.
#include "server/model/dialogs/address_hint_dialog.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "server/model/dialogs/address_forms.h"
#include "server/model/dialogs/dialog_ids.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/model/tags/tag_table.h"

namespace nx::model::records_test {
namespace {

namespace user = nx::ui::user;
using Names = std::vector<std::u16string>;

DriverSpec ModelWithHints(std::initializer_list<std::pair<const WCHAR*, DATATYPE>> hints) {
  CModelInfo model = Model(u"PLC", 4);
  for (const auto& [text, type] : hints) model.AddHint(text, type, true);
  DriverSpec spec;
  spec.models.push_back(model);
  return spec;
}

// The list's rows: each cell's text, row by row.
std::vector<Names> Rows(const CWnd& dialog) {
  auto* list = dialog.GetDlgItemAs<CListCtrl>(kAddressHintList);
  std::vector<Names> rows;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    Names cells;
    for (int column = 0; column < 4; ++column)
      cells.emplace_back(static_cast<const WCHAR*>(list->GetItemText(row, column)));
    rows.push_back(cells);
  }
  return rows;
}

bool OkEnabled(const CWnd& dialog) { return dialog.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }

class AddressHintDialogTest : public ::testing::Test {
 protected:
  TestServer server;
  nx::ui::ScriptedMessageBoxes boxes;
};

// A driver's hint lines for each type of a form, with and without arrays, are one form.
TEST(AddressForms, HintLinesOfOneFormAreOneRowWithTheirTypes) {
  const std::vector<nx::model::AddressHintLine> lines = {
      {u"VB00 - VB65535 Byte", DATATYPE_BYTE},      {u"VB00 [r][c] - VB65535 [r][c] Byte", DATATYPE_BYTE},
      {u"VB00 - VB65535 Char", DATATYPE_CHAR},      {u"VB00.n - VB65535.n String", DATATYPE_STRING},
      {u"000001-065536 Boolean", DATATYPE_BOOLEAN}, {u"000001-065536 [r][c] Boolean", DATATYPE_BOOLEAN},
      {u"<atomic_tag>  Boolean", DATATYPE_BOOLEAN},
  };
  const std::vector<nx::model::AddressForm> forms = nx::model::GroupAddressHints(lines);
  ASSERT_EQ(forms.size(), 4u);
  EXPECT_EQ(forms[0].range, u"VB00 - VB65535");
  EXPECT_EQ(forms[0].types, (std::vector<DATATYPE>{DATATYPE_BYTE, DATATYPE_CHAR}));
  EXPECT_TRUE(forms[0].arrays);
  EXPECT_EQ(forms[0].lowest, u"VB00");
  EXPECT_EQ(forms[1].range, u"VB00.n - VB65535.n");
  EXPECT_FALSE(forms[1].arrays);
  EXPECT_EQ(nx::model::ExampleCandidate(forms[1]), u"VB00.10") << "a string is given a length";
  EXPECT_EQ(forms[2].range, u"000001-065536");
  EXPECT_EQ(forms[2].lowest, u"000001");
  EXPECT_EQ(forms[3].range, u"<atomic_tag>");
  EXPECT_EQ(forms[3].types, std::vector<DATATYPE>{DATATYPE_BOOLEAN});
}

// The rows are the forms with their types; the list of types narrows them, at first to the
// tag's; OK gives the chosen form's example, or its lowest address where the driver takes no
// example (as this fixture's driver takes no address).
TEST_F(AddressHintDialogTest, ShowsTheFormsOfTheChosenTypeAndGivesTheOneChosen) {
  FixtureDriver driver(ModelWithHints({{u"R0000 - R9999 Word", DATATYPE_WORD},
                                       {u"R0000 - R9999 Short", DATATYPE_SHORT},
                                       {u"R0000 [r][c] - R9999 [r][c] Word", DATATYPE_WORD},
                                       {u"C0000 - C0511 Boolean", DATATYPE_BOOLEAN}}));
  CDevice device(&driver.Driver());
  device.InitializeHints();

  std::vector<std::vector<Names>> shown;
  nx::ui::ScriptedDialogs script{[&](CWnd& dialog) {
    shown.push_back(Rows(dialog));
    EXPECT_TRUE(OkEnabled(dialog));
    ASSERT_TRUE(user::ChooseItem(dialog, kAddressHintType, 0));  // all data types
    shown.push_back(Rows(dialog));
    ASSERT_TRUE(user::ClickListItem(dialog, kAddressHintList, 1));
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }};
  CAddressHintDialog dialog(&device, nullptr, DATATYPE_BOOLEAN);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  const Names bits = {u"C0000 - C0511", u"Boolean", u"", u""};
  const Names registers = {u"R0000 - R9999", u"Word, Short", u"[rows][columns]", u""};
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], std::vector<Names>{bits});
  EXPECT_EQ(shown[1], (std::vector<Names>{registers, bits})) << "in the driver's order";
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(dialog.GetHint())), u"C0000");
}

TEST_F(AddressHintDialogTest, OkStaysDisabledWithoutAHint) {
  FixtureDriver driver(ModelWithHints({}));
  CDevice device(&driver.Driver());
  device.InitializeHints();

  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
    EXPECT_EQ(Rows(dialog), std::vector<Names>{});
    EXPECT_FALSE(OkEnabled(dialog));
    EXPECT_FALSE(user::Click(dialog, IDOK));
  }};
  CAddressHintDialog dialog(&device);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(dialog.GetHint().IsEmpty());
}

// Help that cannot open is not offered: the button is grey and the dialog says which file is
// missing, and nothing tries to open it.
TEST_F(AddressHintDialogTest, WithoutAHelpFileHelpIsGreyAndTheDialogSaysWhy) {
  FixtureDriver driver(ModelWithHints({{u"R0000", DATATYPE_WORD}}));
  CDevice device(&driver.Driver());
  device.InitializeHints();
  ASSERT_FALSE(driver.Driver().HasHelpFile());

  std::u16string note;
  nx::ui::ScriptedDialogs script{[&](CWnd& dialog) {
    EXPECT_FALSE(dialog.GetDlgItem(IDHELP)->IsWindowEnabled());
    EXPECT_FALSE(user::Click(dialog, IDHELP));
    CString text;
    dialog.GetDlgItemText(kAddressHintNote, text);
    note = static_cast<const WCHAR*>(text);
  }};
  CAddressHintDialog dialog(&device);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(note, u"No help is installed for this driver: its help file '" +
                      std::u16string(driver.Driver().GetHelpPath()) + u"' is missing.");
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
}  // namespace nx::model::records_test

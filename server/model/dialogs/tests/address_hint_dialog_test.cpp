// The address hint dialog on a device of a model with hints, and of one without.
#include "server/model/dialogs/address_hint_dialog.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/contract/device.h"
#include "common/contract/model_info.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "server/model/dialogs/dialog_ids.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/model/tags/tag_table.h"

namespace nx::model::records_test {
namespace {

namespace user = nx::ui::user;
using Names = std::vector<std::u16string>;

DriverSpec ModelWithHints(std::initializer_list<const WCHAR*> hints) {
  CModelInfo model = Model(u"PLC", 4);
  for (const WCHAR* hint : hints) model.AddHint(hint, DATATYPE_WORD, true);
  DriverSpec spec;
  spec.models.push_back(model);
  return spec;
}

Names ListItems(const CWnd& dialog) {
  auto* list = dialog.GetDlgItemAs<CListBox>(kAddressHintList);
  Names items;
  for (int index = 0; index < list->GetCount(); ++index) {
    CString text;
    list->GetText(index, text);
    items.emplace_back(static_cast<const WCHAR*>(text));
  }
  return items;
}

Names HintNames(CDevice& device) {
  Names names;
  CTagTable* hints = device.GetHints();
  for (int index = 0; index < hints->GetCount(); ++index) names.emplace_back(hints->GetAt(index)->GetName());
  return names;
}

bool OkEnabled(const CWnd& dialog) { return dialog.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }

class AddressHintDialogTest : public ::testing::Test {
 protected:
  TestServer server;
  nx::ui::ScriptedMessageBoxes boxes;
};

TEST_F(AddressHintDialogTest, ListsTheHintsWithTheFirstSelectedAndGivesTheOneChosen) {
  FixtureDriver driver(ModelWithHints({u"R0000", u"C0000", u"I0000"}));
  CDevice device(&driver.Driver());
  device.InitializeHints();

  nx::ui::ScriptedDialogs script{[&](CWnd& dialog) {
    EXPECT_EQ(ListItems(dialog), HintNames(device));
    EXPECT_EQ(ListItems(dialog).size(), 3u);
    EXPECT_EQ(dialog.GetDlgItemAs<CListBox>(kAddressHintList)->GetCurSel(), 0);
    EXPECT_TRUE(OkEnabled(dialog));
    ASSERT_TRUE(user::ChooseItem(dialog, kAddressHintList, 2));
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }};
  CAddressHintDialog dialog(&device);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(dialog.GetHint())), HintNames(device)[2]);
}

TEST_F(AddressHintDialogTest, OkStaysDisabledWithoutAHint) {
  FixtureDriver driver(ModelWithHints({}));
  CDevice device(&driver.Driver());
  device.InitializeHints();

  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
    EXPECT_EQ(ListItems(dialog), Names{});
    EXPECT_FALSE(OkEnabled(dialog));
    EXPECT_FALSE(user::Click(dialog, IDOK));
  }};
  CAddressHintDialog dialog(&device);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(dialog.GetHint().IsEmpty());
}

TEST_F(AddressHintDialogTest, HelpOpensTheDriversHelpOnTheModel) {
  FixtureDriver driver(ModelWithHints({u"R0000"}));
  CDevice device(&driver.Driver());
  device.InitializeHints();

  nx::ui::ScriptedDialogs script{[](CWnd& dialog) { ASSERT_TRUE(user::Click(dialog, IDHELP)); }};
  CAddressHintDialog dialog(&device);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The test server has no help viewer, so the driver reports that its help file did not
  // open: proof that the request reached the driver.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes()[0].text.find(u".chm"), std::u16string::npos);
}

}  // namespace
}  // namespace nx::model::records_test

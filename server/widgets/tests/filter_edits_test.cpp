// What each filter edit lets through when typed, and which one asks for every key.
#include "server/widgets/filter_edits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/beep.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"

namespace nx::widgets {
namespace {

TEST(FilterEditsTest, EachEditKeepsOnlyWhatItsTestAccepts) {
  struct Case {
    const char* name;
    std::unique_ptr<CFilterEdit> edit;
    std::u16string typed;
    std::u16string kept;
  };
  Case cases[] = {
      {"name", std::make_unique<CNameEdit>(), u"Tag.1 \"x\"_ä", u"Tag1 x_ä"},
      {"identifier", std::make_unique<CIdentifierEdit>(), u"Tag.1 x_y-z", u"Tag1x_yz"},
      {"real number", std::make_unique<CRealNumberEdit>(), u"-1.5e+3x", u"-1.5e3"},
      {"all keys", std::make_unique<CAllKeysEdit>(), u"a.b", u"ab"},
  };
  nx::ui::testing::RecordingWindow parent;
  UINT id = 100;
  for (Case& c : cases) {
    ASSERT_TRUE(c.edit->SubclassWindow(parent.Add(WC_EDIT, WS_TABSTOP, ++id)));
    ASSERT_TRUE(nx::ui::user::Type(*c.edit, c.typed));
    CString text;
    c.edit->GetWindowText(text);
    EXPECT_EQ(std::u16string_view(text), c.kept) << c.name;
  }
  EXPECT_EQ(cases[3].edit->SendMessage(WM_GETDLGCODE), DLGC_WANTALLKEYS);
  EXPECT_NE(cases[0].edit->SendMessage(WM_GETDLGCODE), DLGC_WANTALLKEYS);
}

}  // namespace
}  // namespace nx::widgets

// The DX connection dialog as a user fills it: browse paths, typed values and their types,
// the range of the update rate and when OK is offered.
#include "tools/dxclient/app/dx_connection_dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/com/variant.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tools/dxclient/app/browse_paths.h"
#include "tools/dxclient/app/tests/client_fixture.h"

namespace nx::dxclient {
namespace {

using Dialog = CDxConnectionDialog;
using nx::ui::user::ChooseItem;
using nx::ui::user::Click;
using nx::ui::user::ReplaceText;

// Checks the splitting and joining of browse path texts on their own, then the connection dialog
// with a scripted user in front of it. Run() hands a test's steps to the modal dialog and returns
// once they have closed it. Inside the steps a test acts on live controls and looks at their
// state; after OK it reads the outcome from GetAttributes(), which needs no window any more.
// Fill() has to come before Run() when the dialog is to start from an existing record.
std::vector<std::u16string> Texts(const std::vector<CString>& paths) {
  std::vector<std::u16string> out;
  // The length is passed because a path may hold a null character: the three characters of a\0b
  // would otherwise be cut to a.
  for (const CString& path : paths) out.emplace_back(static_cast<const WCHAR*>(path), path.GetLength());
  return out;
}

// An empty piece before a comma is kept, but a comma at the end starts no further piece: "a,,b"
// gives three paths and "a,b," gives two. Trimming takes tabs as well as spaces, and a null
// character inside a piece is ordinary text.
TEST(BrowsePathsTest, TheTextIsCutAtCommasAndTrimmed) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> paths;
  };
  const Case cases[] = {
      {u"", {}},
      {u"/", {u"/"}},
      {u"Line1, Line2 ,Line3", {u"Line1", u"Line2", u"Line3"}},
      {u"a,,b", {u"a", u"", u"b"}},
      {u"a,b,", {u"a", u"b"}},
      {u"\t/Line1/Pumps ", {u"/Line1/Pumps"}},
      {std::u16string(u"a\0b ,c", 6), {std::u16string(u"a\0b", 3), u"c"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Texts(SplitBrowsePaths(c.text)), c.paths) << std::string(c.text.begin(), c.text.end());
  EXPECT_EQ(std::u16string_view(JoinBrowsePaths({CString(u"/"), CString(u"/Line1")})), u"/, /Line1");
}

class DxConnectionDialogTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The dialogs are constructed with *app_, so the client has to be running before a test body
    // begins.
    ASSERT_TRUE(Start());
  }

  // Runs the dialog with `steps` as the user; its result.
  INT_PTR Run(Dialog& dialog, std::function<void(CWnd&)> steps) {
    nx::ui::ScriptedDialogs script{[&steps](CWnd& shown) { steps(shown); }};
    // DoModal comes back only when the dialog ends, so the steps have to finish with a click that
    // closes it, OK or Cancel.
    return dialog.DoModal();
  }
  static bool Enabled(CWnd& dialog, UINT id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
};

TEST_F(DxConnectionDialogTest, TheBrowsePathTextBecomesThePathsSent) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> paths;
  };
  // An empty text becomes the root path / here, although SplitBrowsePaths alone gives no path for
  // it. In " ,x" the blank first piece is trimmed to an empty path and is sent as such.
  const Case cases[] = {{u"", {u"/"}}, {u"Line1, Line2 ,Line3", {u"Line1", u"Line2", u"Line3"}}, {u" ,x", {u"", u"x"}}};
  for (const Case& c : cases) {
    Dialog dialog(*app_, {CString(u"Source1"), CString(u"Source2")}, {}, false);
    EXPECT_EQ(Run(dialog,
                  [&c](CWnd& shown) {
                    ReplaceText(shown, Dialog::kName, u"Pump");
                    // The editable combo box's own edit (control 1001 inside it).
                    ReplaceText(*shown.GetDlgItem(Dialog::kBrowsePath), 1001, c.text);
                    Click(shown, IDOK);
                  }),
              IDOK);
    const DxConnectionAttributes attributes = dialog.GetAttributes();
    EXPECT_EQ(Texts(attributes.browsePaths), c.paths);
    EXPECT_EQ(std::u16string_view(attributes.sourceServerName), u"Source1") << "the first source server";
    // The steps leave the update rate and the source item's connected box alone, so this line and
    // the next show what a new connection starts with.
    EXPECT_EQ(attributes.updateRate, 1000u);
    EXPECT_TRUE(attributes.defaultSourceItemConnected);
    EXPECT_TRUE(dialog.IsNameChanged());
    EXPECT_TRUE(dialog.IsBrowsePathChanged());
  }
}

TEST_F(DxConnectionDialogTest, OkIsOfferedFromTheFirstChangeOnAlsoInEditMode) {
  for (const bool editMode : {false, true}) {
    Dialog dialog(*app_, {}, {u"/Line1"}, editMode);
    DxConnectionAttributes attributes;
    attributes.name = u"Pump";
    attributes.browsePaths = {CString(u"/"), CString(u"/Line1")};
    attributes.targetItemName = u"Tag1";
    // Filling in a record must not count as a change by the user: OK is still disabled at the
    // first check below.
    dialog.Fill(attributes);
    CString paths;
    Run(dialog, [&](CWnd& shown) {
      EXPECT_FALSE(Enabled(shown, IDOK)) << editMode;
      // The target item can be chosen only for a new connection; in edit mode both of its fields
      // are locked.
      EXPECT_EQ(Enabled(shown, Dialog::kTargetItemName), !editMode);
      EXPECT_EQ(Enabled(shown, Dialog::kTargetItemPath), !editMode);
      shown.GetDlgItemText(Dialog::kBrowsePath, paths);
      Click(shown, Dialog::kSourceConnected);
      EXPECT_TRUE(Enabled(shown, IDOK)) << editMode;
      // A missing name outweighs the change already made, so OK is withdrawn again.
      ReplaceText(shown, Dialog::kName, u"");
      EXPECT_FALSE(Enabled(shown, IDOK)) << "no name";
      Click(shown, IDCANCEL);
    });
    EXPECT_EQ(std::u16string_view(paths), u"/, /Line1");
  }
}

TEST_F(DxConnectionDialogTest, TypedValuesAreConvertedToTheirTypeOrRefused) {
  nx::ui::ScriptedMessageBoxes boxes;
  Dialog refused(*app_, {}, {}, false);
  // Starts as false so that steps which never get to the assignment fail the test.
  bool stayedOpen = false;
  Run(refused, [&](CWnd& shown) {
    ReplaceText(shown, Dialog::kName, u"Pump");
    ChooseItem(shown, Dialog::kSubstituteType, 6);  // Long
    ReplaceText(shown, Dialog::kSubstituteValue, u"abc");
    Click(shown, IDOK);
    // This must be asked before the Cancel below, which closes the dialog in either case.
    stayedOpen = ::IsWindow(shown.m_hWnd) && shown.IsWindowVisible();
    Click(shown, IDCANCEL);
  });
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, std::u16string_view(app_->LoadText(Dialog::kTextBadSubstitute)));

  Dialog accepted(*app_, {}, {}, false);
  Run(accepted, [&](CWnd& shown) {
    ReplaceText(shown, Dialog::kName, u"Pump");
    ChooseItem(shown, Dialog::kSubstituteType, 6);
    ReplaceText(shown, Dialog::kSubstituteValue, u"42");
    Click(shown, Dialog::kEnableSubstitute);
    ChooseItem(shown, Dialog::kOverrideType, 7);  // DWord, with no text: the flag is cleared
    // The box is ticked while the override value has a type but no text. OK accepts this, and the
    // result has neither the flag nor a value: defaultOverridden is false and the variant is
    // VT_EMPTY.
    Click(shown, Dialog::kOverridden);
    // Nine digits are the most the field takes, and 999999999 still fits an unsigned 32-bit rate.
    ReplaceText(shown, Dialog::kUpdateRate, u"999999999");
    Click(shown, IDOK);
  });
  const DxConnectionAttributes attributes = accepted.GetAttributes();
  // Entry 6 is Long, so the text 42 has to arrive as a VT_I4 with its number in lVal.
  EXPECT_EQ(attributes.substituteValue.Get().vt, VT_I4);
  EXPECT_EQ(attributes.substituteValue.Get().lVal, 42);
  EXPECT_TRUE(attributes.enableSubstituteValue);
  EXPECT_FALSE(attributes.defaultOverridden);
  EXPECT_EQ(attributes.overrideValue.Get().vt, VT_EMPTY);
  EXPECT_EQ(attributes.updateRate, 999999999u);
}

TEST_F(DxConnectionDialogTest, TheTypeNoneEmptiesAndDisablesTheValue) {
  Dialog dialog(*app_, {}, {}, false);
  Run(dialog, [&](CWnd& shown) {
    EXPECT_FALSE(Enabled(shown, Dialog::kSubstituteValue));
    EXPECT_FALSE(Enabled(shown, Dialog::kEnableSubstitute));
    // A type has to be picked before anything can be typed, since the value field is disabled
    // while the type is None.
    ChooseItem(shown, Dialog::kSubstituteType, 10);  // String
    EXPECT_TRUE(Enabled(shown, Dialog::kSubstituteValue));
    ReplaceText(shown, Dialog::kSubstituteValue, u"text");
    Click(shown, Dialog::kEnableSubstitute);
    ChooseItem(shown, Dialog::kSubstituteType, 0);  // None
    CString text;
    shown.GetDlgItemText(Dialog::kSubstituteValue, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(Enabled(shown, Dialog::kSubstituteValue));
    EXPECT_FALSE(Enabled(shown, Dialog::kEnableSubstitute));
    // Disabling the box is not enough: a tick left in it could no longer be removed by the user.
    EXPECT_EQ(shown.IsDlgButtonChecked(Dialog::kEnableSubstitute), 0u);
    // The update rate takes nine digits at most.
    nx::ui::user::Type(shown.GetDlgItem(Dialog::kUpdateRate)->m_hWnd, u"1234567890123");
    shown.GetDlgItemText(Dialog::kUpdateRate, text);
    EXPECT_LE(text.GetLength(), 9);
    Click(shown, IDCANCEL);
  });
}

}  // namespace
}  // namespace nx::dxclient

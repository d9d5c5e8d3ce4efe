// The advanced tag property sheet and its pages, driven by control ID: the checks of every
// page and their messages, Apply on a tag in use, undo records, and new tags that are never
// applied.
#include "server/computed/ui/advanced_tag_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/user_input.h"
#include "server/computed/complex_tag.h"
#include "server/computed/complex_tag_element.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/cumulative_tag.h"
#include "server/computed/derived_tag.h"
#include "server/computed/expression.h"
#include "server/computed/run_statistic_tag.h"
#include "server/computed/tests/fake_project.h"
#include "server/computed/ui/advanced_tag_host.h"
#include "server/computed/ui/computed_ui_ids.h"
#include "server/computed/ui/tests/recording_host.h"
#include "tests/support/resource_application.h"

namespace nx::computed::views {
namespace {

namespace user = nx::ui::user;

// The drivers receive the sheet as a plain window. The cast holds only for the sheet itself, not
// for a page or the element dialog.
CWnd& ActivePage(CWnd& sheet) { return *static_cast<CPropertySheet&>(sheet).GetActivePage(); }

std::u16string Text(CWnd& window, int id) {
  CString text;
  window.GetDlgItemText(id, text);
  return std::u16string(std::u16string_view(text));
}

// Every test starts with two scalar device tags, an array tag and a complex tag in the project,
// and with a group that holds one average tag, "Mean". Message boxes and dialogs are scripted, and
// the host logs the undo steps.
class AdvancedTagSheetTest : public ::testing::Test {
 protected:
  AdvancedTagSheetTest() {
    project.AddSource(u"C.D.Level", DATATYPE_WORD);
    project.AddSource(u"C.D.Flow", DATATYPE_FLOAT);
    project.AddSource(u"C.D.Block", static_cast<DATATYPE>(DATATYPE_WORD + 20));  // an array
    complex.SetName(u"Record");
    project.AddComputed(u"_AdvancedTags.Record", complex);
    auto* existing = new CAdvancedAverageTag();
    existing->SetName(u"Mean");
    // Both sources are valid, so a test can press OK on "Mean" after changing another field
    // without setting them again.
    existing->SetValueItemId(u"C.D.Level");
    existing->SetRunItemId(u"C.D.Flow");
    group.AddTag(existing, false);
  }

  // Runs a new sheet of the kind on the group's tags; `steps` drive the sheet.
  INT_PTR Run(int kind, std::initializer_list<nx::ui::ModalDriver> steps, int editIndex = -1) {
    // The sheet is given no tag, only the collection: the edit index tells it whether to make a
    // new tag (-1) or to edit the one at that position.
    group.GetTags().SetEditIndex(editIndex);
    // Must live until DoModal returns. The steps are used in order, one for each modal dialog that
    // opens: the first drives the sheet, later ones the dialogs opened from it.
    nx::ui::ScriptedDialogs script(steps);
    CAdvancedTagSheet sheet(kind, group.GetTags(), host);
    return sheet.DoModal();
  }
  // Texts of all message boxes since the test began, oldest first. They add up over several runs,
  // so the tests look at the last one or count.
  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> texts;
    for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
    return texts;
  }
  // Null when the group has no tag of that name, which the tests use to see that a sheet was
  // refused.
  CAdvancedTag* Tag(const WCHAR* name) { return static_cast<CAdvancedTag*>(group.GetTags().Find(name)); }

  nx::computed::test::FakeProject project;
  // Takes the project's address, so it is declared after it: members are built in this order and
  // destroyed in reverse.
  ScopedProjectServices installed{&project};
  nx::ui::ScopedResourceModule resourceModule{nx::test::ServerResources()};
  nx::ui::ScriptedMessageBoxes boxes;
  CAdvancedComplexTag complex;
  CAdvancedTagGroup group;
  test::RecordingHost host;
};

// The other fields are valid in each case, so the name alone can cause the refusal. "MEAN" against
// the existing "Mean" shows that names are compared without regard to case.
TEST_F(AdvancedTagSheetTest, TheGeneralPartChecksTheName) {
  struct Case {
    const char16_t* name;
    const char16_t* message;
  };
  const Case cases[] = {
      {u"", u"Name: Please enter a name."},
      {u"_x", u"Name: Names may not begin with an underscore ('_')."},
      {u"MEAN", u"Name: Another tag here already has this name. Please enter a different name."},
  };
  for (const Case& c : cases) {
    boxes.Boxes();
    Run(CAdvancedTag::kAverage, {[&](CWnd& sheet) {
          CWnd& page = ActivePage(sheet);
          ASSERT_TRUE(user::ReplaceText(page, kTagName, c.name));
          ASSERT_TRUE(user::ReplaceText(page, kSourceTag, u"C.D.Level"));
          ASSERT_TRUE(user::ReplaceText(page, kRunTag, u"C.D.Flow"));
          ASSERT_TRUE(user::Click(sheet, IDOK));
          // The window still exists after OK, so the refused sheet stayed open for a correction.
          EXPECT_NE(sheet.m_hWnd, nullptr);
        }});
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), c.message);
  }
  EXPECT_EQ(group.GetTags().GetCount(), 1);  // nothing was added
  // A period or a double quote cannot be typed, nor more than 256 characters.
  Run(CAdvancedTag::kAverage, {[](CWnd& sheet) {
        CWnd& page = ActivePage(sheet);
        // Emptied first, so the result holds nothing but what is typed: of the five characters in
        // a.b"c the period and the quote are dropped and "abc" remains.
        ASSERT_TRUE(user::ReplaceText(page, kTagName, u""));
        ASSERT_TRUE(user::Type(page.GetDlgItem(kTagName)->m_hWnd, u"a.b\"c"));
        EXPECT_EQ(Text(page, kTagName), u"abc");
        // With "abc" already there, 300 more would make 303 characters; the box stops at 256.
        ASSERT_TRUE(user::Type(page.GetDlgItem(kTagName)->m_hWnd, std::u16string(300, u'x')));
        EXPECT_EQ(Text(page, kTagName).size(), 256u);
      }});
}

TEST_F(AdvancedTagSheetTest, SourcesMustBeScalarDeviceTagsOrAdvancedTagsThatAreNotComplex) {
  struct Case {
    const char16_t* source;
    const char16_t* message;
  };
  // A null message stands for a case whose wording is not fixed; the test then asks only that the
  // text names the tag, "Record".
  const Case cases[] = {
      {u"C.D.Block", u"Value tag: 'C.D.Block' is an array tag; arrays cannot be used here."},
      {u"_AdvancedTags.Record", nullptr},
      {u"C.D.Nothing", u"Value tag: There is no tag or advanced tag 'C.D.Nothing'."},
  };
  for (const Case& c : cases) {
    // Counted before the run, so the check below proves that one press of OK brings exactly one
    // message.
    const std::size_t before = boxes.Boxes().size();
    Run(CAdvancedTag::kMaximum, {[&](CWnd& sheet) {
          CWnd& page = ActivePage(sheet);
          ASSERT_TRUE(user::ReplaceText(page, kTagName, u"Top"));
          ASSERT_TRUE(user::ReplaceText(page, kSourceTag, c.source));
          ASSERT_TRUE(user::ReplaceText(page, kRunTag, u"C.D.Flow"));
          ASSERT_TRUE(user::Click(sheet, IDOK));
        }});
    ASSERT_EQ(boxes.Boxes().size(), before + 1);
    if (c.message != nullptr) {
      EXPECT_EQ(boxes.Boxes().back().text, c.message);
    }
    // Both sides are truth values: the text must contain "Record" when the case has no fixed
    // message, and must not when it has one.
    EXPECT_EQ(boxes.Boxes().back().text.find(u"Record") != std::u16string::npos, c.message == nullptr);
  }
  EXPECT_EQ(Tag(u"Top"), nullptr);
  // The message names the field it is about.
  Run(CAdvancedTag::kMaximum, {[](CWnd& sheet) {
        CWnd& page = ActivePage(sheet);
        ASSERT_TRUE(user::ReplaceText(page, kTagName, u"Top"));
        ASSERT_TRUE(user::ReplaceText(page, kSourceTag, u"C.D.Level"));
        // Now the value tag is valid and the run tag is not, so the prefix of the message has to
        // change with the field.
        ASSERT_TRUE(user::ReplaceText(page, kRunTag, u"C.D.None"));
        ASSERT_TRUE(user::Click(sheet, IDOK));
      }});
  EXPECT_EQ(Messages().back(), u"Run tag: There is no tag or advanced tag 'C.D.None'.");
}

TEST_F(AdvancedTagSheetTest, ANewTagIsAddedInOneUndoRecordAndCancelLeavesNoTag) {
  EXPECT_EQ(Run(CAdvancedTag::kMinimum, {[](CWnd& sheet) {
                  CWnd& page = ActivePage(sheet);
                  ASSERT_TRUE(user::ReplaceText(page, kTagName, u"Low"));
                  ASSERT_TRUE(user::Click(sheet, IDCANCEL));
                }}),
            IDCANCEL);
  EXPECT_EQ(Tag(u"Low"), nullptr);
  // Cancel must not even open an undo record, so the log is still empty, which also lets the later
  // check compare the whole log.
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(Run(CAdvancedTag::kMinimum, {[](CWnd& sheet) {
                  CWnd& page = ActivePage(sheet);
                  ASSERT_TRUE(user::ReplaceText(page, kTagName, u"Low"));
                  ASSERT_TRUE(user::ReplaceText(page, kSourceTag, u"C.D.Level"));
                  ASSERT_TRUE(user::ReplaceText(page, kRunTag, u"C.D.Flow"));
                  ASSERT_TRUE(user::Click(sheet, IDOK));
                }}),
            IDOK);
  ASSERT_NE(Tag(u"Low"), nullptr);
  EXPECT_EQ(static_cast<CAdvancedMinimumTag*>(Tag(u"Low"))->GetValueItemId(), u"C.D.Level");
  // Exactly one add and one commit: the new tag and its settings can be undone in a single step.
  EXPECT_EQ(host.log, (std::vector<std::string>{"add", "commit"}));
}

TEST_F(AdvancedTagSheetTest, ATagInUseIsNotChanged) {
  CAdvancedTag* mean = Tag(u"Mean");
  int index = -1;
  group.GetTags().Find(u"Mean", &index);
  // An extra reference stands for a client using the tag. It is released before the second run,
  // which would otherwise be refused as well.
  mean->AddRef();
  Run(CAdvancedTag::kAverage, {[](CWnd& sheet) {
        CWnd& page = ActivePage(sheet);
        ASSERT_TRUE(user::ReplaceText(page, kTagDescription, u"changed"));
        ASSERT_TRUE(user::Click(sheet, IDOK));
        EXPECT_NE(sheet.m_hWnd, nullptr);  // stays open
      }},
      index);
  mean->Release();
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), u"The tag is in use by clients and cannot be changed now.");
  EXPECT_EQ(mean->GetDescription(), u"");
  // The refusal comes before any undo record is opened, so nothing is logged.
  EXPECT_TRUE(host.log.empty());
  // Not in use: an edit record holds the tag's state before the change.
  Run(CAdvancedTag::kAverage, {[](CWnd& sheet) {
        ASSERT_TRUE(user::ReplaceText(ActivePage(sheet), kTagDescription, u"changed"));
        ASSERT_TRUE(user::Click(sheet, IDOK));
      }},
      index);
  EXPECT_EQ(mean->GetDescription(), u"changed");
  // The order matters: the edit is opened and the tag recorded before the commit closes it.
  EXPECT_EQ(host.log, (std::vector<std::string>{"edit", "record Mean", "commit"}));
}

TEST_F(AdvancedTagSheetTest, TheDerivedPageChecksItsExpressionAndRate) {
  struct Case {
    const char16_t* rate;
    int unit;
    bool accepted;
  };
  // With unit 0 the limit lies between 9, refused, and 10, accepted. Zero is refused in unit 1
  // too, and the very large number in unit 4 is refused with the same message.
  const Case cases[] = {{u"9", 0, false}, {u"0", 1, false}, {u"10", 0, true}, {u"999999999", 4, false}};
  int number = 0;
  for (const Case& c : cases) {
    // A new name for each case, Sum0 to Sum3, so that the tag added by the third cannot make the
    // fourth fail on its name.
    const CString name = CString(u"Sum") + CString(std::to_string(number++).c_str());
    Run(CAdvancedTag::kDerived, {[&](CWnd& sheet) {
          CWnd& page = ActivePage(sheet);
          ASSERT_TRUE(user::ReplaceText(page, kTagName, static_cast<const WCHAR*>(name)));
          ASSERT_TRUE(user::ReplaceText(page, kExpression, u"TAG(C.D.Level) + TAG(C.D.Flow)"));
          ASSERT_TRUE(user::ReplaceText(page, kRateValue, c.rate));
          ASSERT_TRUE(user::ChooseItem(page, kRateUnit, c.unit));
          ASSERT_TRUE(user::Click(sheet, IDOK));
        }});
    EXPECT_EQ(Tag(name) != nullptr, c.accepted) << c.unit;
  }
  // Three of the four rates are refused, with one message each; the accepted one shows none.
  EXPECT_EQ(Messages(), std::vector<std::u16string>(3, u"By rate: The rate must be at least 10 milliseconds."));

  // OK on an empty expression asks for one; on one that does not parse it gives the error.
  for (const char16_t* expression : {u" ", u"1 + )"}) {
    Run(CAdvancedTag::kDerived, {[&](CWnd& sheet) {
          CWnd& page = ActivePage(sheet);
          ASSERT_TRUE(user::ReplaceText(page, kTagName, u"Broken"));
          ASSERT_TRUE(user::ReplaceText(page, kExpression, expression));
          ASSERT_TRUE(user::Click(sheet, IDOK));
        }});
  }
  // The three rate messages from above and one for each of the two expressions, which therefore
  // stand at positions 3 and 4.
  ASSERT_EQ(Messages().size(), 5u);
  EXPECT_EQ(Messages()[3], u"Expression: Please enter an expression.");
  // The first 19 characters are the field name and "Error: "; what follows is the parser's own
  // text and is not compared.
  EXPECT_EQ(Messages()[4].substr(0, 19), u"Expression: Error: ");
  EXPECT_EQ(Tag(u"Broken"), nullptr);

  Run(CAdvancedTag::kDerived, {[](CWnd& sheet) {
        CWnd& page = ActivePage(sheet);
        ASSERT_TRUE(user::Click(page, kVerify));
        EXPECT_EQ(Text(page, kExpressionStatus), u"Please enter an expression.");
        // Changing the text makes the earlier result void, so the status must say so until Verify
        // is clicked again.
        ASSERT_TRUE(user::ReplaceText(page, kExpression, u"  1 + ) "));
        EXPECT_EQ(Text(page, kExpressionStatus), u"The expression has not been verified.");
        ASSERT_TRUE(user::Click(page, kVerify));
        EXPECT_EQ(Text(page, kExpressionStatus).substr(0, 7), u"Error: ");
        int start = 0;
        int end = 0;
        page.GetDlgItemAs<CEdit>(kExpression)->GetSel(start, end);
        // A second parser finds the expected position on the text without its outer blanks. The
        // page must add the two leading blanks back: if the parser reports position 4, the
        // selection runs from 6 to 7, one character.
        CExpression parsed(nullptr);
        parsed.SetText(u"1 + )");
        ASSERT_FALSE(parsed.Parse(false));
        EXPECT_EQ(start, 2 + static_cast<int>(parsed.GetErrorPosition()));  // after the two leading blanks
        EXPECT_EQ(end, start + 1);
        ASSERT_TRUE(user::ReplaceText(page, kExpression, u"TAG(C.D.Level) * 2"));
        ASSERT_TRUE(user::Click(page, kVerify));
        EXPECT_EQ(Text(page, kExpressionStatus), u"The expression is valid.");
      }});
}

TEST_F(AdvancedTagSheetTest, TheCumulativeMaximumMustFitTheDataType) {
  struct Case {
    int type;  // 0 Byte, 1 Word, 2 DWord
    const char16_t* maximum;
    bool accepted;
  };
  // The limits are the largest values of the unsigned types: 255 for 8 bits, 65535 for 16 and
  // 4294967295 for 32. Byte is tried on both sides of its limit, Word just above and DWord exactly
  // at it.
  const Case cases[] = {{0, u"256", false}, {0, u"255", true}, {1, u"65536", false}, {2, u"4294967295", true}};
  int number = 0;
  for (const Case& c : cases) {
    const CString name = CString(u"Count") + CString(std::to_string(number++).c_str());
    Run(CAdvancedTag::kCumulative, {[&](CWnd& sheet) {
          CWnd& page = ActivePage(sheet);
          ASSERT_TRUE(user::ReplaceText(page, kTagName, static_cast<const WCHAR*>(name)));
          ASSERT_TRUE(user::ChooseItem(page, kDataTypeList, c.type));
          ASSERT_TRUE(user::ReplaceText(page, kSourceTag, u"C.D.Level"));
          ASSERT_TRUE(user::ReplaceText(page, kMaximumValue, c.maximum));
          ASSERT_TRUE(user::Click(sheet, IDOK));
        }});
    EXPECT_EQ(Tag(name) != nullptr, c.accepted) << c.type;
  }
  // Two messages for the two refused cases, each naming the range of the chosen type.
  EXPECT_EQ(Messages(),
            (std::vector<std::u16string>{u"Maximum value: The maximum value must lie between 0 and 255.",
                                         u"Maximum value: The maximum value must lie between 0 and 65535."}));
  // The value is above 2147483647, so it would not survive a detour through a signed 32-bit
  // number.
  EXPECT_EQ(static_cast<CAdvancedOracleCumulativeTag*>(Tag(u"Count3"))->GetMaximumValue(), 4294967295u);
  // Only device tags count.
  Run(CAdvancedTag::kCumulative, {[](CWnd& sheet) {
        CWnd& page = ActivePage(sheet);
        ASSERT_TRUE(user::ReplaceText(page, kTagName, u"Other"));
        // This tag exists in the project, but it is an advanced tag, so the page reports it as
        // missing among the device tags.
        ASSERT_TRUE(user::ReplaceText(page, kSourceTag, u"_AdvancedTags.Record"));
        ASSERT_TRUE(user::Click(sheet, IDOK));
      }});
  EXPECT_EQ(Messages().back(), u"Cumulative tag: There is no device tag '_AdvancedTags.Record'.");
}

TEST_F(AdvancedTagSheetTest, TheComplexPageRefusesASecondElementOfTheSameItem) {
  auto addElement = [](const char16_t* item) {
    // The inner function runs later, when the element dialog opens, so it keeps its own copy of
    // the item pointer.
    return [item](CWnd& dialog) {
      // OK is disabled while no source is given and becomes available as soon as one is entered,
      // before the rate is set.
      EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
      ASSERT_TRUE(user::ReplaceText(dialog, kSourceTag, item));
      EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
      ASSERT_TRUE(user::ReplaceText(dialog, kRateValue, u"500"));
      ASSERT_TRUE(user::ChooseItem(dialog, kRateUnit, 0));
      ASSERT_TRUE(user::Click(dialog, IDOK));
    };
  };
  int rows = -1;
  Run(CAdvancedTag::kComplex, {[&](CWnd& sheet) {
                                 CWnd& page = ActivePage(sheet);
                                 ASSERT_TRUE(user::ReplaceText(page, kTagName, u"Batch"));
                                 // Each click opens the element dialog, which uses up the next
                                 // step of the script; the two addElement steps at the end belong
                                 // to these two clicks.
                                 ASSERT_TRUE(user::Click(page, kElementAdd));
                                 ASSERT_TRUE(user::Click(page, kElementAdd));
                                 // Read before OK closes the sheet and its list; the second
                                 // element was refused, so one row is left.
                                 rows = page.GetDlgItemAs<CListCtrl>(kElementList)->GetItemCount();
                                 ASSERT_TRUE(user::Click(sheet, IDOK));
                               },
                               addElement(u"C.D.Level"), addElement(u"C.D.Level")});
  EXPECT_EQ(rows, 1);
  ASSERT_FALSE(Messages().empty());
  // The first message of the test, so neither the first element nor the sheet caused one before
  // it.
  EXPECT_EQ(Messages().front(), u"The tag already has an element 'C.D.Level'.");
  auto* batch = static_cast<CAdvancedComplexTag*>(Tag(u"Batch"));
  ASSERT_NE(batch, nullptr);
  std::vector<CString> names;
  batch->GetElementNames(names);
  // The refused duplicate does not spoil the sheet: OK still adds the tag, with its single
  // element.
  EXPECT_EQ(names, std::vector<CString>{u"C.D.Level"});
}

}  // namespace
}  // namespace nx::computed::views

// The tag property sheet and the tag browse dialog driven headless by control ID, on the tags
// of the editing fixture's simulator device ("Counter" R0001, "Ramp" R0002, and "Speed" R0005
// added here; group "G1" with "Inner").
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/tree_ctrl.h"
#include "platform/ui/user_input.h"
#include "server/model/channels/channel_table.h"
#include "server/model/devices/device_table.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"
#include "server/project/editing/tests/editing_test_support.h"
#include "server/ui/tag_sheets/tag_browse_dialog.h"
#include "server/ui/tag_sheets/tag_property_sheet.h"
#include "server/ui/tag_sheets/tag_sheet_ids.h"
#include "tests/support/server_resources.h"

namespace nx::ui::tags {
namespace {

using nx::test::ServerMessage;
using project::editing::test::EditingTest;

// The ID must belong to the window passed in: the edits and navigator buttons are looked up on the
// active page, Apply on the sheet itself.
std::u16string Text(CWnd& dialog, UINT id) {
  CString text;
  dialog.GetDlgItem(static_cast<int>(id))->GetWindowText(text);
  return static_cast<const WCHAR*>(text);
}

bool Enabled(CWnd& dialog, UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }

// Gives each test a fresh project whose device table holds Counter at index 0, Ramp at 1 and Speed
// at 2; the tests use these indexes directly. RunSheet opens the sheet and plays a script inside
// its modal loop, so the checks in a script see the live controls and those after it see what the
// sheet left in the table.
class TagSheetTest : public EditingTest {
 protected:
  TagSheetTest() {
    BuildProject();
    auto* channel = static_cast<CChannel*>(project.GetChannelTable().GetAt(0));
    device = static_cast<CDevice*>(channel->GetDeviceTable()->GetAt(0));
    AddTag(*device, u"Speed", u"R0005", DATATYPE_WORD);
    // Cleared after Speed is added, so that a modified mark found later comes from the test and
    // not from this setup.
    for (int i = 0; i < Tags().GetCount(); ++i) TagAt(i)->SetModified(false);
    frame.Take();
  }

  CTagTable& Tags() { return *device->GetTagTable(); }
  CTag* TagAt(int index) { return static_cast<CTag*>(Tags().GetAt(index)); }

  // Runs the sheet on the table from the tag at the index (-1: a new one) with the script.
  // `later` answers the dialogs that the sheet opens.
  INT_PTR RunSheet(CTagTable& table, int index, bool singleTag, const std::function<void(CTagPropertySheet&)>& script,
                   std::initializer_list<ModalDriver> later = {}) {
    // The sheet takes its starting tag from the table's edit index, so the index has to be set
    // before the sheet runs.
    table.SetEditIndex(index);
    // Parent and flag go together, as in RunTagPropertySheet: a parent window means single-tag
    // mode, a null parent means moving through the table.
    CTagPropertySheet sheet(&table, singleTag ? CWnd::FromHandle(frame.Handle()) : nullptr, &chosenName, singleTag,
                            editor);
    // The first step belongs to the sheet and uses the captured object rather than the window it
    // is handed; the steps in `later` follow in order for the dialogs opened from it. Each script
    // ends with IDOK or IDCANCEL, which lets DoModal return.
    ScriptedDialogs dialogs{[&](CWnd&) { script(sheet); }};
    for (const ModalDriver& step : later) dialogs.Then(step);
    return sheet.DoModal();
  }
  // The usual case: the device's own table with the navigator shown.
  INT_PTR RunSheet(int index, const std::function<void(CTagPropertySheet&)>& script,
                   std::initializer_list<ModalDriver> later = {}) {
    return RunSheet(Tags(), index, false, script, later);
  }

  CDevice* device = nullptr;
  // Handed to the sheet as its name target; the tests that end with IDOK read the current tag's
  // name from it.
  CString chosenName;
  ScopedResourceModule resources{nx::test::ServerResources()};
  // Stands in for message boxes in the tests that expect none; a test that expects some declares
  // its own inside the case loop, so that the count starts at zero for each row.
  ScriptedMessageBoxes boxes;
};

// With three tags, Next is off at index 2 and Previous at index 0. At -1 the tag is not in the
// table yet, so there is no neighbour to move to and nothing to copy or delete; New and the tag
// list stay available in every row.
TEST_F(TagSheetTest, NavigatorButtonsFollowTheCurrentTag) {
  struct Case {
    int index;
    bool next, previous, duplicate, remove;
  };
  const Case cases[] = {
      {0, true, false, true, true},
      {1, true, true, true, true},
      {2, false, true, true, true},
      {-1, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    RunSheet(c.index, [&](CTagPropertySheet& sheet) {
      CPropertyPage& page = *sheet.GetActivePage();
      EXPECT_EQ(Enabled(page, kNextButton), c.next);
      EXPECT_EQ(Enabled(page, kPreviousButton), c.previous);
      EXPECT_EQ(Enabled(page, kDuplicateButton), c.duplicate);
      EXPECT_EQ(Enabled(page, kDeleteButton), c.remove);
      EXPECT_TRUE(Enabled(page, kNewButton));
      EXPECT_TRUE(Enabled(page, kChooseButton));
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
  }
}

// Each row starts at one index, presses one button and checks both the sheet's index and the name
// on the page, since a move has to change the two together. New leads to index -1 with an empty
// name.
TEST_F(TagSheetTest, NavigatorButtonsMoveFromTagToTag) {
  struct Case {
    const char* name;
    int index;
    UINT button;
    int shownIndex;
    const char16_t* shownName;
  };
  const Case cases[] = {
      {"next", 0, kNextButton, 1, u"Ramp"},
      {"previous", 2, kPreviousButton, 1, u"Ramp"},
      {"new", 1, kNewButton, -1, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunSheet(c.index, [&](CTagPropertySheet& sheet) {
      ASSERT_TRUE(user::Click(*sheet.GetActivePage(), c.button));
      EXPECT_EQ(sheet.GetIndex(), c.shownIndex);
      EXPECT_EQ(Text(*sheet.GetActivePage(), kNameEdit), c.shownName);
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
  }
}

// Next applies what was typed on the tag being left, without a press of Apply. The tag arrived at
// starts with nothing pending, so Apply is off again.
TEST_F(TagSheetTest, MovingAppliesThePendingChangesAsOneUndoStep) {
  const int undoCount = editor.GetUndoCount();
  RunSheet(0, [&](CTagPropertySheet& sheet) {
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kDescriptionEdit, u"counts up"));
    EXPECT_TRUE(Enabled(sheet, ID_APPLY_NOW));
    ASSERT_TRUE(user::Click(*sheet.GetActivePage(), kNextButton));
    EXPECT_EQ(sheet.GetIndex(), 1);
    EXPECT_FALSE(Enabled(sheet, ID_APPLY_NOW));
    // Cancel does not take back what the move has applied: the description and its one undo step
    // are still there below.
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(std::u16string(TagAt(0)->GetDescription()), u"counts up");
  EXPECT_EQ(editor.GetUndoCount(), undoCount + 1);
  EXPECT_TRUE(Tags().IsModified());
}

// Only the six navigator buttons go; the address check stays, since it concerns the one tag shown.
// Pressing OK with nothing typed still reports the name, but leaves the table unmarked and raises
// no message.
TEST_F(TagSheetTest, SingleTagModeHidesTheNavigatorAndOkReportsTheName) {
  const INT_PTR result = RunSheet(Tags(), 1, true, [&](CTagPropertySheet& sheet) {
    CPropertyPage& page = *sheet.GetActivePage();
    for (UINT id : {kChooseButton, kNextButton, kPreviousButton, kNewButton, kDuplicateButton, kDeleteButton}) {
      EXPECT_FALSE(page.GetDlgItem(static_cast<int>(id))->IsWindowVisible()) << id;
    }
    EXPECT_TRUE(page.GetDlgItem(kValidateButton)->IsWindowVisible());
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(chosenName)), u"Ramp");
  EXPECT_FALSE(Tags().IsModified());
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TagSheetTest, AnApplyThatChangesNothingKeepsAnEarlierMark) {
  // The mark is set before the sheet opens and stands for an unsaved change made elsewhere. An
  // apply that wrote its own "nothing changed" result into the flag would lose it.
  TagAt(1)->SetModified(true);
  const int undoCount = editor.GetUndoCount();
  RunSheet(1, [&](CTagPropertySheet& sheet) {
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kDescriptionEdit, u"typed"));
    // Puts the stored text back, yet Apply stays enabled: the button follows the typing, not a
    // comparison with the tag. The comparison comes with the apply, which finds no difference and
    // adds no undo step.
    ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kDescriptionEdit, TagAt(1)->GetDescription()));
    ASSERT_TRUE(Enabled(sheet, ID_APPLY_NOW));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_TRUE(TagAt(1)->IsModified());
  EXPECT_EQ(editor.GetUndoCount(), undoCount);
}

// Names are compared without regard to case, so "ramp" collides with the tag Ramp. "COUNTER"
// matches only the edited tag itself, which does not count as taken, so a change of case alone
// goes through.
TEST_F(TagSheetTest, GeneralPageRefusesBadNames) {
  struct Case {
    const char16_t* name;
    UINT message;  // 0: accepted
  };
  const Case cases[] = {
      {u"", kMsgNameEmpty},
      {u"_Hidden", kMsgNameLeadingUnderscore},
      {u"ramp", kMsgNameTaken},
      {u"COUNTER", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    ScriptedMessageBoxes answers;
    RunSheet(0, [&](CTagPropertySheet& sheet) {
      ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kNameEdit, c.name));
      ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
      // A refused apply leaves the typed name pending and the button enabled; an accepted one
      // turns it off.
      EXPECT_EQ(Enabled(sheet, ID_APPLY_NOW), c.message != 0);
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
    if (c.message == 0) {
      EXPECT_TRUE(answers.Boxes().empty());
      EXPECT_EQ(std::u16string(TagAt(0)->GetName()), c.name);
    } else {
      ASSERT_EQ(answers.Boxes().size(), 1u);
      EXPECT_EQ(answers.Boxes()[0].text, ServerMessage(c.message));
    }
  }
}

// The check rewrites the edit when the driver accepts the address: "r7" becomes "R0007", with a
// capital letter and four digits. A refused address such as "Q1" stays as typed, and the one
// message box quotes it.
TEST_F(TagSheetTest, CheckingTheAddressNowShowsTheDriversForm) {
  struct Case {
    const char16_t* typed;
    const char16_t* shown;
    bool refused;
  };
  const Case cases[] = {{u"r7", u"R0007", false}, {u"Q1", u"Q1", true}};
  for (const Case& c : cases) {
    // Both typed addresses are two characters long, which this fixed length relies on; a row of
    // another length needs its real length here.
    SCOPED_TRACE(std::string(c.typed, c.typed + 2));
    ScriptedMessageBoxes answers{IDNO};  // the driver's explanation offers help
    RunSheet(0, [&](CTagPropertySheet& sheet) {
      CPropertyPage& page = *sheet.GetActivePage();
      // An empty address has nothing to check, so the button is off until text is typed again.
      ASSERT_TRUE(user::ReplaceText(page, kAddressEdit, u""));
      EXPECT_FALSE(Enabled(page, kValidateButton));
      ASSERT_TRUE(user::ReplaceText(page, kAddressEdit, c.typed));
      ASSERT_TRUE(user::Click(page, kValidateButton));
      EXPECT_EQ(Text(page, kAddressEdit), c.shown);
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
    ASSERT_EQ(answers.Boxes().size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_NE(answers.Boxes()[0].text.find(c.typed), std::u16string::npos);
    }
  }
}

// Speed is a Word, so its raw values end at 65535 and a raw high of 70000 is refused. Both ranges
// must rise strictly: 100 to 0 fails, and so does 5 to 5. A refused row leaves the tag without
// scaling and Apply still enabled.
TEST_F(TagSheetTest, ScalingPageChecksItsRanges) {
  struct Case {
    const char* name;
    const char16_t* rawLow;
    const char16_t* rawHigh;
    const char16_t* scaledLow;
    const char16_t* scaledHigh;
    UINT message;  // 0: accepted; 1: the library's range message
  };
  const Case cases[] = {
      {"rising ranges", u"0", u"100", u"0", u"10", 0},
      {"raw range falling", u"100", u"0", u"0", u"10", kMsgRangeNotRising},
      {"scaled range empty", u"0", u"100", u"5", u"5", kMsgRangeNotRising},
      {"raw high beyond a Word", u"0", u"70000", u"0", u"10", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedMessageBoxes answers;
    // The accepted row leaves its scaling on the tag; without this reset the next row would start
    // with the range edits already enabled.
    TagAt(2)->SetScaling(nullptr);
    RunSheet(2, [&](CTagPropertySheet& sheet) {
      // Page 1 is the scaling page. GetActivePage has to be asked again after the switch, because
      // the ranges live on that page and not on the general one.
      ASSERT_TRUE(sheet.SetActivePage(1));
      CPropertyPage& page = *sheet.GetActivePage();
      // The range edits open only once a scaling type is chosen.
      EXPECT_FALSE(Enabled(page, kRawLowEdit));
      ASSERT_TRUE(user::Click(page, kScalingLinear));
      EXPECT_TRUE(Enabled(page, kRawLowEdit));
      ASSERT_TRUE(user::ReplaceText(page, kRawLowEdit, c.rawLow));
      ASSERT_TRUE(user::ReplaceText(page, kRawHighEdit, c.rawHigh));
      ASSERT_TRUE(user::ReplaceText(page, kScaledLowEdit, c.scaledLow));
      ASSERT_TRUE(user::ReplaceText(page, kScaledHighEdit, c.scaledHigh));
      ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
      EXPECT_EQ(Enabled(sheet, ID_APPLY_NOW), c.message != 0);
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
    if (c.message == 0) {
      EXPECT_TRUE(answers.Boxes().empty());
      ASSERT_TRUE(TagAt(2)->IsScalingEnabled());
      EXPECT_EQ(TagAt(2)->GetScaling()->RawHigh, 100.0);
      continue;
    }
    EXPECT_FALSE(TagAt(2)->IsScalingEnabled());
    ASSERT_EQ(answers.Boxes().size(), 1u);
    if (c.message == 1) {
      // This text is not one of the server's own messages, so the test looks only for the limit
      // that it must name.
      EXPECT_NE(answers.Boxes()[0].text.find(u"65535"), std::u16string::npos);
    } else {
      EXPECT_EQ(answers.Boxes()[0].text, ServerMessage(c.message));
    }
  }
}

// The scaling page has to follow the data type chosen on the general page before anything is
// applied. The tag is still a Word with linear scaling when the page opens, yet it shows Boolean,
// has None checked and offers no other type. OK then stores the new type and drops the old
// scaling.
TEST_F(TagSheetTest, ABooleanTagTakesNoScaling) {
  CScaling scaling;
  scaling.Type = CScaling::kLinear;
  TagAt(2)->SetScaling(&scaling);
  RunSheet(2, [&](CTagPropertySheet& sheet) {
    CPropertyPage& general = *sheet.GetActivePage();
    ASSERT_TRUE(user::ReplaceText(general, kAddressEdit, u"R0005.1"));
    auto* types = general.GetDlgItemAs<CComboBox>(kDataTypeList);
    // The item is found by its text, so the test does not depend on the order of the types in the
    // list.
    ASSERT_TRUE(user::ChooseItem(general, kDataTypeList, types->FindStringExact(-1, DataTypeName(DATATYPE_BOOLEAN))));
    ASSERT_TRUE(sheet.SetActivePage(1));
    CPropertyPage& page = *sheet.GetActivePage();
    EXPECT_TRUE(page.IsDlgButtonChecked(kScalingNone));
    EXPECT_FALSE(Enabled(page, kScalingLinear));
    EXPECT_FALSE(Enabled(page, kScalingSquareRoot));
    EXPECT_FALSE(Enabled(page, kUnitsEdit));
    EXPECT_EQ(Text(page, kRawTypeText), u"Boolean");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(TagAt(2)->GetRawDataType(), DATATYPE_BOOLEAN);
  EXPECT_FALSE(TagAt(2)->IsScalingEnabled());
}

// The address is typed as "r9" and never checked by hand; OK stores it in the driver's form,
// R0009, and the tag is valid in the table.
TEST_F(TagSheetTest, ANewTagJoinsTheTableOnOk) {
  const INT_PTR result = RunSheet(-1, [&](CTagPropertySheet& sheet) {
    CPropertyPage& page = *sheet.GetActivePage();
    ASSERT_TRUE(user::ReplaceText(page, kNameEdit, u"Fresh"));
    ASSERT_TRUE(user::ReplaceText(page, kAddressEdit, u"r9"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(chosenName)), u"Fresh");
  auto* fresh = static_cast<CTag*>(Tags().Find(u"Fresh"));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(std::u16string(fresh->GetAddress()), u"R0009");
  EXPECT_TRUE(fresh->IsValid());
}

// A raw high of 40000 fits a Word, which ends at 65535, but not a Short, which ends at 32767. The
// new type is applied with either answer: Yes removes the scaling and leaves a valid tag, No keeps
// the scaling and leaves the tag invalid.
TEST_F(TagSheetTest, AScalingThatNoLongerFitsIsRemovedOrKept) {
  struct Case {
    int answer;
    bool scalingKept;
  };
  for (const Case c : {Case{IDYES, false}, Case{IDNO, true}}) {
    SCOPED_TRACE(c.answer);
    CScaling scaling;
    scaling.Type = CScaling::kLinear;
    scaling.RawHigh = 40000;  // beyond a Short
    // The first row leaves the tag a Short. Going back to Word makes the scaling fit again, so
    // that choosing Short is once more a real change.
    TagAt(2)->SetRawDataType(DATATYPE_WORD);
    TagAt(2)->SetScaling(&scaling);
    ScriptedMessageBoxes answers{c.answer};
    RunSheet(2, [&](CTagPropertySheet& sheet) {
      CPropertyPage& general = *sheet.GetActivePage();
      auto* types = general.GetDlgItemAs<CComboBox>(kDataTypeList);
      ASSERT_TRUE(user::ChooseItem(general, kDataTypeList, types->FindStringExact(-1, DataTypeName(DATATYPE_SHORT))));
      ASSERT_TRUE(user::Click(sheet, ID_APPLY_NOW));
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
    ASSERT_EQ(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].text, ServerMessage(kMsgScalingInvalid));
    EXPECT_EQ(TagAt(2)->GetRawDataType(), DATATYPE_SHORT);
    EXPECT_EQ(TagAt(2)->IsScalingEnabled(), c.scalingKept);
    EXPECT_EQ(TagAt(2)->IsValid(), !c.scalingKept);
  }
}

// The question comes before the list opens. Cancel keeps the sheet on Counter and the list closed;
// No opens the list and forgets the typed text; Yes applies the text first. After No or Yes the
// sheet moves to the tag picked, index 2.
TEST_F(TagSheetTest, ChoosingFromTheListAsksAboutPendingChanges) {
  struct Case {
    const char* name;
    int answer;
    bool listShown;
    const char16_t* counterDescription;  // after the sheet
    int shownIndex;
  };
  const Case cases[] = {
      {"cancel", IDCANCEL, false, u"", 0},
      {"drop the changes", IDNO, true, u"", 2},
      {"apply them", IDYES, true, u"noted", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts every row from an empty description, so that "noted" is a real change and a text left
    // by another row cannot pass for this row's result.
    TagAt(0)->SetDescription(u"");
    ScriptedMessageBoxes answers{c.answer};
    bool listShown = false;
    const auto pickSpeed = [&](CWnd& list) {
      listShown = true;
      auto* view = list.GetDlgItemAs<CListCtrl>(kTagList);
      // Speed is searched by its text, because its place in the list need not be its index in the
      // table.
      for (int item = 0; item < view->GetItemCount(); ++item) {
        if (view->GetItemText(item, 0) == CString(u"Speed")) {
          ASSERT_TRUE(user::ClickListItem(list, kTagList, item));
        }
      }
      ASSERT_TRUE(user::Click(list, IDOK));
    };
    RunSheet(0,
             [&](CTagPropertySheet& sheet) {
               ASSERT_TRUE(user::ReplaceText(*sheet.GetActivePage(), kDescriptionEdit, u"noted"));
               ASSERT_TRUE(user::Click(*sheet.GetActivePage(), kChooseButton));
               EXPECT_EQ(sheet.GetIndex(), c.shownIndex);
               ASSERT_TRUE(user::Click(sheet, IDCANCEL));
             },
             {pickSpeed});
    ASSERT_EQ(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].text, ServerMessage(kMsgApplyBeforeList));
    EXPECT_EQ(listShown, c.listShown);
    EXPECT_EQ(std::u16string(TagAt(0)->GetDescription()), c.counterDescription);
  }
}

// The copy joins the table at once and not on OK: it is still there after Cancel, as the fourth
// tag. Ramp's address R0002 counts on to 3, which the driver's form writes as R0003.
TEST_F(TagSheetTest, DuplicateAddsACopyWithTheNextAddress) {
  RunSheet(1, [&](CTagPropertySheet& sheet) {
    ASSERT_TRUE(user::Click(*sheet.GetActivePage(), kDuplicateButton));
    EXPECT_NE(sheet.GetTag(), TagAt(1));
    // The sheet's index and tag pointer must go on naming the same record after the table has
    // grown.
    EXPECT_EQ(Tags().GetAt(sheet.GetIndex()), sheet.GetTag());
    EXPECT_EQ(Text(*sheet.GetActivePage(), kAddressEdit), std::u16string(sheet.GetTag()->GetAddress()));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  ASSERT_EQ(Tags().GetCount(), 4);
  std::vector<std::u16string> addresses;
  // All addresses are collected, since the test does not assume where in the table the copy goes.
  for (int i = 0; i < Tags().GetCount(); ++i) addresses.emplace_back(TagAt(i)->GetAddress());
  EXPECT_NE(std::find(addresses.begin(), addresses.end(), u"R0003"), addresses.end());
}

// With no neighbour left to show, the sheet falls back to a new tag at index -1, with an empty
// name and Delete off. As with the duplicate, Cancel does not undo it.
TEST_F(TagSheetTest, DeletingTheOnlyTagLeavesANewTag) {
  CTagGroup* group = static_cast<CTagGroup*>(device->GetTagGroupTable()->GetAt(0));
  CTagTable& inner = *group->GetTagTable();
  ASSERT_EQ(inner.GetCount(), 1);
  RunSheet(inner, 0, false, [&](CTagPropertySheet& sheet) {
    ASSERT_TRUE(user::Click(*sheet.GetActivePage(), kDeleteButton));
    EXPECT_EQ(sheet.GetIndex(), -1);
    EXPECT_EQ(Text(*sheet.GetActivePage(), kNameEdit), u"");
    EXPECT_FALSE(Enabled(*sheet.GetActivePage(), kDeleteButton));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(inner.GetCount(), 0);
}

// OK is off when the dialog opens and on a device, and comes on at a tag. A double click on the
// tag closes the dialog with IDOK, and the path joins the names of channel, device and tag with
// dots.
TEST_F(TagSheetTest, BrowseEnablesOkForTagsOnly) {
  CTagBrowseDlg dialog(project, nullptr);
  ScriptedDialogs dialogs{[&](CWnd& shown) {
    auto* tree = shown.GetDlgItemAs<CTreeCtrl>(kBrowseTree);
    EXPECT_FALSE(Enabled(shown, IDOK));
    // The advanced tags' root first, then the channels.
    const HTREEITEM channel = tree->GetNextSiblingItem(tree->GetRootItem());
    ASSERT_NE(channel, nullptr);
    const HTREEITEM deviceItem = tree->GetChildItem(channel);
    ASSERT_TRUE(user::ClickTreeItem(tree->m_hWnd, deviceItem));
    EXPECT_FALSE(Enabled(shown, IDOK));
    // A device's children need not all be tags, so the search goes by text through the siblings
    // and ends at null when the name is missing.
    HTREEITEM tag = tree->GetChildItem(deviceItem);
    while (tag != nullptr && tree->GetItemText(tag) != CString(u"Counter")) tag = tree->GetNextSiblingItem(tag);
    ASSERT_NE(tag, nullptr);
    ASSERT_TRUE(user::ClickTreeItem(tree->m_hWnd, tag));
    EXPECT_TRUE(Enabled(shown, IDOK));
    ASSERT_TRUE(user::DoubleClickTreeItem(tree->m_hWnd, tag));
  }};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(dialog.GetPath())), u"Channel1.Device1.Counter");
}

}  // namespace
}  // namespace nx::ui::tags

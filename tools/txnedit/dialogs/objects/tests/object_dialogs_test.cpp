// The object, format, table, key and buffer dialogs as a user fills them, headless by control
// ID: the names they refuse, the formats they offer and reset, lengths in their units, the
// table's duplicates, the key's length and the buffers' hex and ASCII forms.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/user_input.h"
#include "tests/support/temp_folder.h"
#include "tools/txnedit/dialogs/objects/format_properties.h"
#include "tools/txnedit/dialogs/objects/format_table_dialog.h"
#include "tools/txnedit/dialogs/objects/function_block_dialog.h"
#include "tools/txnedit/dialogs/objects/group_block_dialogs.h"
#include "tools/txnedit/dialogs/objects/init_buffers_dialog.h"
#include "tools/txnedit/dialogs/objects/tag_dialog.h"
#include "tools/txnedit/dialogs/objects/unsolicited_key_dialog.h"
#include "tools/txnedit/editor/editor_help.h"
#include "tools/txnedit/model/tag_group.h"

namespace nx::txnedit {
namespace {

using nx::ui::user::ChooseItem;
using nx::ui::user::Click;
using nx::ui::user::ReplaceText;
using namespace nx::txn;
using Steps = std::function<void(CWnd&)>;

std::vector<std::u16string> Texts(const nx::ui::ScriptedMessageBoxes& boxes) {
  std::vector<std::u16string> texts;
  for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
  return texts;
}

CString TextOf(CWnd& dialog, UINT id) {
  CString text;
  dialog.GetDlgItemText(static_cast<int>(id), text);
  return text;
}

bool Enabled(CWnd& dialog, UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }

CComboBox& Box(CWnd& dialog, UINT id) { return *static_cast<CComboBox*>(dialog.GetDlgItem(static_cast<int>(id))); }

// The entry of a combo box with that text.
int EntryOf(CWnd& dialog, UINT id, const WCHAR* text) { return Box(dialog, id).FindStringExact(-1, text); }

class ObjectDialogsTest : public ::testing::Test {
 protected:
  ObjectDialogsTest() {
    nx::ui::RegisterUiThread();
    // The tree's part in a removal: the object goes out of its table and is destroyed.
    document_.SetViewUpdate([this](ViewHint hint, CTableObj* object) {
      hints_.push_back(static_cast<int>(hint));
      if (hint == ViewHint::kTagRemoved) object->Delete();
    });
  }

  // Runs `dialog` with the user's steps, then cancels what is still open.
  template <typename Dialog>
  INT_PTR Run(Dialog& dialog, std::initializer_list<Steps> steps) {
    nx::ui::ScriptedDialogs script;
    for (const Steps& step : steps) script.Then(step);
    return dialog.DoModal();
  }

  CTxnDeviceProfile& Profile() { return document_.GetDeviceProfile(); }

  TempFolder dir_;
  TxnEditorGlobals globals_{dir_.Wide("GlobalSwap.tmp")};
  CTxnEditorLink link_{dir_.Wide("GASwap.tmp"), nx::sync::NamedObjectScope{u"dialogs-test", std::nullopt}};
  CGADocument document_{link_, globals_};
  std::vector<int> hints_;
};

TEST_F(ObjectDialogsTest, NamesStartWithALetterOrDigitAndAreFreeAtTheirLevel) {
  auto* tank = new CTxnTag;
  tank->SetName(u"Tank");
  ASSERT_TRUE(Profile().AddTag(tank));
  nx::ui::ScriptedMessageBoxes boxes;
  CTxnTagDlg dialog(document_, nullptr, Profile().GetTags());
  EXPECT_EQ(Run(dialog, {[](CWnd& shown) {
                  for (const char16_t* name : {u"_Tank", u"tank", u"", u"1Tank"}) {
                    ReplaceText(shown, CTxnTagDlg::kName, name);
                    Click(shown, IDOK);
                  }
                }}),
            IDOK);
  EXPECT_EQ(Texts(boxes),
            (std::vector<std::u16string>{u"Names must start with a letter or digit.",
                                         u"A tag with the specified name already exists at the current level.",
                                         u"Please enter a name."}));
  EXPECT_NE(Profile().GetTags().Find(u"1Tank"), nullptr);
  EXPECT_EQ(hints_, (std::vector<int>{9})) << "tag added";
  EXPECT_TRUE(document_.IsModified());

  auto* group = new CTxnTagGroup;
  group->SetName(u"Line");
  ASSERT_TRUE(Profile().AddTagGroup(group));
  CTxnTagBlockDlg block(document_, nullptr, Profile().GetTagBlocks(), Profile().GetTagGroups());
  EXPECT_EQ(Run(block, {[](CWnd& shown) {
                  ReplaceText(shown, CTxnGroupBlockDlg::kBlockName, u"line");
                  Click(shown, IDOK);
                }}),
            IDCANCEL);
  EXPECT_EQ(Texts(boxes).back(), u"Tag groups and blocks at same level must not have same name.");
  EXPECT_EQ(Profile().GetTagBlocks().GetCount(), 0);
}

TEST_F(ObjectDialogsTest, TheFormatListFollowsTheDataTypeAndANewFormatTakesItsDefaults) {
  auto* tag = new CTxnTag;
  tag->SetName(u"Level");
  tag->SetDataType(6);  // Long
  tag->GetDataFormat().SetFormatAndDefaults(5);
  ASSERT_TRUE(Profile().AddTag(tag));
  CTxnTagDlg dialog(document_, tag, Profile().GetTags());
  std::vector<CString> dates;
  CString before;
  CString after;
  Run(dialog, {[&](CWnd& shown) {
                 EXPECT_EQ(TextOf(shown, CTxnTagDlg::kDataLength), CString(u"Data length:  4"));
                 EXPECT_FALSE(Enabled(shown, CTxnTagDlg::kFormatProperties));
                 ChooseItem(shown, CTxnTagDlg::kFormat, EntryOf(shown, CTxnTagDlg::kFormat, u"ASCII Integer  [+dddd]"));
                 EXPECT_TRUE(Enabled(shown, CTxnTagDlg::kFormatProperties));
                 before = TextOf(shown, CTxnTagDlg::kDataLength);
                 Click(shown, CTxnTagDlg::kFormatProperties);  // the user turns fixed length off
                 after = TextOf(shown, CTxnTagDlg::kDataLength);
                 ChooseItem(shown, CTxnTagDlg::kDataType, EntryOf(shown, CTxnTagDlg::kDataType, u"Date"));
                 CComboBox& formats = Box(shown, CTxnTagDlg::kFormat);
                 for (int i = 0; i < formats.GetCount(); ++i) {
                   CString text;
                   formats.GetLBText(i, text);
                   dates.push_back(text);
                 }
               },
               [](CWnd& properties) {
                 Click(properties, 1100);  // "&Fixed length"
                 Click(properties, IDOK);
               }});
  EXPECT_EQ(before, CString(u"Data length:  1"));
  EXPECT_EQ(after, CString(u"Data length:  variable"));
  ASSERT_EQ(dates.size(), 6u) << "the formats 53 to 58";
  EXPECT_EQ(dates[0], CString(u"Short Date [MM/DD/YYYY]"));
  EXPECT_EQ(tag->GetDataFormat().GetFormat(), 5u) << "cancelled: the tag keeps its format";
}

TEST_F(ObjectDialogsTest, NextPreviousAndDeleteWalkTheTable) {
  for (const char16_t* name : {u"A", u"B"}) {
    auto* tag = new CTxnTag;
    tag->SetName(name);
    ASSERT_TRUE(Profile().AddTag(tag));
  }
  CTxnTagDlg dialog(document_, static_cast<CTxnTag*>(Profile().GetTags().GetAt(0)), Profile().GetTags());
  Run(dialog, {[](CWnd& shown) {
        EXPECT_FALSE(Enabled(shown, CTxnTagDlg::kPrevious));
        Click(shown, CTxnTagDlg::kNext);
        EXPECT_EQ(TextOf(shown, CTxnTagDlg::kName), CString(u"B"));
        EXPECT_FALSE(Enabled(shown, CTxnTagDlg::kNext)) << "the last tag";
        Click(shown, CTxnTagDlg::kDelete);
        EXPECT_EQ(TextOf(shown, CTxnTagDlg::kName), CString(u"A")) << "the last one left";
        Click(shown, CTxnTagDlg::kDelete);
        EXPECT_EQ(TextOf(shown, CTxnTagDlg::kName), CString(u"Tag_1")) << "a new tag";
        for (const UINT button :
             {CTxnTagDlg::kPrevious, CTxnTagDlg::kNext, CTxnTagDlg::kDuplicate, CTxnTagDlg::kDelete})
          EXPECT_FALSE(Enabled(shown, button));
        EXPECT_TRUE(Enabled(shown, CTxnTagDlg::kNew));
      }});
  EXPECT_EQ(Profile().GetTags().GetCount(), 0) << "cancelled after: the deletions stay";
}

TEST_F(ObjectDialogsTest, ReadOnlyWarnsOfTheWriteTransactionItLoses) {
  auto* tag = new CTxnTag;
  tag->SetName(u"Valve");
  auto* write = new CTxnTransaction(kTxnWrite);
  ASSERT_TRUE(write->InsertCommand(CTxnCommand::Create(kStepTransmit), 0));
  ASSERT_TRUE(tag->AddTransaction(write));
  ASSERT_TRUE(Profile().AddTag(tag));
  nx::ui::ScriptedMessageBoxes boxes{IDCANCEL};
  CTxnTagDlg dialog(document_, tag, Profile().GetTags());
  Run(dialog, {[](CWnd& shown) {
        ChooseItem(shown, CTxnTagDlg::kClientAccess, 0);
        EXPECT_EQ(Box(shown, CTxnTagDlg::kClientAccess).GetCurSel(), 1) << "Cancel keeps Read/Write";
      }});
  EXPECT_EQ(Texts(boxes),
            (std::vector<std::u16string>{u"By selecting \"Read Only\", you will lose an existing Write Transaction."}));
}

// The format dialog of the code run with the user's steps; the format as it left it.
CTxnDataFormat RunFormat(DWORD code, DWORD length, const Steps& steps, CTxnFormatTable* table = nullptr) {
  CTxnDataFormat format;
  format.SetFormatAndDefaults(code);
  format.SetDataLength(length);
  CTxnFormatTable own;
  nx::ui::ScriptedDialogs script{steps};
  OpenFormatProperties(format, table != nullptr ? *table : own, nullptr);
  return format;
}

TEST_F(ObjectDialogsTest, StringLengthsAreShownAndCheckedInTheirUnits) {
  nx::ui::ScriptedMessageBoxes boxes;
  CString shown;
  const auto enter = [&shown](const char16_t* length) {
    return [&shown, length](CWnd& dialog) {
      shown = TextOf(dialog, 1101);
      ReplaceText(dialog, 1101, length);
      Click(dialog, IDOK);
    };
  };
  EXPECT_EQ(RunFormat(36, 2, enter(u"7")).GetDataLength(), 2u);
  EXPECT_EQ(Texts(boxes).back(), u"String length must be even number of ASCII Hex bytes.");
  EXPECT_EQ(RunFormat(60, 20, enter(u"12")).GetDataLength(), 24u);
  EXPECT_EQ(shown, CString(u"10")) << "Unicode: characters";
  EXPECT_EQ(RunFormat(66, 6, enter(u"12")).GetDataLength(), 9u);
  EXPECT_EQ(shown, CString(u"8")) << "packed 6-bit: four characters in three bytes";
  EXPECT_EQ(RunFormat(66, 6, enter(u"10")).GetDataLength(), 6u);
  EXPECT_EQ(Texts(boxes).back(), u"String length must be a multiple of four.");
  const std::size_t said = boxes.Boxes().size();
  EXPECT_EQ(RunFormat(59, 2, enter(u"1")).GetDataLength(), 2u) << "alternating bytes: at least two";
  ASSERT_EQ(boxes.Boxes().size(), said + 1);
  EXPECT_NE(Texts(boxes).back().find(u"8192"), std::u16string::npos) << "the range's message names its bounds";
}

TEST_F(ObjectDialogsTest, BitRangesFitTheRawFormat) {
  nx::ui::ScriptedMessageBoxes boxes;
  CTxnDataFormat refused = RunFormat(32, 1, [](CWnd& dialog) {
    ChooseItem(dialog, 1112, 1);  // 16-bit Intel
    ReplaceText(dialog, 1108, u"12");
    ReplaceText(dialog, 1110, u"5");
    Click(dialog, IDOK);
  });
  EXPECT_EQ(Texts(boxes), (std::vector<std::u16string>{u"Last bit specified exceeds data size."}));
  EXPECT_EQ(refused.GetOption(0), 0);
  CString cut;
  CTxnDataFormat narrowed = RunFormat(32, 1, [&cut](CWnd& dialog) {
    ChooseItem(dialog, 1112, 3);  // 32 bits
    ReplaceText(dialog, 1108, u"20");
    ChooseItem(dialog, 1112, 0);  // 8 bits
    cut = TextOf(dialog, 1108);
    ReplaceText(dialog, 1110, u"1");
    Click(dialog, IDOK);
  });
  EXPECT_EQ(cut, CString(u"7"));
  EXPECT_EQ(narrowed.GetOption(0), 7);
  EXPECT_EQ(narrowed.GetOption(2), 0);
  EXPECT_EQ(narrowed.GetDataLength(), 1u);
}

TEST_F(ObjectDialogsTest, ADateAndTimeInAsciiWithEveryDelimiterTakesThirtyBytes) {
  CTxnDataFormat format = RunFormat(58, 12, [](CWnd& dialog) {
    Click(dialog, 1116);  // ASCII
    Click(dialog, 1118);  // AM/PM
    Click(dialog, IDOK);
  });
  EXPECT_EQ(format.GetDataLength(), 30u);
  EXPECT_EQ(format.GetOption(0), 1);
  EXPECT_EQ(format.GetOption(2), 47) << "the date delimiter kept";
}

TEST_F(ObjectDialogsTest, TheFormatTableRefusesDuplicatesAndChangesOnlyOnOk) {
  CTxnFormatTable& table = Profile().GetFormatTable();
  table.SetDataCharacterCount(4);
  auto* kilo = new CTxnFormatItem;
  kilo->SetFormatCharacter('K');
  kilo->SetMultiplier(0, 3);
  ASSERT_TRUE(table.AddItem(kilo));
  LONG sign = -1;
  LONG exponent = -1;
  CTxnFormatCharacterDlg::MultiplierOf(19, sign, exponent);
  EXPECT_EQ(std::make_pair(sign, exponent), std::make_pair(LONG{0}, LONG{0}));
  CTxnFormatCharacterDlg::MultiplierOf(0, sign, exponent);
  EXPECT_EQ(std::make_pair(sign, exponent), std::make_pair(LONG{1}, LONG{-6}));

  nx::ui::ScriptedMessageBoxes boxes;
  {
    CTxnFormatTableDlg dialog(table);
    Run(dialog, {[](CWnd& shown) {
                   EXPECT_FALSE(Enabled(shown, CTxnFormatTableDlg::kEdit));
                   Click(shown, CTxnFormatTableDlg::kNew);
                   nx::ui::user::ClickListItem(shown, CTxnFormatTableDlg::kItems, 0);
                   Click(shown, CTxnFormatTableDlg::kDelete);
                 },
                 [](CWnd& character) {
                   ChooseItem(character, CTxnFormatCharacterDlg::kCharacter, 'K');
                   ChooseItem(character, CTxnFormatCharacterDlg::kMultiplier, 20);
                   Click(character, IDOK);
                   ChooseItem(character, CTxnFormatCharacterDlg::kCharacter, 'M');
                   ChooseItem(character, CTxnFormatCharacterDlg::kMultiplier, 22);  // +1.0E+03, K's
                   Click(character, IDOK);
                   ChooseItem(character, CTxnFormatCharacterDlg::kMultiplier, 25);
                   Click(character, IDOK);
                 }});
  }
  EXPECT_EQ(Texts(boxes), (std::vector<std::u16string>{u"Duplicate format character or multiplier not allowed.",
                                                       u"Duplicate format character or multiplier not allowed."}));
  ASSERT_EQ(table.GetCount(), 1) << "cancelled: the table as it was";

  CTxnFormatTableDlg zero(table);
  Run(zero, {[](CWnd& shown) {
        ReplaceText(shown, CTxnFormatTableDlg::kDataCharacters, u"0");
        Click(shown, IDOK);
        ReplaceText(shown, CTxnFormatTableDlg::kDataCharacters, u"5");
        Click(shown, IDOK);
      }});
  EXPECT_EQ(Texts(boxes).size(), 4u);
  EXPECT_EQ(Texts(boxes)[2], u"Data length must be greater than zero.");
  EXPECT_EQ(Texts(boxes)[3].substr(0, 54), u"Warning, make sure previously defined tag format prope");
  EXPECT_EQ(table.GetDataCharacterCount(), 5);
}

TEST_F(ObjectDialogsTest, TheKeyHasTheLengthTheDeviceAsksFor) {
  Profile().SetKeyLength(3);
  auto* tag = new CTxnTag;
  ASSERT_TRUE(Profile().AddTag(tag));
  auto* unsolicited = new CTxnTransaction(kTxnUnsolicited);
  ASSERT_TRUE(tag->AddTransaction(unsolicited));
  nx::ui::ScriptedMessageBoxes boxes;
  CTxnUnsolicitedKeyDlg dialog(document_, *unsolicited);
  EXPECT_EQ(Run(dialog, {[](CWnd& shown) {
                  for (const int code : {'A', 'B', 'C', 'D'}) {
                    ChooseItem(shown, CTxnUnsolicitedKeyDlg::kCharacters, code);
                    Click(shown, CTxnUnsolicitedKeyDlg::kAdd);
                  }
                  ChooseItem(shown, CTxnUnsolicitedKeyDlg::kKey, 1);
                  Click(shown, CTxnUnsolicitedKeyDlg::kRemove);
                  Click(shown, IDOK);
                  ChooseItem(shown, CTxnUnsolicitedKeyDlg::kCharacters, 'Z');
                  Click(shown, CTxnUnsolicitedKeyDlg::kAdd);
                  Click(shown, IDOK);
                }}),
            IDOK);
  EXPECT_EQ(Texts(boxes), (std::vector<std::u16string>{
                              u"Cannot add another key character.",
                              u"Warning, not all key characters defined!\n  Channel requires a key length of 3."}));
  EXPECT_EQ(dialog.Key(), (std::vector<BYTE>{'A', 'C', 'Z'})) << "the others kept their order";
  BYTE key[32] = {};
  ASSERT_EQ(unsolicited->GetUnsolicitedKey(key, sizeof key), 3u);
  EXPECT_EQ(key[1], 'C');
}

TEST_F(ObjectDialogsTest, BuffersInHexAndAscii) {
  const BYTE ab[] = {0x41, 0x42};
  ASSERT_TRUE(Profile().SetStartupBuffer(ab, 2, 4));
  const BYTE cr[] = {0x0D};
  ASSERT_TRUE(Profile().SetStartupBuffer(cr, 1, 5));
  const BYTE x[] = {0x58};
  ASSERT_TRUE(globals_.Buffers().SetStartup(x, 1, 6));
  ASSERT_TRUE(globals_.Buffers().SetStartup(x, 1, 7));
  nx::ui::ScriptedMessageBoxes boxes{IDOK, IDNO};
  CTxnInitBuffersDlg dialog(document_);
  Run(dialog, {[](CWnd& shown) {
        using Dialog = CTxnInitBuffersDlg;
        ReplaceText(shown, Dialog::kScratchNumber, u"5");
        EXPECT_EQ(TextOf(shown, Dialog::kData), CString(u"41 42"));
        Click(shown, Dialog::kAscii);
        EXPECT_EQ(TextOf(shown, Dialog::kData), CString(u"AB"));
        ReplaceText(shown, Dialog::kScratchNumber, u"6");
        EXPECT_EQ(TextOf(shown, Dialog::kData), CString(u"-- Cannot display as ASCII string. Edit in Hex mode. --"));
        EXPECT_FALSE(Enabled(shown, Dialog::kData));
        Click(shown, Dialog::kHex);
        ReplaceText(shown, Dialog::kData, u"41 4");
        Click(shown, Dialog::kSave);
        // Unsaved changes: the user says No and they go.
        ReplaceText(shown, Dialog::kScratchNumber, u"1");
        Click(shown, Dialog::kGlobal);
        ReplaceText(shown, Dialog::kGlobalNumber, u"7");
        ReplaceText(shown, Dialog::kData, u"");
        Click(shown, Dialog::kSave);
      }});
  EXPECT_EQ(Texts(boxes), (std::vector<std::u16string>{u"Please correct format of hex data and retry save.",
                                                       u"Do you want to save changes to last buffer selection?"}));
  EXPECT_EQ(Profile().GetStartupBufferSize(5), 1u) << "not saved";
  EXPECT_EQ(globals_.Buffers().GetStartupSize(6), 0u) << "global buffer 7 cleared";
  EXPECT_EQ(globals_.Buffers().GetStartupSize(7), 1u) << "buffer 8 kept";
}

TEST_F(ObjectDialogsTest, ABufferHoldsAtMost8192Bytes) {
  const std::vector<BYTE> full(8192, 0x41);
  ASSERT_TRUE(Profile().SetStartupBuffer(full.data(), full.size(), 0));
  CTxnInitBuffersDlg dialog(document_);
  Run(dialog, {[](CWnd& shown) {
        ChooseItem(shown, CTxnInitBuffersDlg::kCharacters, 'B');
        shown.SendMessage(WM_COMMAND, MAKEWPARAM(CTxnInitBuffersDlg::kCharacters, LBN_DBLCLK),
                          reinterpret_cast<LPARAM>(shown.GetDlgItem(CTxnInitBuffersDlg::kCharacters)->m_hWnd));
        nx::ui::user::Type(shown.GetDlgItem(CTxnInitBuffersDlg::kData)->m_hWnd, u" 42");
      }});
  EXPECT_EQ(dialog.WorkingCopy().size(), 8192u) << "the 8,193rd byte refused";
}

TEST_F(ObjectDialogsTest, AFunctionBlocksNameIsFreeInTheGlobalProfile) {
  CTxnFunctionBlockTable& blocks = globals_.Profile().GetFunctionBlocks();
  auto* crc = new CTxnFunctionBlock;
  crc->SetName(u"Crc");
  ASSERT_TRUE(globals_.Profile().AddFunctionBlock(crc));
  nx::ui::ScriptedMessageBoxes boxes;
  CTxnFunctionBlockDlg dialog(document_, nullptr, blocks);
  EXPECT_EQ(Run(dialog, {[](CWnd& shown) {
                  ReplaceText(shown, CTxnFunctionBlockDlg::kName, u"CRC");
                  Click(shown, IDOK);
                  ReplaceText(shown, CTxnFunctionBlockDlg::kName, u"Frame");
                  ReplaceText(shown, CTxnFunctionBlockDlg::kDescription, u"header and trailer");
                  Click(shown, IDOK);
                }}),
            IDOK);
  EXPECT_EQ(
      Texts(boxes),
      (std::vector<std::u16string>{u"A Function Block with the specified name already exists at the current level."}));
  auto* frame = static_cast<CTxnFunctionBlock*>(blocks.Find(u"Frame"));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetDescription(), CString(u"header and trailer"));
  EXPECT_EQ(hints_, (std::vector<int>{18}));
}

TEST_F(ObjectDialogsTest, EachDialogsHelpOpensItsTopic) {
  std::vector<std::pair<ULONG_PTR, UINT>> requests;
  SetEditorHelp([&requests](ULONG_PTR data, UINT command) { requests.emplace_back(data, command); });
  const auto help = [](CWnd& shown) { Click(shown, IDHELP); };
  CTxnTagDlg tag(document_, nullptr, Profile().GetTags());
  Run(tag, {help});
  CTxnInitBuffersDlg buffers(document_);
  Run(buffers, {help});
  RunFormat(61, 2, help);
  RunFormat(57, 5, help);
  SetEditorHelp({});
  EXPECT_EQ(requests, (std::vector<std::pair<ULONG_PTR, UINT>>{
                          {5103, HELP_CONTEXT}, {5310, HELP_CONTEXT}, {5314, HELP_CONTEXT}, {5312, HELP_CONTEXT}}));
}

}  // namespace
}  // namespace nx::txnedit

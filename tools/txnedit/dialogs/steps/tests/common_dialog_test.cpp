// What every step dialog shares: which kinds have one and its caption and help, the
// insertion of a new step on OK and its end on Cancel, the character texts and picker, the
// buffer numbers' range checks and the test dialogs' working actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog_layout_check.h"
#include "platform/ui/dialog_template.h"
#include "tools/txnedit/editor/display_texts.h"
#include "tools/txnedit/dialogs/steps/step_texts.h"
#include "tools/txnedit/dialogs/steps/tests/step_dialog_test_support.h"

namespace nx::txnedit::steps::testing {
namespace {

struct DialogOfKind {
  unsigned kind;
  const char16_t* caption;
  UINT help;
};
constexpr DialogOfKind kDialogs[] = {
    {5, u"Go To command properties", 5210},
    {7, u"Label command properties", 5211},
    {8, u"Log Event command properties", 5212},
    {9, u"Read Response command properties", 5205},
    {10, u"Test Character command properties", 5208},
    {11, u"Test Check Sum command properties", 5209},
    {12, u"Test Device ID command properties", 5207},
    {14, u"Update Tag command properties", 5206},
    {15, u"Write Character command properties", 5202},
    {16, u"Write Check Sum  command properties", 5204},
    {17, u"Write Data command parameters", 5216},
    {18, u"Write Device ID command properties", 5201},
    {19, u" Write String command properties", 5203},
    {20, u"Pause command parameters", 5213},
    {21, u"Copy Buffer command parameters", 5214},
    {22, u"Modify Byte command parameters", 5215},
    {25, u"Seek Character command properties", 5318},
    {26, u"Move Buffer Pointer command properties", 5317},
    {27, u"Test String command properties", 5319},
    {28, u"Control Serial Line command properties", 5320},
    {29, u"Test Bit Within Byte command properties", 5321},
    {30, u"Set Event Counter command properties", 5322},
    {31, u"Write Event Counter command properties", 5323},
    {32, u"Handle Escape Characters", 5324},
    {33, u"Add Comment", 5325},
    {34, u"Insert Function Block", 5326},
    {35, u"Test Frame Length command properties", 5327},
    {36, u"Compare Buffer command parameters", 5328},
};

using StepDialogCommonTest = StepDialogTest;

TEST_F(StepDialogCommonTest, EachKindWithSettingsHasItsDialogWithCaptionAndHelpAndTheOthersNone) {
  for (const DialogOfKind& dialog : kDialogs) {
    SCOPED_TRACE(dialog.kind);
    EXPECT_TRUE(HasStepDialog(dialog.kind));
    helpShown.clear();
    EXPECT_FALSE(Run(dialog.kind, nullptr, [](CWnd& shownDialog) { ASSERT_TRUE(Click(shownDialog, IDHELP)); }));
    EXPECT_EQ(shown, (std::vector<std::u16string>{dialog.caption}));
    EXPECT_EQ(helpShown, (std::vector<UINT>{dialog.help}));
  }
  for (unsigned kind : {1u, 2u, 3u, 4u, 6u, 13u, 23u, 24u, 37u, 38u, 39u}) {
    EXPECT_FALSE(HasStepDialog(kind)) << kind;
    EXPECT_FALSE(Run(kind, nullptr, [](CWnd&) { ADD_FAILURE() << "no dialog expected"; }));
  }
  EXPECT_EQ(Steps().GetCount(), 0);
}

TEST_F(StepDialogCommonTest, CancellingANewStepLeavesTheTransactionUnchanged) {
  // AddressSanitizer reports the new step if the dialog does not free it.
  EXPECT_FALSE(Run(txn::kStepPause, nullptr, [](CWnd& dialog) { ASSERT_TRUE(Click(dialog, IDCANCEL)); }));
  EXPECT_EQ(Steps().GetCount(), 0);
}

TEST_F(StepDialogCommonTest, ANewStepIsInsertedAtItsPositionUnderTheNextFreeName) {
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Steps().InsertCommand(txn::CTxnCommand::Create(txn::kStepTransmit), i));
  txn::CTxnCommand* first = Steps().GetAt(0);
  txn::CTxnCommand* second = Steps().GetAt(1);
  EXPECT_TRUE(Run(
      txn::kStepPause, nullptr, [](CWnd& dialog) { EXPECT_TRUE(PressOk(dialog)); }, &Steps(), 1));
  ASSERT_EQ(Steps().GetCount(), 3);
  EXPECT_EQ(Steps().GetAt(0), first);
  EXPECT_EQ(Steps().GetAt(1)->GetKind(), txn::kStepPause);
  EXPECT_EQ(Text(Steps().GetAt(1)->GetName()), u"Command_3");
  EXPECT_EQ(Steps().GetAt(2), second);
}

TEST_F(StepDialogCommonTest, OkOnAStepOfTheTableChangesItInPlaceAndCancelLeavesIt) {
  auto* pause = static_cast<txn::CTxnPauseCmd*>(txn::CTxnCommand::Create(txn::kStepPause));
  ASSERT_TRUE(Steps().InsertCommand(pause, 0));
  EXPECT_FALSE(Run(txn::kStepPause, pause, [](CWnd& dialog) {
    ASSERT_TRUE(Type(dialog, ids::kCount, u"500"));
    ASSERT_TRUE(Type(dialog, ids::kDescription, u"settle"));
  }));
  EXPECT_EQ(pause->milliseconds, 10u);
  EXPECT_TRUE(Run(txn::kStepPause, pause, [](CWnd& dialog) {
    EXPECT_EQ(ControlText(dialog, ids::kCount), u"10");
    EXPECT_EQ(dialog.GetDlgItemAs<CEdit>(static_cast<int>(ids::kCount))->GetLimitText(), 4u);
    ASSERT_TRUE(Type(dialog, ids::kCount, u"500"));
    ASSERT_TRUE(Type(dialog, ids::kDescription, u"settle"));
    EXPECT_TRUE(PressOk(dialog));
  }));
  EXPECT_EQ(Steps().GetCount(), 1);
  EXPECT_EQ(pause->milliseconds, 500u);
  EXPECT_EQ(Text(pause->GetDescription()), u"settle");
}

TEST_F(StepDialogCommonTest, StoredValuesOutsideTheListsOpenAsNoChoiceOrTheFirstEntry) {
  auto* test = static_cast<txn::CTxnTestCharacterCmd*>(txn::CTxnCommand::Create(txn::kStepTestCharacter));
  test->buffer.kind = 9;
  auto* response = static_cast<txn::CTxnReadResponseCmd*>(txn::CTxnCommand::Create(txn::kStepReadResponse));
  response->frameType = 7;
  auto* checkSum = static_cast<txn::CTxnTestCheckSumCmd*>(txn::CTxnCommand::Create(txn::kStepTestCheckSum));
  checkSum->checksumKind = 99;
  for (txn::CTxnCommand* step : std::initializer_list<txn::CTxnCommand*>{test, response, checkSum})
    ASSERT_TRUE(Steps().InsertCommand(step, Steps().GetCount()));
  EXPECT_TRUE(Run(txn::kStepTestCharacter, test, [](CWnd& dialog) {
    for (DWORD kind : {txn::kBufferRead, txn::kBufferWrite, txn::kBufferScratch, txn::kBufferGlobal})
      EXPECT_FALSE(IsChecked(dialog, ids::kBufferOption + kind));
    EXPECT_TRUE(PressOk(dialog));
  }));
  EXPECT_EQ(test->buffer.kind, 9u);  // no option chosen: the kind stays
  EXPECT_TRUE(Run(txn::kStepReadResponse, response, [](CWnd& dialog) { EXPECT_TRUE(PressOk(dialog)); }));
  EXPECT_EQ(response->frameType, 0u);
  EXPECT_TRUE(Run(txn::kStepTestCheckSum, checkSum, [](CWnd& dialog) {
    EXPECT_EQ(SelectedText(dialog, ids::kCheckSumType), u"(none)");
    EXPECT_EQ(SelectedText(dialog, ids::kFormat), u"8-bit Intel  [hi]");
    EXPECT_TRUE(PressOk(dialog));
  }));
  EXPECT_EQ(checkSum->checksumKind, 3u);  // the first row
  // A function block's transaction has no tag to offer.
  txn::CTxnTransaction functionSteps(txn::kTxnFunctionBlock);
  auto* update = MakeStep<txn::CTxnUpdateTagCmd>(
      txn::kStepUpdateTag,
      [](CWnd& dialog) {
        EXPECT_EQ(Combo(dialog, ids::kChoice).GetCount(), 0);
        EXPECT_TRUE(PressOk(dialog));
      },
      &functionSteps.GetCommands());
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(Text(update->tagName), u"");
}

TEST_F(StepDialogCommonTest, EveryTemplateIsLaidOutWithinItsDialogWithoutOverlaps) {
  EXPECT_TRUE(HasStepDialog(txn::kStepPause));  // the templates are registered with the first dialog
  const std::vector<UINT> templates = nx::ui::ListDialogTemplateIds(nullptr);
  EXPECT_EQ(templates.size(), std::size(kDialogs));
  EXPECT_EQ(nx::ui::CheckDialogLayouts(nullptr), std::vector<std::string>{});
}

TEST(StepTextsTest, CharacterTextsShowDecimalHexadecimalAndName) {
  const std::pair<unsigned, const char16_t*> cases[] = {
      {0, u"000   0x00   ^@   <NUL>"},    {9, u"009   0x09   ^I   <HT>"},
      {10, u"010   0x0A   ^J   <LF>"},    {13, u"013   0x0D   ^M   <CR>"},
      {32, u"032   0x20   space   <SP>"}, {65, u"065   0x41   A"},
      {127, u"127   0x7F   del"},         {200, u"200   0xC8   "}};
  for (const auto& [code, text] : cases) EXPECT_EQ(Text(GetCharacterText(code)), text) << code;
  EXPECT_EQ(Text(GetFormatName(19)), u"DWORD from 8 ASCII Hex chars  [hh hh hh hh]");
  EXPECT_EQ(Text(GetFormatName(69)), u"");
  EXPECT_EQ(Text(GetCheckSumName(2)), u"CRC-CCITT  (16-bit) (Reflected)");
  EXPECT_EQ(Text(GetActionName(2)), u"Continue");
  EXPECT_EQ(Text(GetActionName(7)), u"");
}

TEST_F(StepDialogCommonTest, TheCharacterPickerSelectsByTypingAndKeepsItsChoiceOnLeaving) {
  auto* step = MakeStep<txn::CTxnWriteCharacterCmd>(txn::kStepWriteCharacter, [](CWnd& dialog) {
    CComboBox& picker = Combo(dialog, ids::kCharacter);
    EXPECT_EQ(picker.GetCount(), 256);
    EXPECT_EQ(picker.GetCurSel(), 0);
    CWnd* edit = picker.GetDlgItem(1001);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(u"");  // the user empties the field
    EXPECT_EQ(picker.GetCurSel(), 0);
    ASSERT_TRUE(user::Type(*edit, u"a"));
    EXPECT_EQ(picker.GetCurSel(), 97);
    ASSERT_TRUE(user::Focus(dialog.GetDlgItem(static_cast<int>(ids::kDescription))->GetSafeHwnd()));
    EXPECT_EQ(picker.GetCurSel(), 97);
    edit->SetWindowText(u"");
    ASSERT_TRUE(user::Type(*edit, u"^"));
    EXPECT_EQ(picker.GetCurSel(), 94);  // the entries of the control codes hold "<" too
    ASSERT_TRUE(user::Focus(dialog.GetDlgItem(static_cast<int>(ids::kDescription))->GetSafeHwnd()));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->character, 94);
  EXPECT_EQ(step->destination.kind, txn::kBufferWrite);
}

TEST_F(StepDialogCommonTest, BufferNumbersOutsideOneTo256AreRefusedAlsoInADisabledField) {
  for (const char16_t* number : {u"0", u"257"}) {
    SCOPED_TRACE(std::u16string(number).size());
    auto* step = MakeStep<txn::CTxnWriteCharacterCmd>(txn::kStepWriteCharacter, [number](CWnd& dialog) {
      EXPECT_FALSE(Enabled(dialog, ids::kScratchNumber));
      ASSERT_TRUE(Click(dialog, ids::kBufferOption + txn::kBufferScratch));
      EXPECT_TRUE(Enabled(dialog, ids::kScratchNumber));
      EXPECT_TRUE(Enabled(dialog, ids::kScratchSpin));
      ASSERT_TRUE(Type(dialog, ids::kScratchNumber, number));
      ASSERT_TRUE(Click(dialog, ids::kBufferOption + txn::kBufferRead));
      EXPECT_FALSE(Enabled(dialog, ids::kScratchNumber));
      EXPECT_FALSE(PressOk(dialog));
      ASSERT_TRUE(Click(dialog, ids::kBufferOption + txn::kBufferScratch));
      ASSERT_TRUE(Type(dialog, ids::kScratchNumber, u"256"));
      EXPECT_TRUE(PressOk(dialog));
    });
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->destination.kind, txn::kBufferScratch);
    EXPECT_EQ(step->destination.scratchIndex, 255);
  }
  EXPECT_EQ(boxes.Boxes().size(), 2u);  // one range message each
}

TEST_F(StepDialogCommonTest, AnActionKindChosenAgainStartsFromItsDefaults) {
  auto* step = MakeStep<txn::CTxnTestCharacterCmd>(txn::kStepTestCharacter, [](CWnd& dialog) {
    EXPECT_FALSE(Enabled(dialog, ids::kTrueActionProperties));
    ASSERT_TRUE(ChooseText(dialog, ids::kTrueAction, u"Go To"));
    EXPECT_TRUE(Enabled(dialog, ids::kTrueActionProperties));
    nx::ui::ScriptedDialogs goTo{[](CWnd& action) {
      EXPECT_EQ(ControlText(action, ids::kValue), u"");
      ASSERT_TRUE(Type(action, ids::kValue, u"Retry"));
      EXPECT_TRUE(PressOk(action));
    }};
    ASSERT_TRUE(Click(dialog, ids::kTrueActionProperties));
    EXPECT_EQ(goTo.Shown(), (std::vector<std::u16string>{u"Go To command properties"}));
    ASSERT_TRUE(ChooseText(dialog, ids::kTrueAction, u"End"));
    EXPECT_FALSE(Enabled(dialog, ids::kTrueActionProperties));
    ASSERT_TRUE(ChooseText(dialog, ids::kTrueAction, u"Go To"));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  ASSERT_EQ(step->GetTrueAction()->GetKind(), txn::kStepGoTo);
  EXPECT_EQ(Text(static_cast<txn::CTxnGoToCmd*>(step->GetTrueAction())->text), u"");
  EXPECT_EQ(step->GetFalseAction()->GetKind(), txn::kStepInvalidateTag);
}

TEST_F(StepDialogCommonTest, AnActionsSettingsReachTheStepOnlyAfterBothOks) {
  auto* step = static_cast<txn::CTxnTestCharacterCmd*>(txn::CTxnCommand::Create(txn::kStepTestCharacter));
  ASSERT_TRUE(Steps().InsertCommand(step, 0));
  const auto editLogEvent = [](bool outerOk) {
    return [outerOk](CWnd& dialog) {
      ASSERT_TRUE(ChooseText(dialog, ids::kFalseAction, u"Log Event"));
      nx::ui::ScriptedDialogs logEvent{[](CWnd& action) {
        EXPECT_EQ(SelectedText(action, ids::kChoice), u"Information");
        ASSERT_TRUE(Type(action, ids::kValue, u"no reply"));
        ASSERT_TRUE(user::ChooseItem(action, static_cast<int>(ids::kChoice), 2));
        EXPECT_TRUE(PressOk(action));
      }};
      ASSERT_TRUE(Click(dialog, ids::kFalseActionProperties));
      if (outerOk) {
        EXPECT_TRUE(PressOk(dialog));
      }
    };
  };
  EXPECT_FALSE(Run(txn::kStepTestCharacter, step, editLogEvent(false)));
  EXPECT_EQ(step->GetFalseAction()->GetKind(), txn::kStepInvalidateTag);
  EXPECT_TRUE(Run(txn::kStepTestCharacter, step, editLogEvent(true)));
  ASSERT_EQ(step->GetFalseAction()->GetKind(), txn::kStepLogEvent);
  const auto* logged = static_cast<txn::CTxnLogEventCmd*>(step->GetFalseAction());
  EXPECT_EQ(Text(logged->message), u"no reply");
  EXPECT_EQ(logged->eventType, 2u);
  EXPECT_EQ(step->GetTrueAction()->GetKind(), txn::kStepContinue);
  EXPECT_EQ(Steps().GetCount(), 1);
}

}  // namespace
}  // namespace nx::txnedit::steps::testing

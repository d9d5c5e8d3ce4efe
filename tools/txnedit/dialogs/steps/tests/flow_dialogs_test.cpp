// The flow, event, pause, comment and function block step dialogs.
#include <gtest/gtest.h>

#include "tools/txnedit/dialogs/steps/step_texts.h"
#include "tools/txnedit/dialogs/steps/tests/step_dialog_test_support.h"
#include "tools/txnedit/model/global_profile.h"

namespace nx::txnedit::steps::testing {
namespace {

using FlowDialogsTest = StepDialogTest;

Script Label(const char16_t* label, bool taken) {
  return [label, taken](CWnd& dialog) {
    ASSERT_TRUE(Type(dialog, ids::kValue, label));
    EXPECT_EQ(PressOk(dialog), taken);
  };
}

TEST_F(FlowDialogsTest, LabelsAreUniqueInTheirTransactionComparedWithCase) {
  EXPECT_EQ(MakeStep<txn::CTxnLabelCmd>(txn::kStepLabel, Label(u"", false)), nullptr);
  auto* loop = MakeStep<txn::CTxnLabelCmd>(txn::kStepLabel, Label(u"Loop", true));
  ASSERT_NE(loop, nullptr);
  ASSERT_NE(MakeStep<txn::CTxnLabelCmd>(txn::kStepLabel, Label(u"loop", true)), nullptr);
  EXPECT_EQ(MakeStep<txn::CTxnLabelCmd>(txn::kStepLabel, Label(u"Loop", false)), nullptr);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::u16string>{u"Please enter a label.", u"Cannot have duplicate labels in a transaction."}));
  // A Go To naming the label is no Label step.
  ASSERT_NE(MakeStep<txn::CTxnGoToCmd>(txn::kStepGoTo, Label(u"Loop", true)), nullptr);
  EXPECT_TRUE(Run(txn::kStepLabel, loop, [](CWnd& dialog) {
    EXPECT_EQ(ControlText(dialog, ids::kValue), u"Loop");
    EXPECT_TRUE(PressOk(dialog));
  }));
  // Another transaction's label is the Go To's own business.
  blockRead->InsertCommand(txn::CTxnCommand::Create(txn::kStepLabel), 0);
  static_cast<txn::CTxnLabelCmd*>(blockRead->GetAt(0))->text = u"Elsewhere";
  auto* goTo = MakeStep<txn::CTxnGoToCmd>(txn::kStepGoTo, Label(u"Elsewhere", true));
  ASSERT_NE(goTo, nullptr);
  EXPECT_EQ(Text(goTo->text), u"Elsewhere");
  EXPECT_EQ(Steps().GetCount(), 4);
}

TEST_F(FlowDialogsTest, LogEventNeedsAMessageAndOpensAnUnknownTypeAsInformation) {
  auto* step = MakeStep<txn::CTxnLogEventCmd>(txn::kStepLogEvent, [this](CWnd& dialog) {
    EXPECT_EQ(Entries(dialog, ids::kChoice), (std::vector<std::u16string>{u"Information", u"Warning", u"Error"}));
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"Please enter an event message."}));
    ASSERT_TRUE(Type(dialog, ids::kValue, u"Checksum failed"));
    ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kChoice), 1));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->eventType, 1u);
  step->eventType = 9;
  EXPECT_TRUE(Run(txn::kStepLogEvent, step, [](CWnd& dialog) {
    EXPECT_EQ(SelectedText(dialog, ids::kChoice), u"Information");
    EXPECT_TRUE(PressOk(dialog));
  }));
  EXPECT_EQ(step->eventType, 0u);
}

TEST_F(FlowDialogsTest, PauseTakes10To1000Milliseconds) {
  for (const Typed& c : {Typed{u"9", false}, Typed{u"1001", false}, Typed{u"1000", true}}) {
    auto* step = MakeStep<txn::CTxnPauseCmd>(txn::kStepPause, [&c](CWnd& dialog) {
      EXPECT_EQ(ControlText(dialog, ids::kCount), u"10");
      ASSERT_TRUE(Type(dialog, ids::kCount, c.text));
      EXPECT_EQ(PressOk(dialog), c.taken);
    });
    EXPECT_EQ(step != nullptr, c.taken);
  }
  // The spin steps by 10.
  auto* step = MakeStep<txn::CTxnPauseCmd>(txn::kStepPause, [](CWnd& dialog) {
    ASSERT_TRUE(user::Spin(dialog, static_cast<int>(ids::kCountSpin), 2));
    EXPECT_EQ(ControlText(dialog, ids::kCount), u"30");
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->milliseconds, 30u);
}

TEST_F(FlowDialogsTest, TheCommentTakesAtMost64Characters) {
  auto* step = MakeStep<txn::CTxnCommentCmd>(txn::kStepComment, [](CWnd& dialog) {
    EXPECT_EQ(dialog.GetDlgItem(static_cast<int>(ids::kDescription)), nullptr);
    ASSERT_TRUE(user::Type(dialog.GetDlgItem(static_cast<int>(ids::kValue))->GetSafeHwnd(), std::u16string(65, u'x')));
    EXPECT_EQ(ControlText(dialog, ids::kValue).size(), 64u);
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(Text(step->text), std::u16string(64, u'x'));
}

TEST_F(FlowDialogsTest, TheFunctionBlockIsChosenFromTheGlobalProfileOrTyped) {
  for (const WCHAR* name : {u"Handshake", u"Checksum"}) {
    auto* block = new txn::CTxnFunctionBlock;
    block->SetName(name);
    ASSERT_TRUE(global.AddFunctionBlock(block));
  }
  auto* step = MakeStep<txn::CTxnFunctionBlockCmd>(txn::kStepFunctionBlock, [](CWnd& dialog) {
    const std::vector<std::u16string> entries = Entries(dialog, ids::kChoice);
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(ControlText(dialog, ids::kChoice), entries[0]);
    ASSERT_TRUE(ChooseText(dialog, ids::kChoice, u"Handshake"));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(Text(step->functionBlockName), u"Handshake");
  EXPECT_TRUE(Run(txn::kStepFunctionBlock, step, [](CWnd& dialog) {
    EXPECT_EQ(SelectedText(dialog, ids::kChoice), u"Handshake");
    CWnd* edit = Combo(dialog, ids::kChoice).GetDlgItem(1001);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(user::ReplaceText(edit->GetSafeHwnd(), u"NotYetMade"));
    EXPECT_TRUE(PressOk(dialog));
  }));
  EXPECT_EQ(Text(step->functionBlockName), u"NotYetMade");
}

}  // namespace
}  // namespace nx::txnedit::steps::testing

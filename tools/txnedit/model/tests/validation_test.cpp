// The step-order check over small transactions: which steps it marks invalid, which problems
// it reports and that each is reported once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/transaction_validation.h"

namespace nx::txn {
namespace {

using Make = std::function<CTxnCommand*()>;

template <typename Step>
Make With(unsigned kind, std::function<void(Step&)> set = {}) {
  return [kind, set] {
    auto* step = static_cast<Step*>(CTxnCommand::Create(kind));
    if (set) set(*step);
    return step;
  };
}
Make Plain(unsigned kind) {
  return [kind] { return CTxnCommand::Create(kind); };
}

const Make kWriteChar = Plain(kStepWriteCharacter);
const Make kTransmit = Plain(kStepTransmit);
const Make kTransmitByte = Plain(kStepTransmitByte);
const Make kRead = Plain(kStepReadResponse);
const Make kComment = Plain(kStepComment);
Make ReadKeepingRx() {
  return With<CTxnReadResponseCmd>(kStepReadResponse, [](auto& s) { s.clearRxBeforeRead = 0; });
}
Make Update(const WCHAR* tag) {
  return With<CTxnUpdateTagCmd>(kStepUpdateTag, [tag](auto& s) { s.tagName = tag; });
}
Make Label(const WCHAR* name) {
  return With<CTxnLabelCmd>(kStepLabel, [name](auto& s) { s.text = name; });
}
Make GoTo(const WCHAR* name) {
  return With<CTxnGoToCmd>(kStepGoTo, [name](auto& s) { s.text = name; });
}
Make Block(const WCHAR* name) {
  return With<CTxnFunctionBlockCmd>(kStepFunctionBlock, [name](auto& s) { s.functionBlockName = name; });
}

std::unique_ptr<CTxnTransaction> Transaction(unsigned kind, const std::vector<Make>& steps) {
  auto transaction = std::make_unique<CTxnTransaction>(kind);
  for (const Make& make : steps) EXPECT_TRUE(transaction->InsertCommand(make(), transaction->GetCommandCount()));
  return transaction;
}

std::string Valid(const CTxnTransaction& transaction) {
  std::string flags;
  for (int i = 0; i < transaction.GetCommandCount(); ++i) flags += transaction.GetAt(i)->IsValid() ? '1' : '0';
  return flags;
}

std::vector<std::pair<UINT, int>> Pairs(const std::vector<ValidationProblem>& problems) {
  std::vector<std::pair<UINT, int>> out;
  for (const ValidationProblem& p : problems) out.emplace_back(p.text, p.step);
  return out;
}

class ValidationTest : public ::testing::Test {
 protected:
  // A function block of the global profile with the steps in its own transaction.
  void AddBlock(const WCHAR* name, const std::vector<Make>& steps) {
    auto* block = new CTxnFunctionBlock;
    block->SetName(name);
    auto transaction = Transaction(kTxnFunctionBlock, steps);
    ASSERT_GE(block->GetTransactions().Add(transaction.release()), 0);
    ASSERT_TRUE(global_.AddFunctionBlock(block));
  }

  CTxnGlobalProfile global_;
};

TEST_F(ValidationTest, TheRulesOfTheFirstAndSecondPass) {
  struct Case {
    const char* what;
    unsigned kind;
    std::vector<Make> steps;
    std::string valid;
    std::vector<std::pair<UINT, int>> problems;
  };
  const Make compareWriteThenRead = With<CTxnCompareBufferCmd>(kStepCompareBuffer, [](auto& s) {
    s.a.kind = kBufferWrite;
    s.b.kind = kBufferRead;
  });
  const Make scratchTest =
      With<CTxnTestCharacterCmd>(kStepTestCharacter, [](auto& s) { s.buffer.kind = kBufferScratch; });
  const Make writeBufferTest =
      With<CTxnTestCharacterCmd>(kStepTestCharacter, [](auto& s) { s.buffer.kind = kBufferWrite; });
  const Make seekWithoutLabel = Plain(kStepSeekCharacter);
  const Make seekToMissing =
      With<CTxnSeekCharacterCmd>(kStepSeekCharacter, [](auto& s) { s.failureLabel = u"Nowhere"; });
  const Make scratchWrite =
      With<CTxnWriteCharacterCmd>(kStepWriteCharacter, [](auto& s) { s.destination.kind = kBufferScratch; });
  const Case cases[] = {
      {"a good write transaction", kTxnWrite, {kWriteChar, kTransmit, kRead, Update(u"T")}, "1111", {}},
      {"a first read that clears RX", kTxnRead, {kRead}, "0", {{kTransmitBeforeReadText, 1}}},
      {"a first read that keeps RX", kTxnRead, {ReadKeepingRx()}, "1", {}},
      {"two reads after one transmit",
       kTxnRead,
       {kWriteChar, kTransmit, kRead, kRead, ReadKeepingRx()},
       "11101",
       {{kTransmitBeforeReadText, 4}}},
      {"an unsolicited transaction reads first", kTxnUnsolicited, {kComment, kRead}, "11", {}},
      {"Transmit Byte keeps written", kTxnRead, {kWriteChar, kTransmitByte, kTransmitByte}, "111", {}},
      {"Transmit clears written", kTxnRead, {kWriteChar, kTransmit, kTransmit}, "110", {{kWriteBeforeTransmitText, 3}}},
      {"a write to a scratch buffer is not a frame", kTxnRead, {scratchWrite, kTransmit}, "10", {{10022, 2}}},
      {"the scratch buffer is always there to test", kTxnRead, {scratchTest}, "1", {}},
      {"the write buffer needs a write to test", kTxnRead, {writeBufferTest}, "0", {{kWriteBeforeTestText, 1}}},
      {"Compare Buffer: buffer A first",
       kTxnRead,
       {kWriteChar, kTransmit, kRead, compareWriteThenRead},
       "1110",
       {{kWriteBeforeCompareText, 4}}},
      {"Cache Write Value needs a transmit", kTxnWrite, {Plain(kStepCacheWriteValue)}, "0", {{10077, 1}}},
      {"duplicate labels: one message with the earlier number",
       kTxnRead,
       {kComment, Label(u"L1"), kComment, kComment, Label(u"L1")},
       "10110",
       {{kDuplicateLabelText, 2}}},
      {"Go To is case-sensitive", kTxnRead, {GoTo(u"L1"), Label(u"l1")}, "01", {{kLabelNotFoundText, 1}}},
      {"Go To finds its label", kTxnRead, {Label(u"L1"), GoTo(u"L1")}, "11", {}},
      {"Seek Character without a failure label", kTxnRead, {seekWithoutLabel}, "1", {}},
      {"Seek Character to a missing label", kTxnRead, {seekToMissing}, "0", {{kLabelNotFoundText, 1}}},
      {"Update Tag without a tag", kTxnRead, {Update(u"")}, "0", {{kTagNotNamedText, 1}}},
      {"a missing function block: invalid without a message", kTxnRead, {Block(u"Gone")}, "0", {}},
      {"first pass before second pass",
       kTxnRead,
       {GoTo(u"X"), kTransmit},
       "00",
       {{kWriteBeforeTransmitText, 2}, {kLabelNotFoundText, 1}}},
  };
  for (const Case& c : cases) {
    auto transaction = Transaction(c.kind, c.steps);
    EXPECT_EQ(Pairs(ValidateTransaction(*transaction, global_)), c.problems) << c.what;
    EXPECT_EQ(Valid(*transaction), c.valid) << c.what;
    EXPECT_TRUE(ValidateTransaction(*transaction, global_).empty()) << c.what << ": reported once";
    EXPECT_EQ(Valid(*transaction), c.valid) << c.what;
  }
}

TEST_F(ValidationTest, AnUnsolicitedTransactionMustStartWithARead) {
  auto transmitFirst = Transaction(kTxnUnsolicited, {kTransmit, kRead});
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(Pairs(ValidateTransaction(*transmitFirst, global_)),
              (std::vector<std::pair<UINT, int>>{{kUnsolicitedStartText, 0}}))
        << "said every time";
    EXPECT_EQ(Valid(*transmitFirst), "00");
  }
  EXPECT_TRUE(CheckUnsolicitedStart(*Transaction(kTxnUnsolicited, {}), global_));
  EXPECT_TRUE(CheckUnsolicitedStart(*Transaction(kTxnUnsolicited, {kComment}), global_));

  AddBlock(u"Receive", {kComment, kRead, Update(u"T")});
  AddBlock(u"Send", {kWriteChar, kTransmit});
  AddBlock(u"Empty", {});
  auto viaBlock = Transaction(kTxnUnsolicited, {Block(u"receive"), Update(u"T")});
  EXPECT_TRUE(ValidateTransaction(*viaBlock, global_).empty()) << "found without case";
  EXPECT_EQ(Valid(*viaBlock), "11");
  EXPECT_FALSE(CheckUnsolicitedStart(*Transaction(kTxnUnsolicited, {Block(u"Send")}), global_));
  EXPECT_TRUE(CheckUnsolicitedStart(*Transaction(kTxnUnsolicited, {Block(u"Empty")}), global_));
  EXPECT_TRUE(CheckUnsolicitedStart(*Transaction(kTxnUnsolicited, {Block(u"Gone")}), global_));
}

TEST_F(ValidationTest, AFunctionBlockThatWritesCountsAsAWrite) {
  AddBlock(u"Send", {kComment, kWriteChar});
  auto transaction = Transaction(kTxnRead, {Block(u"Send"), kTransmit});
  EXPECT_TRUE(ValidateTransaction(*transaction, global_).empty());
  EXPECT_EQ(Valid(*transaction), "11");
  // The block's own transaction reads without a transmit.
  auto block = Transaction(kTxnFunctionBlock, {kRead});
  EXPECT_TRUE(ValidateTransaction(*block, global_).empty());
}

TEST_F(ValidationTest, AMendedStepIsValidAgain) {
  auto transaction = Transaction(kTxnRead, {Update(u"")});
  EXPECT_EQ(ValidateTransaction(*transaction, global_).size(), 1u);
  static_cast<CTxnUpdateTagCmd*>(transaction->GetAt(0))->tagName = u"T";
  EXPECT_TRUE(ValidateTransaction(*transaction, global_).empty());
  EXPECT_EQ(Valid(*transaction), "1");
  static_cast<CTxnUpdateTagCmd*>(transaction->GetAt(0))->tagName = u"";
  EXPECT_EQ(ValidateTransaction(*transaction, global_).size(), 1u) << "newly broken: said again";
}

}  // namespace
}  // namespace nx::txn

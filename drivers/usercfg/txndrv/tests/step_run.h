// A transaction of one tag of a device profile run by the step interpreter, its frames and
// messages recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/usercfg/txndrv/global_data.h"
#include "drivers/usercfg/txndrv/step_interpreter.h"
#include "drivers/usercfg/txndrv/value_converter.h"
#include "drivers/vallib_3/variant_value.h"
#include "tools/txnedit/model/device_profile.h"

namespace nx::txndrv::test {

struct StepRecorder final : TxnStepHost {
  void Send(std::span<const BYTE> bytes, CDevice*) override { sent.emplace_back(bytes.begin(), bytes.end()); }
  void SetSerialLine(DWORD line, DWORD state) override { lines.emplace_back(line, state); }
  void LogMessage(UINT id, const WCHAR* address) override { messages.emplace_back(id, address); }
  void LogText(const WCHAR* text, int eventType) override { texts.emplace_back(text, eventType); }

  std::vector<std::vector<BYTE>> sent;
  std::vector<std::pair<DWORD, DWORD>> lines;
  std::vector<std::pair<UINT, std::u16string>> messages;
  std::vector<std::pair<std::u16string, int>> texts;
};

class StepRun : public ::testing::Test {
 protected:
  using Outcome = TxnStepInterpreter::Outcome;

  StepRun() {
    profile.SetName(u"Dev");
    tag = new txn::CTxnTag;
    tag->SetName(u"T");
    tag->SetDataType(DATATYPE_WORD);
    profile.AddTag(tag);
    transaction = new txn::CTxnTransaction(txn::kTxnRead);
    tag->AddTransaction(transaction);
    request.deviceId = 7;
    request.dataType = DATATYPE_WORD;
    request.writeValue = &writeValue;
    request.cachedValue = &cachedValue;
  }

  template <class Step>
  Step& Add(txn::CTxnTransaction* to = nullptr) {
    auto* step = new Step;
    txn::CTxnTransaction* target = to != nullptr ? to : transaction;
    EXPECT_TRUE(target->InsertCommand(step, target->GetCommandCount()));
    return *step;
  }
  // A test step with its true and false actions.
  template <class Step>
  Step& AddTest(unsigned trueKind, unsigned falseKind) {
    Step& step = Add<Step>();
    step.SetTrueAction(txn::CTxnCommand::Create(trueKind));
    step.SetFalseAction(txn::CTxnCommand::Create(falseKind));
    return step;
  }

  Outcome Start() {
    interpreter.Begin(transaction, &profile, request);
    return interpreter.Run(true);
  }
  // Bytes arrive for the waiting Read Response; the run goes on.
  Outcome Respond(std::vector<BYTE> bytes) {
    std::vector<BYTE>& read = interpreter.Buffers().Read();
    read.insert(read.end(), bytes.begin(), bytes.end());
    interpreter.ResponseArrived();
    return interpreter.Run(true);
  }
  // Ticks of `ms` until the pause ends and the run goes on; the outcome then.
  Outcome TickThroughPause(DWORD ms = 10, int most = 1000) {
    for (int i = 0; i < most; ++i) {
      if (interpreter.AdvancePause(ms)) return interpreter.Run(false);
    }
    ADD_FAILURE() << "the pause did not end";
    return Outcome::kFailed;
  }
  std::vector<UINT> MessageIds() const {
    std::vector<UINT> ids;
    for (const auto& message : host.messages) ids.push_back(message.first);
    return ids;
  }
  double TagValue() const {
    CVariantValue value;
    value.Copy(tag->GetValue());
    return value.GetDouble();
  }

  StepRecorder host;
  TxnValueConverter converter;
  TxnGlobalData globals;
  TxnStepInterpreter interpreter{host, converter, globals};
  txn::CTxnDeviceProfile profile;
  txn::CTxnTag* tag = nullptr;
  txn::CTxnTransaction* transaction = nullptr;
  CVariantValue writeValue;
  CVariantValue cachedValue;
  TxnRequestValues request;
};

}  // namespace nx::txndrv::test

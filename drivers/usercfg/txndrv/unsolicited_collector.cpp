#include "drivers/usercfg/txndrv/unsolicited_collector.h"

#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/usercfg/txndrv/device_settings.h"
#include "drivers/usercfg/txndrv/global_data.h"
#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/vallib_3/services.h"
#include "tools/txnedit/model/global_profile.h"

namespace nx::txndrv {
namespace {

// The index of the first step other than a Comment, or the count.
int FirstStep(const txn::CTxnCommandTable& steps) {
  int at = 0;
  while (at < steps.GetCount() && steps.GetAt(at) != nullptr && steps.GetAt(at)->GetKind() == txn::kStepComment) ++at;
  return at;
}

txn::CTxnReadResponseCmd* ReadResponseAt(const txn::CTxnCommandTable& steps, int at) {
  txn::CTxnCommand* step = at < steps.GetCount() ? steps.GetAt(at) : nullptr;
  return step != nullptr && step->GetKind() == txn::kStepReadResponse ? static_cast<txn::CTxnReadResponseCmd*>(step)
                                                                      : nullptr;
}

}  // namespace

TxnUnsolicitedCollector::TxnUnsolicitedCollector(CChannel* channel, TxnGlobalData& globals,
                                                 TxnValueConverter& converter)
    : m_channel(channel), m_globals(globals), m_converter(converter) {}

TxnChannelSettings TxnUnsolicitedCollector::Settings() const {
  auto* prop = m_channel != nullptr ? dynamic_cast<CTxnChannelProp*>(m_channel->GetCustomProp()) : nullptr;
  return prop != nullptr ? prop->Get() : TxnChannelSettings{};
}

bool TxnUnsolicitedCollector::Feed(BYTE byte) {
  if (m_state != State::kIdle && m_state != State::kDeadTime && m_packet.bytes.size() >= txn::kMaxBufferBytes) {
    StartDeadTime();
  }
  switch (m_state) {
    case State::kIdle: {
      const TxnChannelSettings settings = Settings();
      m_timerMs = 0;
      m_receiveTimeoutMs = settings.receiveTimeoutMs;
      m_keyLength = settings.keyLength;
      m_packet = {};
      m_packet.bytes.push_back(byte);
      m_state = State::kKey;
      CheckKey();
      break;
    }
    case State::kKey:
      m_packet.bytes.push_back(byte);
      CheckKey();
      break;
    case State::kBody:
      m_packet.bytes.push_back(byte);
      CheckBody();
      break;
    case State::kDeadTime:
      return false;
  }
  return m_state == State::kIdle;
}

void TxnUnsolicitedCollector::CheckKey() {
  if (m_keyLength != 0 && m_packet.bytes.size() < m_keyLength) return;
  if (!FindTransaction() || !FindFirstReadResponse()) {
    StartDeadTime();
    return;
  }
  m_state = State::kBody;
  CheckBody();
}

bool TxnUnsolicitedCollector::FindTransaction() {
  for (int i = 0; m_channel != nullptr; ++i) {
    CDevice* device = m_channel->GetDevice(i);
    if (device == nullptr) return false;
    auto* prop = dynamic_cast<CTxnDeviceProp*>(device->GetCustomProp());
    std::shared_ptr<txn::CTxnDeviceProfile> profile = prop != nullptr ? prop->GetProfile() : nullptr;
    txn::CTxnTransaction* transaction =
        profile != nullptr ? profile->GetKeyMap().Find(m_packet.bytes.data(), m_keyLength) : nullptr;
    if (transaction != nullptr) {
      m_packet.device = device;
      m_packet.profile = std::move(profile);
      m_packet.transaction = transaction;
      return true;
    }
  }
  return false;
}

bool TxnUnsolicitedCollector::FindFirstReadResponse() {
  const txn::CTxnCommandTable& steps = m_packet.transaction->GetCommands();
  const int first = FirstStep(steps);
  if (const txn::CTxnReadResponseCmd* read = ReadResponseAt(steps, first)) {
    m_packet.step = first + 1;
    return m_packet.frameEnd.Load(*read);
  }
  txn::CTxnCommand* step = first < steps.GetCount() ? steps.GetAt(first) : nullptr;
  if (step == nullptr || step->GetKind() != txn::kStepFunctionBlock) return false;
  const CString& name = static_cast<txn::CTxnFunctionBlockCmd&>(*step).functionBlockName;
  return m_globals.WithProfile([&](txn::CTxnGlobalProfile& globals) {
    auto* block = static_cast<txn::CTxnFunctionBlock*>(globals.GetFunctionBlocks().Find(name));
    txn::CTxnTransaction* inner =
        block != nullptr ? block->GetTransactions().FindKind(txn::kTxnFunctionBlock) : nullptr;
    if (inner == nullptr) return false;
    const int at = FirstStep(inner->GetCommands());
    const txn::CTxnReadResponseCmd* read = ReadResponseAt(inner->GetCommands(), at);
    if (read == nullptr) return false;
    const bool last = at + 1 >= inner->GetCommandCount();
    m_packet.step = last ? first + 1 : first;
    m_packet.inner = last ? 0 : at + 1;
    return m_packet.frameEnd.Load(*read);
  });
}

void TxnUnsolicitedCollector::CheckBody() {
  const FrameCheck check = CheckFrame(m_packet.frameEnd, m_packet.bytes, m_converter);
  if (check == FrameCheck::kIncomplete) return;
  m_queue.push_back(std::exchange(m_packet, {}));
  m_state = State::kIdle;
}

void TxnUnsolicitedCollector::StartDeadTime() {
  m_packet = {};
  m_timerMs = 0;
  m_deadTimeMs = Settings().deadTimeMs;
  m_state = State::kDeadTime;
}

void TxnUnsolicitedCollector::Tick(DWORD countedMs) {
  if (m_state == State::kIdle) {
    m_timerMs = 0;
    return;
  }
  m_timerMs += countedMs;
  const bool dead = m_state == State::kDeadTime;
  if (m_timerMs <= (dead ? m_deadTimeMs : m_receiveTimeoutMs)) return;
  if (Settings().logTimeouts) FwLogMessage(dead ? strings::kUnsolicitedDeadTime : strings::kUnsolicitedTimeout);
  m_packet = {};
  m_state = State::kIdle;
}

std::optional<TxnUnsolicitedPacket> TxnUnsolicitedCollector::Take() {
  if (m_queue.empty()) return std::nullopt;
  TxnUnsolicitedPacket packet = std::move(m_queue.front());
  m_queue.pop_front();
  return packet;
}

}  // namespace nx::txndrv

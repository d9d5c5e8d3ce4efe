#include "drivers/usercfg/txndrv/txn_channel.h"

#include <algorithm>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_database_container.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/usercfg/txndrv/device_settings.h"
#include "drivers/usercfg/txndrv/global_data.h"
#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/usercfg/txndrv/tag_address.h"
#include "drivers/usercfg/txndrv/tag_generation.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/win/clock.h"

namespace nx::txndrv {
namespace {

using Outcome = TxnStepInterpreter::Outcome;

CTxnDeviceProp* DeviceProp(CDevice* device) {
  return device != nullptr ? dynamic_cast<CTxnDeviceProp*>(device->GetCustomProp()) : nullptr;
}

DWORD Counted(DWORD elapsedMs) {
  return elapsedMs > CTxnChannelRuntime::kStalledTickMs ? CTxnChannelRuntime::kStalledTickCountsMs : elapsedMs;
}

// The profile tag a request's address names in the device's current profile.
txn::CTxnTag* BoundTag(CScanTag& record, txn::CTxnDeviceProfile& profile, TxnTagAddress& address) {
  if (record.tag == nullptr || !ParseTagAddress(record.tag->GetAddress(), address)) return nullptr;
  return ResolveTag(profile, address);
}

txn::CTxnTransaction* TransactionFor(txn::CTxnTag& tag, bool write) {
  if (write) return tag.GetTransactions().FindKind(txn::kTxnWrite);
  if (txn::CTxnTagBlock* block = BlockOf(tag)) return block->FindTransaction(txn::kTxnRead);
  return tag.GetTransactions().FindKind(txn::kTxnRead);
}

// The tag's value in the request's value, kept in the request's own type.
bool FetchTagValue(txn::CTxnTag& tag, CScanTag& record) {
  if (!tag.IsUpdated()) return false;
  const VARTYPE wanted = record.value.vt;
  record.value.Copy(tag.GetValue());
  if (record.dataType == DATATYPE_STRING && record.value.vt == VT_EMPTY) record.value.SetString(u"");
  if (wanted != VT_EMPTY && wanted != record.value.vt) VariantChangeType(&record.value, &record.value, 0, wanted);
  return true;
}

}  // namespace

CTxnChannelRuntime::CTxnChannelRuntime(CChannelContext* context, CChannel* channel)
    : m_context(context), m_channel(channel), m_steps(*this, m_converter, GlobalData()) {}

CTxnChannelRuntime::~CTxnChannelRuntime() {
  if (m_request != nullptr) FwReleaseRequest(m_request);
}

void CTxnChannelRuntime::Send(std::span<const BYTE> bytes, CDevice* device) {
  FwSendData(m_context, bytes.data(), static_cast<DWORD>(bytes.size()), true, device);
}

void CTxnChannelRuntime::SetSerialLine(DWORD line, DWORD state) {
  if (line == 0) {
    FwSetDTR(m_context, state != 0);
  } else {
    FwSetRTS(m_context, state != 0);
  }
}

void CTxnChannelRuntime::LogMessage(UINT id, const WCHAR* address) { FwLogMessage(id, address); }

void CTxnChannelRuntime::LogText(const WCHAR* text, int eventType) { FwLogText(text, eventType); }

void CTxnChannelRuntime::Tick(DWORD elapsedMs) {
  if (m_steps.TakeClosePortRequest()) FwClosePort(m_context);
  const DWORD counted = Counted(elapsedMs);
  if (WaitForQuietLine(counted)) return;
  if (m_request == nullptr) {
    if (GenerateTagsOfOneDevice()) return;
    m_delayLeftMs = std::max<long>(0, m_delayLeftMs - static_cast<long>(elapsedMs));
    if (m_delayLeftMs == 0) RunRequests();
    return;
  }
  if (m_steps.GetState() == TxnStepInterpreter::State::kWaiting) {
    WaitForResponse(counted);
  } else if (m_steps.AdvancePause(counted)) {
    Continue(false);
  } else {
    AfterSteps();
  }
}

void CTxnChannelRuntime::WaitForResponse(DWORD counted) {
  m_steps.AdvancePause(counted);  // the rest of a frame sent again goes on the ticks
  if (m_steps.TakeResponseTimerRestart()) m_responseMs = 0;
  m_responseMs += counted;
  if (m_responseMs <= m_timeoutMs) return;
  StartQuietLine();
  if (--m_attemptsLeft > 0) {
    m_resendAfterQuiet = true;
    return;
  }
  CompleteRequest(false, true);
}

void CTxnChannelRuntime::StartQuietLine() {
  m_quietLeftMs = std::max<DWORD>(m_timeoutMs, 1);
  m_quietRestarts = 0;
}

bool CTxnChannelRuntime::WaitForQuietLine(DWORD counted) {
  if (m_quietLeftMs == 0) return false;
  m_quietLeftMs = counted >= m_quietLeftMs ? 0 : m_quietLeftMs - counted;
  if (m_quietLeftMs > 0) return true;
  if (std::exchange(m_resendAfterQuiet, false) && m_request != nullptr) {
    m_steps.Buffers().Read().clear();
    m_responseMs = 0;
    m_steps.Retransmit();
  }
  return false;
}

void CTxnChannelRuntime::AutoGenerateTagDatabase(CDevice* device) {
  if (CTxnDeviceProp* prop = DeviceProp(device)) prop->SetTagGenerationPending(true);
}

bool CTxnChannelRuntime::GenerateTagsOfOneDevice() {
  CDevice* device = m_channel != nullptr ? m_channel->GetDevice(m_generationIndex) : nullptr;
  if (device == nullptr) {
    m_generationIndex = 0;
    return false;
  }
  CTxnDeviceProp* prop = DeviceProp(device);
  if (prop == nullptr || !prop->IsTagGenerationPending()) {
    ++m_generationIndex;
    return false;
  }
  if (device->GetRefCount() != 0) return false;
  prop->SetTagGenerationPending(false);
  CTagDatabaseContainer tags(64);
  tags.SetDevice(device);
  if (const auto profile = prop->GetProfile()) {
    kit::TagBuilder builder(tags);
    BuildTagDatabase(*profile, builder);
  }
  FwAddGeneratedTags(m_context, &tags);
  return true;
}

void CTxnChannelRuntime::RunRequests() {
  while (m_request == nullptr) {
    CScanTag* record = FwGetNextRequest(m_context, 0);
    if (record == nullptr) return;
    CTxnDeviceProp* prop = DeviceProp(record->device);
    TxnTagAddress address;
    if (prop != nullptr && record->tag != nullptr && ParseTagAddress(record->tag->GetAddress(), address) &&
        address.systemTagId == kPacketOnTimeTagId) {
      record->value.SetBool(prop->IsWaitTimeExpired(GetTickCount()) ? TRUE : FALSE);
      FwTagUpdate(record, false, nullptr, nullptr);
      continue;
    }
    m_request = record;
    m_responseMs = 0;
    if (!BeginRequest(record)) {
      CompleteRequest(false, false);
      continue;
    }
    Continue(true);
    return;  // one transaction start per tick
  }
}

bool CTxnChannelRuntime::BeginRequest(CScanTag* record) {
  CTxnDeviceProp* prop = DeviceProp(record->device);
  m_profile = prop != nullptr ? prop->GetProfile() : nullptr;
  if (m_profile == nullptr) return false;
  TxnTagAddress address;
  m_tag = BoundTag(*record, *m_profile, address);
  if (m_tag == nullptr) return false;
  txn::CTxnTransaction* transaction = TransactionFor(*m_tag, record->flags.writeRequest);
  if (transaction == nullptr) return false;
  CDevice* device = record->device;
  m_attemptsLeft = std::max(1, device->GetAttempts());
  m_timeoutMs = static_cast<DWORD>(std::max(0, device->GetRequestTimeout()));
  m_delayLeftMs = std::max(0, device->GetInterRequestDelayMS());
  TxnRequestValues values;
  values.device = device;
  values.deviceId = static_cast<BYTE>(device->GetIntId());
  values.dataType = record->dataType;
  values.writeValue = &record->writeValue;
  values.cachedValue = &record->value;
  m_steps.Begin(transaction, m_profile.get(), values);
  return true;
}

void CTxnChannelRuntime::Continue(bool clearWriteBuffer) {
  m_outcome = m_steps.Run(clearWriteBuffer);
  AfterSteps();
}

void CTxnChannelRuntime::AfterSteps() {
  if (m_steps.TakeResponseTimerRestart()) m_responseMs = 0;
  if (m_request == nullptr || (m_outcome == Outcome::kSuspended && m_steps.Suspended())) return;
  CompleteRequest(m_outcome == Outcome::kEnded, false);
}

void CTxnChannelRuntime::ReceiveByte(BYTE byte, DWORD /*pending*/) {
  if (m_quietLeftMs > 0) {
    // A late reply: dropped, and the line must fall silent again.
    if (m_quietRestarts++ < kMaxQuietRestarts) m_quietLeftMs = std::max<DWORD>(m_timeoutMs, 1);
    return;
  }
  ReceiveResponseByte(byte);
}

void CTxnChannelRuntime::ReceiveResponseByte(BYTE byte) {
  if (m_request == nullptr || !m_steps.Waiting()) return;
  std::vector<BYTE>& read = m_steps.Buffers().Read();
  if (read.size() < txn::kMaxBufferBytes) read.push_back(byte);
  const FrameCheck check = CheckFrame(m_steps.FrameEnd(), read, m_converter);
  if (check == FrameCheck::kIncomplete) return;
  if (check == FrameCheck::kStopOverflow) FwLogMessage(strings::kRxStopOverflow);
  if (check == FrameCheck::kLengthOverflow) FwLogMessage(strings::kRxLengthOverflow);
  FwSetDeviceError(m_request, false, false);
  m_steps.ResponseArrived();
  Continue(true);
}

void CTxnChannelRuntime::ApplyDeactivation(CScanTag* record) {
  if (m_tag == nullptr || !m_tag->IsDeactivateMarked()) return;
  m_tag->SetDeactivateMark(false);
  FwDeactivateTag(record);
  FwLogMessage(strings::kDeactivatedTag, static_cast<const WCHAR*>(TxnStepInterpreter::AddressOf(m_tag)));
}

void CTxnChannelRuntime::CompleteRequest(bool success, bool timedOut) {
  CScanTag* record = std::exchange(m_request, nullptr);
  ApplyDeactivation(record);
  const bool write = record->flags.writeRequest;
  const bool logTimeouts = m_steps.LogTimeouts();
  if (write) {
    FwCompleteWrite(record, success, true, kOwnWriteHandles, false);
  } else if (success && m_tag != nullptr && FetchTagValue(*m_tag, *record)) {
    FwTagUpdate(record, false, nullptr, nullptr);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
  }
  // Only a device that stopped answering goes into error; the framework says so once.
  if (timedOut) FwSetDeviceError(record, true, logTimeouts && !write);
  m_steps.Reset();
  m_tag = nullptr;
  m_profile.reset();
}

void CTxnChannelRuntime::DecodeTagValue(CScanTag* record) {
  CTxnDeviceProp* prop = record != nullptr ? DeviceProp(record->device) : nullptr;
  const std::shared_ptr<txn::CTxnDeviceProfile> profile = prop != nullptr ? prop->GetProfile() : nullptr;
  if (profile == nullptr) return;
  TxnTagAddress address;
  if (txn::CTxnTag* tag = BoundTag(*record, *profile, address)) FetchTagValue(*tag, *record);
}

}  // namespace nx::txndrv

#include "drivers/usercfg/txndrv/txn_channel.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/com_params.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_database_container.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/usercfg/txndrv/channel_settings.h"
#include "drivers/usercfg/txndrv/device_settings.h"
#include "drivers/usercfg/txndrv/global_data.h"
#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/usercfg/txndrv/tag_address.h"
#include "drivers/usercfg/txndrv/tag_generation.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/win/clock.h"

namespace nx::txndrv {
namespace {

using Outcome = TxnStepInterpreter::Outcome;

CTxnDeviceProp* DeviceProp(CDevice* device) {
  return device != nullptr ? dynamic_cast<CTxnDeviceProp*>(device->GetCustomProp()) : nullptr;
}

// Frames up to the longest buffer, sent in pieces of 1,024 bytes 20 ms apart.
constexpr kit::SerialMasterRules kRules{.maxFrame = txn::kMaxBufferBytes};
constexpr std::size_t kPieceBytes = 1024;
constexpr std::uint32_t kPieceGapMs = 20;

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

// The value of the request's tag in the device's current profile.
bool FetchCurrentValue(CScanTag& record) {
  CTxnDeviceProp* prop = DeviceProp(record.device);
  const std::shared_ptr<txn::CTxnDeviceProfile> profile = prop != nullptr ? prop->GetProfile() : nullptr;
  TxnTagAddress address;
  txn::CTxnTag* tag = profile != nullptr ? BoundTag(record, *profile, address) : nullptr;
  return tag != nullptr && FetchTagValue(*tag, record);
}

bool UnsolicitedMode(CChannel* channel) {
  auto* prop = channel != nullptr ? dynamic_cast<CTxnChannelProp*>(channel->GetCustomProp()) : nullptr;
  return prop != nullptr && prop->Get().unsolicited;
}

// Devices connect over TCP to the channel's unsolicited listener.
bool ListensOverTcp(CChannel* channel) {
  if (channel == nullptr) return false;
  _tagCOMPARAMS params;
  channel->GetCommParams(params);
  return params.nPort == kPortUnsolicitedEncapsulation &&
         channel->GetUnsolicitedEncapsulationProtocol() == ETHERNET_PROTOCOL_TCPIP;
}

std::atomic<DWORD> g_updatesPerTick{kDefaultUpdatesPerTick};

// Up to the setting's reads, and one more, complete without traffic in one tick. In
// unsolicited mode received bytes never reach the master: no late reply can come to keep the
// line quiet for, or to hold another frame back.
kit::SerialMasterRules RulesOf(DWORD updatesPerTick, bool unsolicited) {
  kit::SerialMasterRules rules = kRules;
  rules.localRequestsPerPass = static_cast<int>(std::min<DWORD>(updatesPerTick, 1u << 20)) + 1;
  if (unsolicited) {
    rules.quietTimeouts = 0;
    rules.lateReplyTimeouts = 0;
  }
  return rules;
}

}  // namespace

void SetUnsolicitedUpdatesPerTick(DWORD updates) { g_updatesPerTick = std::max<DWORD>(updates, 1); }

DWORD UnsolicitedUpdatesPerTick() { return g_updatesPerTick; }

CTxnChannelRuntime::CTxnChannelRuntime(const kit::ChannelSlot& slot)
    : SerialChannel(slot, *this, RulesOf(g_updatesPerTick, UnsolicitedMode(slot.channel))),
      m_steps(*this, m_converter, GlobalData()),
      m_unsolicited(UnsolicitedMode(Channel())),
      m_collector(Channel(), GlobalData(), m_converter) {}

// The frames of one run go as one once it waits, pauses or ends.
void CTxnChannelRuntime::Send(std::span<const BYTE> bytes, CDevice* /*device*/) {
  const std::size_t room = txn::kMaxBufferBytes - m_frame.size();
  m_frame.insert(m_frame.end(), bytes.begin(),
                 bytes.begin() + static_cast<std::ptrdiff_t>(std::min(room, bytes.size())));
}

void CTxnChannelRuntime::SetSerialLine(DWORD line, DWORD state) {
  if (line == 0) {
    FwSetDTR(Context(), state != 0);
  } else {
    FwSetRTS(Context(), state != 0);
  }
}

void CTxnChannelRuntime::LogMessage(UINT id, const WCHAR* address) { FwLogMessage(id, address); }

void CTxnChannelRuntime::LogText(const WCHAR* text, int eventType) { FwLogText(text, eventType); }

bool CTxnChannelRuntime::EveryTick(DWORD elapsedMs) {
  if (m_steps.TakeClosePortRequest()) FwClosePort(Context());
  const DWORD counted = Master().Counted(elapsedMs);
  // A pause of the steps runs on the ticks once the frame sent before it has gone.
  if (!m_framePending && m_steps.GetState() == TxnStepInterpreter::State::kPausing && m_steps.AdvancePause(counted)) {
    Proceed(false, false);
  }
  if (m_unsolicited) m_collector.Tick(counted);
  return true;
}

// In unsolicited mode every byte goes to the packet collector; a whole packet runs at once
// when nothing else runs, else on the next idle tick. Over a TCP listener a whole packet ends
// a request under way as failed (its response would come as a packet too) and runs at once.
bool CTxnChannelRuntime::TakeOwnByte(BYTE byte, DWORD) {
  if (!m_unsolicited) return false;
  if (!m_collector.Feed(byte)) return true;
  if (Record() != nullptr && ListensOverTcp(Channel())) {
    CompleteRequest(false, false);
    Master().Abandon();
  }
  if (!Master().Busy()) ProcessUnsolicitedQueue();
  return true;
}

bool CTxnChannelRuntime::ProcessUnsolicitedQueue() {
  while (!Master().Busy()) {
    std::optional<TxnUnsolicitedPacket> packet = m_collector.Take();
    if (!packet) return false;
    CDevice* device = packet->device;
    if (CTxnDeviceProp* prop = DeviceProp(device)) prop->MarkPacketReceived(GetTickCount());
    m_profile = std::move(packet->profile);
    BeginTransaction(*device);
    TxnRequestValues values;
    values.device = device;
    values.deviceId = static_cast<BYTE>(device->GetIntId());
    m_steps.Begin(packet->transaction, m_profile.get(), values);
    // A packet taken inside a function block goes on there with the block's steps of now.
    txn::CTxnCommand* step = packet->transaction->GetAt(packet->step);
    if (packet->inner > 0 && step != nullptr && step->GetKind() == txn::kStepFunctionBlock) {
      m_steps.FunctionBlockSteps(static_cast<txn::CTxnFunctionBlockCmd&>(*step));
    }
    m_steps.SetPosition(packet->step, packet->inner);
    m_steps.Buffers().Read() = std::move(packet->bytes);
    Proceed(true, false);
  }
  return true;
}

void CTxnChannelRuntime::AutoGenerateTagDatabase(CDevice* device) {
  if (CTxnDeviceProp* prop = DeviceProp(device)) prop->SetTagGenerationPending(true);
}

bool CTxnChannelRuntime::GenerateTagsOfOneDevice() {
  CDevice* device = Channel() != nullptr ? Channel()->GetDevice(m_generationIndex) : nullptr;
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
  FwAddGeneratedTags(Context(), &tags);
  return true;
}

// The queued packets' transactions, then one device's tag generation, go before the requests.
bool CTxnChannelRuntime::StartOwnWork() {
  return (m_unsolicited && ProcessUnsolicitedQueue()) || GenerateTagsOfOneDevice();
}

kit::SerialClient::Taken CTxnChannelRuntime::Serve(CScanTag& record) {
  CTxnDeviceProp* prop = DeviceProp(record.device);
  TxnTagAddress address;
  if (prop != nullptr && record.tag != nullptr && ParseTagAddress(record.tag->GetAddress(), address) &&
      address.systemTagId == kPacketOnTimeTagId) {
    record.value.SetBool(prop->IsWaitTimeExpired(GetTickCount()) ? TRUE : FALSE);
    FwTagUpdate(&record, false, nullptr, nullptr);
    return Taken::ServedLocally;
  }
  if (!record.flags.writeRequest && (m_unsolicited || (record.flags.inBlock && !record.flags.blockRecord))) {
    // A read in unsolicited mode, or of a member of a block alone: the value the last packet
    // or the block's last read left.
    if (FetchCurrentValue(record)) {
      FwTagUpdate(&record, false, nullptr, nullptr);
    } else {
      FwTagInvalidate(&record, nullptr, nullptr);
    }
    return Taken::ServedLocally;
  }
  Hold(record);
  if (!BeginRequest(&record)) {
    CompleteRequest(false, false);
    return Taken::ServedLocally;
  }
  Proceed(true, false);
  return Master().Busy() ? Taken::Started : Taken::Nothing;  // one transaction a tick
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
  BeginTransaction(*device);
  TxnRequestValues values;
  values.device = device;
  values.deviceId = static_cast<BYTE>(device->GetIntId());
  values.dataType = record->dataType;
  values.writeValue = &record->writeValue;
  values.cachedValue = &record->value;
  m_steps.Begin(transaction, m_profile.get(), values);
  return true;
}

// In unsolicited mode a response is awaited for the receive time-out, once; bytes go to the
// collector, so such a wait ends there.
void CTxnChannelRuntime::BeginTransaction(CDevice& device) {
  auto* prop = Channel() != nullptr ? dynamic_cast<CTxnChannelProp*>(Channel()->GetCustomProp()) : nullptr;
  const std::uint32_t receiveTimeoutMs = prop != nullptr ? prop->Get().receiveTimeoutMs : 0;
  Master().Begin({
      .device = &device,
      .attempts = m_unsolicited ? 1 : kit::RequestAttempts::Of(device).Allowed(),
      .timeoutMs =
          m_unsolicited ? receiveTimeoutMs : static_cast<std::uint32_t>(std::max(0, device.GetRequestTimeout())),
      .delayMs = m_unsolicited ? 0 : static_cast<std::uint32_t>(std::max(0, device.GetInterRequestDelayMS())),
  });
  Master().SetFrame({});
  m_late = false;
}

// A run that waits has its frame sent and the response awaited; one that sent nothing waits
// on for a response after the one just arrived, or for a frame the device sends unasked. A
// frame before a pause or the end goes without a reply awaited.
kit::SerialClient::Verdict CTxnChannelRuntime::Proceed(bool clearWriteBuffer, bool inReply) {
  m_frame.clear();
  m_outcome = m_steps.Run(clearWriteBuffer);
  const bool sent = !m_frame.empty();
  const bool waits = m_outcome == Outcome::kSuspended && m_steps.Waiting();
  if (waits && !sent && inReply) return Verdict::Awaiting;
  if (waits || sent) {
    m_framePending = !waits;
    Master().SetFrame(
        m_frame, {.characterDelayMs = kPieceGapMs, .pieceBytes = kPieceBytes, .noReply = !waits, .awaitOnly = !sent});
    return Verdict::Done;
  }
  Master().SetFrame({});
  if (m_outcome != Outcome::kSuspended) CompleteRequest(m_outcome == Outcome::kEnded, false);
  return Verdict::Done;
}

kit::SerialClient::Verdict CTxnChannelRuntime::OnFrame(kit::SerialMaster& /*master*/, std::size_t /*pending*/) {
  if (Record() != nullptr) FwSetDeviceError(Record(), false, false);
  m_responseStart = m_steps.Buffers().Read().size();  // used: what comes now is another response's
  m_steps.ResponseArrived();
  return Proceed(true, true);
}

void CTxnChannelRuntime::OnTimedOut(kit::SerialMaster& /*master*/) { CompleteRequest(false, true); }

void CTxnChannelRuntime::OnSentWithoutReply(kit::SerialMaster& master) {
  m_framePending = false;
  if (m_outcome == Outcome::kSuspended) {
    master.SetFrame({});  // the pause runs on
    return;
  }
  CompleteRequest(m_outcome == Outcome::kEnded, false);
}

void CTxnChannelRuntime::Listen() {
  m_late = false;
  m_responseStart = m_steps.Buffers().Read().size();
}

// After a time-out the response's bytes so far go; late ones are only told apart.
void CTxnChannelRuntime::ListenAgain() {
  if (!m_late) {
    std::vector<BYTE>& read = m_steps.Buffers().Read();
    read.resize(std::min(read.size(), m_responseStart));
  }
  m_late = true;
  m_lateBytes.clear();
}

kit::SerialReceiver::Result CTxnChannelRuntime::Feed(std::uint8_t byte, std::size_t /*pending*/) {
  std::vector<BYTE>& bytes = m_late ? m_lateBytes : m_steps.Buffers().Read();
  if (bytes.size() < txn::kMaxBufferBytes) bytes.push_back(byte);
  if (!m_late && !m_steps.Waiting()) return Result::Pending;
  const FrameCheck check = CheckFrame(m_steps.FrameEnd(), bytes, m_converter);
  if (check == FrameCheck::kIncomplete) return Result::Progress;
  if (!m_late && check == FrameCheck::kStopOverflow) FwLogMessage(strings::kRxStopOverflow);
  if (!m_late && check == FrameCheck::kLengthOverflow) FwLogMessage(strings::kRxLengthOverflow);
  return Result::Frame;
}

bool CTxnChannelRuntime::ApplyDeactivation(CScanTag* record) {
  CTableObj* owner = m_steps.Owner();
  if (owner == nullptr) return false;
  const CString address = TxnStepInterpreter::AddressOf(owner);
  if (owner->GetType() == txn::kTypeTag) {
    auto* tag = static_cast<txn::CTxnTag*>(owner);
    if (!tag->IsDeactivateMarked()) return false;
    tag->SetDeactivateMark(false);
    FwDeactivateTag(record);
    FwLogMessage(strings::kDeactivatedTag, static_cast<const WCHAR*>(address));
    return !record->flags.writeRequest;
  }
  auto* block = owner->GetType() == txn::kTypeTagBlock ? static_cast<txn::CTxnTagBlock*>(owner) : nullptr;
  if (block == nullptr || !record->flags.blockRecord || !block->IsDeactivateMarked()) return false;
  block->SetDeactivateMark(false);
  FwIllegalAddress(record);
  FwLogMessage(strings::kDeactivatedBlock, static_cast<const WCHAR*>(address));
  return true;
}

void CTxnChannelRuntime::CompleteRequest(bool success, bool timedOut) {
  CScanTag* const record = Record();
  End();
  // A packet's run that ends has no request to report (its failed steps cleared their marks).
  if (record != nullptr) Report(record, success, timedOut);
  m_steps.Reset();
  m_tag = nullptr;
  m_profile.reset();
  m_framePending = false;
}

void CTxnChannelRuntime::Report(CScanTag* record, bool success, bool timedOut) {
  const bool deactivated = ApplyDeactivation(record);
  const bool write = record->flags.writeRequest;
  const bool logTimeouts = m_steps.LogTimeouts();
  if (write) {
    FwCompleteWrite(record, success, true, kOwnWriteHandles, false);
  } else if (deactivated) {
    // The deactivation ended the read.
  } else if (record->flags.blockRecord) {
    // The members are fetched from the profile's tags (DecodeTagValue); a failed read leaves
    // none of them updated.
    if (success) {
      FwReadSucceeded(record, false);
    } else {
      m_steps.ClearUpdatedMarks();
      FwReadFailed(record, false, false);
    }
  } else if (success && m_tag != nullptr && FetchTagValue(*m_tag, *record)) {
    FwTagUpdate(record, false, nullptr, nullptr);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
  }
  // Only a device that stopped answering goes into error; the framework says so once.
  if (timedOut) FwSetDeviceError(record, true, logTimeouts && !write);
}

void CTxnChannelRuntime::DecodeTagValue(CScanTag* record) {
  if (record != nullptr) FetchCurrentValue(*record);
}

}  // namespace nx::txndrv

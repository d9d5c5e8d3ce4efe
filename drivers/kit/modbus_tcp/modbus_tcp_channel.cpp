/*
 * Takes scan records from the framework one at a time and carries each to its end on the request
 * cycle. An idle tick leads through NextRequest and Serve to SendCurrentRequest; the reply returns
 * through OnReply and ends in a completion, a refusal or a failure, which all finish in Finish.
 * From there OnFinishedByReply can start the next record without waiting for a tick. The record,
 * its built request and the read-before-write phase are shared by the timer and loop threads, so
 * they are touched under the cycle's lock. Tag generation takes its turn between requests.
 */
#include "drivers/kit/modbus_tcp/modbus_tcp_channel.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_fields.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_read_data.h"
#include "drivers/kit/modbus_tcp/modbus_tcp_request.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus {
namespace {

// A generation's failure text reaches the server cut to this many characters.
constexpr std::size_t kMaxFailureText = 128;

CString DeviceName(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

// A byte, or a bit of a register, written through its whole register: what the register holds
// after the write is known.
bool WritesWholeRegister(const CScanTag& record) {
  // Coils, arrays and writes by single-coil or mask-write function are left out because they do
  // not send a full register value.
  const ModbusTcpFields& fields = TcpFieldsOf(record);
  if (fields.byteTag) return true;
  return kit::ElementType(record) == DATATYPE_BOOLEAN && !record.flags.isArray && !IsCoilArea(fields.area) &&
         fields.bitMask != 0 && !fields.booleanAsFloat && fields.writeFunction != fc::kWriteSingleCoil &&
         fields.writeFunction != fc::kMaskWriteRegister;
}

// The data must hold at least two bytes, as first<2>() does not check. Bytes 12 34 read as 0x1234
// with the high byte first and as 0x3412 the other way round.
std::uint16_t RegisterAt(std::span<const std::uint8_t> data, const ModbusTcpFields& fields) {
  return GetU16(data.first<2>(), TcpWordOrder(fields));
}

}  // namespace

CModbusTcpChannel::CModbusTcpChannel(CChannelContext* context, CChannel* channel, const ModbusTcpDialect& dialect)
    : CModbusTcpChannel(context, channel, dialect, std::make_unique<kit::EventLoop>(), nullptr) {}

CModbusTcpChannel::CModbusTcpChannel(CChannelContext* context, CChannel* channel, const ModbusTcpDialect& dialect,
                                     kit::EventLoop& loop)
    : CModbusTcpChannel(context, channel, dialect, nullptr, &loop) {}

// Exactly one of the two loops is given. Members are initialised in the order of their
// declaration, so the messages and the own loop exist before the cycle that uses them.
CModbusTcpChannel::CModbusTcpChannel(CChannelContext* context, CChannel* channel, const ModbusTcpDialect& dialect,
                                     std::unique_ptr<kit::EventLoop> ownLoop, kit::EventLoop* channelLoop)
    : m_context(context),
      m_channel(channel),
      m_dialect(dialect),
      m_messages(dialect.Messages()),
      m_ownLoop(std::move(ownLoop)),
      m_cycle(*this, channel, channelLoop != nullptr ? *channelLoop : *m_ownLoop, m_messages.bindFailed),
      m_generation(kit::HandToServer(context),
                   CString(dialect.Text(m_messages.generationFailed).substr(0, kMaxFailureText).c_str()),
                   kit::JobScope::kChannel, dialect.FailedGeneration()) {
  m_cycle.FailRefusedConnects(dialect.FailsRefusedConnects());
  // Running out of memory here does not fail construction: m_usable stays false, and that is what
  // OnTick() reports to the cycle.
  try {
    m_cycle.ReserveSockets();
    m_usable = true;
  } catch (const std::bad_alloc&) {
    FwLogMessage(m_messages.noClientTable);
  }
}

CModbusTcpChannel::~CModbusTcpChannel() {
  // The sockets stop first: the loop completes replies under the cycle's lock.
  m_cycle.StopSockets();
  // A loop passed in by the owner also serves others and is left running.
  if (m_ownLoop) m_ownLoop->Stop();
  // Taken only now: StopSockets waits for loop callbacks that need this same lock, so holding it
  // earlier would deadlock.
  std::lock_guard lock(m_cycle.Lock());
  // A request still in flight is released without a result being reported for it.
  if (m_current != nullptr) FwReleaseRequest(m_current);
  m_current = nullptr;
}

void CModbusTcpChannel::OnTick(DWORD) { m_cycle.Tick(); }

void CModbusTcpChannel::OnIdle() {
  // Requests wait while the device's tags are generated, until they have been handed over.
  if (m_generation.Busy()) {
    // The pending device is cleared only when Poll reports the hand-over; until then Generating()
    // stays true and further asks are turned down.
    if (m_generation.Poll()) m_pendingGeneration = nullptr;
    return;
  }
  // SetPendingGeneration may already have named a device, which then goes before the search
  // through the channel's devices.
  if (m_pendingGeneration == nullptr) CheckNextDevice();
  if (m_pendingGeneration == nullptr) {
    NextRequest();
    return;
  }
  // The work reaches nothing of this object but the constant dialect reference, so it can run on
  // the job's thread without the cycle's lock.
  const kit::GenerationWork work = [this](CTagDatabaseContainer& tags) { return m_dialect.GenerateTags(tags); };
  if (m_dialect.GeneratesOnTick()) {
    // Between requests on the timer thread, and handed over in the same tick.
    m_generation.Run(m_pendingGeneration, work);
    if (m_generation.Poll()) m_pendingGeneration = nullptr;
    return;
  }
  // The pending device stays set; later idle ticks find the job busy and poll it.
  m_generation.Start(m_pendingGeneration, work);
}

// A second ask is refused even when it names the same device. The lock is taken here, so this is
// for callers that do not already hold it, unlike the hooks.
bool CModbusTcpChannel::SetPendingGeneration(CDevice* device) {
  std::lock_guard lock(m_cycle.Lock());
  if (m_pendingGeneration != nullptr) return false;
  m_pendingGeneration = device;
  return true;
}

bool CModbusTcpChannel::Generating() {
  std::lock_guard lock(m_cycle.Lock());
  return m_pendingGeneration != nullptr;
}

// Looks at one device a call, which keeps the cost of a tick small. With two devices the calls
// look at 0, 1, past the end (back to 0), then 0 again.
void CModbusTcpChannel::CheckNextDevice() {
  CDevice* device = m_channel != nullptr ? m_channel->GetDevice(m_nextDeviceToCheck) : nullptr;
  if (device == nullptr) {
    m_nextDeviceToCheck = 0;
    return;
  }
  // The reference count is tested first, because TakeGenerationRequest clears the ask: a device in
  // use keeps its ask for a later round.
  if (device->GetRefCount() == 0 && m_dialect.TakeGenerationRequest(device)) m_pendingGeneration = device;
  ++m_nextDeviceToCheck;
}

void CModbusTcpChannel::NextRequest() {
  // Goes on while records are settled without traffic. A false from Serve means that a request is
  // under way, or that its target or socket could not be had, and the remaining records wait for
  // the next call.
  while (CScanTag* record = m_dialect.NextRequest(m_context)) {
    if (!Serve(record)) return;
  }
}

bool CModbusTcpChannel::Serve(CScanTag* record) {
  // True for a block, an array or a tag that cannot be blocked, the records that are read by a
  // request of their own. A plain blockable tag gives false.
  const bool read = record->flags.blockRecord || record->flags.isArray || !record->flags.blockable;
  if (!record->flags.writeRequest && !read) {
    // A tag read in a block, asked for alone: served from the data its block holds once a
    // read of the block brought it.
    if (record->flags.lastReadGood && FwGetTagData(record) != nullptr) {
      DecodeTagValue(*record);
      FwTagUpdate(record, false, nullptr, nullptr);
    } else {
      FwTagInvalidate(record, nullptr, nullptr);
    }
    return true;
  }
  m_current = record;
  CDevice* device = record->device;
  const std::optional<TcpTarget> target = device != nullptr ? m_dialect.TargetOf(*record) : std::nullopt;
  // Only a device the dialect declines to reach ends here. A record with no device at all has no
  // target either, but falls through to the missing socket below.
  if (device != nullptr && !target) {
    FailCurrent(false);
    return false;
  }
  // Negative time-outs are raised to 0 before the cast, since -1 would turn into 4294967295
  // seconds. The reply time-out below is held to at least 1 ms for the same reason.
  MbapClient* socket = target ? m_cycle.SocketFor(target->slot, {.connectTimeoutS = static_cast<std::uint32_t>(
                                                                     std::max(0, device->GetConnectTimeout())),
                                                                 .udp = target->udp,
                                                                 .interRequestDelayMs = target->interRequestDelayMs})
                              : nullptr;
  if (socket == nullptr) {
    FwLogMessage(m_messages.noSocket, static_cast<const WCHAR*>(DeviceName(*record)));
    FailCurrent(true);
    return false;
  }
  // Begin must come before the send, which uses the socket and destination it stores. The device
  // is not null here: a socket implies a target, and a target implies a device.
  m_cycle.Begin(*socket,
                {.address = target->address,
                 .port = target->port,
                 .unit = target->unit,
                 .replyTimeoutMs = static_cast<std::uint32_t>(std::max(1, device->GetRequestTimeout()))},
                *device);
  m_readRegister.reset();
  m_readPhase = record->flags.writeRequest && NeedsReadBeforeWrite(*record);
  // False means that no request could be built, so nothing is in flight; the record is failed and
  // the caller may take the next one.
  if (SendCurrentRequest()) return false;
  FailCurrent(true);
  return true;
}

// The register just read from the device wins over the tag's held data, which may be older. With
// neither, the value is 0.
std::uint16_t CModbusTcpChannel::CurrentRegister() {
  if (m_readRegister) return *m_readRegister;
  const auto* data = static_cast<const BYTE*>(FwGetTagData(m_current));
  return data != nullptr ? RegisterAt({data, 2}, TcpFieldsOf(*m_current)) : 0;
}

bool CModbusTcpChannel::SendCurrentRequest() {
  CScanTag& record = *m_current;
  // A write that still has to read its register takes the other branch, so one write record can
  // pass through here twice: first as a read, then as a write.
  if (record.flags.writeRequest && !m_readPhase) {
    m_request = m_dialect.BuildWrite(record, CurrentRegister());
  } else {
    m_request = m_dialect.BuildRead(record);
  }
  if (!m_request) return false;
  // One that cannot go out counts as an attempt without a reply: the next tick retries it.
  m_cycle.Send(m_request->Pdu());
  return true;
}

void CModbusTcpChannel::OnReply(std::span<const std::uint8_t> pdu) {
  // The same test as in SendCurrentRequest, so a reply is handled as the kind of request that was
  // built.
  if (m_current->flags.writeRequest && !m_readPhase) {
    HandleWriteReply(pdu);
  } else {
    HandleReadReply(pdu);
  }
}

// A device asking for tag generation holds the next request back until its tags are handed over.
void CModbusTcpChannel::OnFinishedByReply() {
  // With generation on a thread, the next device is checked after each reply as well, because a
  // busy channel may seldom be idle at a tick.
  if (!m_dialect.GeneratesOnTick()) {
    if (m_pendingGeneration != nullptr) return;
    CheckNextDevice();
    if (m_pendingGeneration != nullptr) return;
  }
  NextRequest();
}

void CModbusTcpChannel::HandleReadReply(std::span<const std::uint8_t> pdu) {
  const Verdict verdict = CheckPdu(*m_request, pdu);
  if (verdict.cause != Cause::Ok) {
    Refuse(pdu, verdict);
    return;
  }
  if (!m_readPhase) {
    CompleteRequest(verdict.data);
    return;
  }
  // The register of a bit write is known now: the write follows.
  ModbusTcpFields& fields = TcpFieldsOf(*m_current);
  fields.exceptionReported = false;
  // The value and the phase are both set before sending: SendCurrentRequest chooses by the phase,
  // and left true it would build the read again. The write goes out in the same transaction, to
  // the same socket and destination.
  m_readRegister = RegisterAt(verdict.data, fields);
  m_readPhase = false;
  if (!SendCurrentRequest()) FailCurrent(true);
}

// A read the reply refused, logged and ended as the dialect says; a write whose read of its
// register was refused fails.
void CModbusTcpChannel::Refuse(std::span<const std::uint8_t> pdu, const Verdict& verdict) {
  CScanTag& record = *m_current;
  const ReadRefusal refusal = m_dialect.RefusalOf(record, verdict, pdu);
  LogRefusal(refusal, pdu);
  // The refusal is still logged for a write, but its `end` applies to reads alone.
  if (record.flags.writeRequest) {
    FwCompleteWrite(&record, false, true, kOwnWriteHandles, true);
    Finish();
    return;
  }
  CDevice* device = record.device;
  switch (refusal.end) {
    case RefusalEnd::Failed:
    case RefusalEnd::NotResponding:
      FwReadFailed(&record, refusal.end == RefusalEnd::NotResponding, true);
      break;
    case RefusalEnd::IllegalAddress:
      FwIllegalAddress(&record);
      break;
    case RefusalEnd::IllegalAddressDeviceError:
      FwIllegalAddress(&record);
      FwUpdateDeviceErrorState(device, true, false);
      break;
  }
  Finish();
}

void CModbusTcpChannel::LogRefusal(const ReadRefusal& refusal, std::span<const std::uint8_t> pdu) {
  ModbusTcpFields& fields = TcpFieldsOf(*m_current);
  if (refusal.once) {
    // The flag is cleared by a good reply, so a device that refuses every poll is logged once
    // until it answers well again.
    if (fields.exceptionReported) return;
    fields.exceptionReported = true;
  }
  const int first = m_dialect.ShownAddress(fields, fields.start);
  // A first address of 400100 and a count of 10 give a last address of 400109; a count of 0 is
  // shown as a single address.
  const int last = first + std::max(1, static_cast<int>(fields.count)) - 1;
  // Kept in a local because `name` points into it until the message is logged.
  const CString device = DeviceName(*m_current);
  const auto* name = static_cast<const WCHAR*>(device);
  const int function = pdu[0];
  // A one-byte PDU carries no exception code and is logged with 0.
  const int code = pdu.size() > 1 ? pdu[1] : 0;
  switch (refusal.text) {
    case RefusalText::RangeDevice:
      FwLogMessage(refusal.message, first, last, name);
      break;
    case RefusalText::DeviceRangeCode:
      FwLogMessage(refusal.message, name, first, last, code);
      break;
    case RefusalText::DeviceRangeFunctionCode:
      FwLogMessage(refusal.message, name, first, last, function, code);
      break;
  }
}

void CModbusTcpChannel::HandleWriteReply(std::span<const std::uint8_t> pdu) {
  const Verdict verdict = CheckPdu(*m_request, pdu);
  if (verdict.cause == Cause::Ok) {
    CompleteRequest({});
    return;
  }
  // A write the device refused or answered wrongly is not sent again.
  CScanTag& record = *m_current;
  const WriteRefusal refusal = m_dialect.WriteRefusalOf(record, verdict);
  if (refusal.message != 0) {
    const CString device = DeviceName(record);
    FwLogMessage(refusal.message, record.tag->GetAddress(), static_cast<const WCHAR*>(device),
                 static_cast<int>(verdict.exceptionCode));
  }
  FwCompleteWrite(&record, false, refusal.notResponding, kOwnWriteHandles, true);
  Finish();
  // Holds the next request back until a tick, rather than letting this reply's thread start it.
  m_cycle.Abandon();
}

void CModbusTcpChannel::CompleteRequest(std::span<const std::uint8_t> data) {
  CScanTag& record = *m_current;
  ModbusTcpFields& fields = TcpFieldsOf(record);
  fields.exceptionReported = false;
  if (record.flags.writeRequest) {
    if (WritesWholeRegister(record)) {
      // CurrentRegister starts the next write from this held data. If bit 0 and then bit 3 are set
      // in a register holding 0, the second write starts from 0x0001 and does not undo the first.
      if (auto* held = static_cast<BYTE*>(FwGetTagData(&record))) {
        PutU16(fields.registerValue, TcpWordOrder(fields), std::span<std::uint8_t, 2>(held, 2));
      }
    }
    m_dialect.Written(record);
    FwCompleteWrite(&record, true, false, kOwnWriteHandles, true);
    Finish();
    return;
  }
  // Blocks and arrays are stored as a whole in the record's own data. A tag on its own is decoded
  // directly, with bit 0 because a coil read alone arrives in the lowest bit of the first byte.
  const bool stored = record.flags.isArray || record.flags.blockRecord
                          ? StoreArrayOrBlock(record, data, static_cast<BYTE*>(FwGetTagData(&record)))
                          : m_dialect.DecodeValue(record, data, 0);
  if (stored) {
    FwReadSucceeded(&record, true);
  } else {
    // The device answered: the data it sent hold no value of the tag's type.
    FwReadFailed(&record, false, true);
  }
  Finish();
}

// For reads, a block or an array is reported as failed in either case, a tag on its own only when
// the device counts as not responding.
void CModbusTcpChannel::FailCurrent(bool notResponding) {
  CScanTag* record = m_current;
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, true);
  } else if (record->flags.blockRecord || record->flags.isArray || notResponding) {
    FwReadFailed(record, notResponding, true);
  } else {
    // A tag on its own whose device cannot be reached now shows no value.
    FwTagInvalidate(record, nullptr, nullptr);
  }
  Finish();
}

// Comes last in each ending, since LogRefusal and the completions need m_current. m_request is
// left as it is; the next build replaces it.
void CModbusTcpChannel::Finish() {
  m_current = nullptr;
  m_readPhase = false;
  m_readRegister.reset();
  m_cycle.Finish();
}

std::optional<BlockMemberData> BlockMemberDataOf(CScanTag& record) {
  const auto* data = static_cast<const BYTE*>(FwGetTagData(&record));
  if (data == nullptr) return std::nullopt;
  // A coil's bit is its offset modulo 8: offset 13 is bit 5 of its byte. Other areas get the
  // member's full data size.
  if (IsCoilArea(TcpFieldsOf(record).area)) return BlockMemberData{{data, 1}, static_cast<unsigned>(record.offset % 8)};
  return BlockMemberData{{data, static_cast<std::size_t>(record.dataSize)}};
}

void DecodeBlockMember(CScanTag& record, const ModbusTcpDialect& dialect) {
  // Without block data the tag's value is left untouched.
  if (const std::optional<BlockMemberData> member = BlockMemberDataOf(record)) {
    dialect.DecodeValue(record, member->data, member->coilBit);
  }
}

}  // namespace nx::modbus

/*
 * Takes each request from the framework through one exchange and ends it with a value, a write
 * completion or a failure. Serve answers from the rack's images or calls Submit, which begins with
 * the configuration or the I/O step. JudgeReply passes a good reply to TakeBaseDefinition or
 * TakeIoReply, and Complete ends the request; OnSpent takes over when the attempts are used up.
 * After a configuration read a tag's exchange is parked in m_waiting until StartOwnWork sends its
 * I/O, while an exchange without a record goes to Generate. The rack and error state kept per
 * device link one request to the next.
 */
#include "drivers/twincat_optilogic/optidrv/engine.h"

#include <utility>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/twincat_optilogic/optidrv/device_id.h"
#include "drivers/twincat_optilogic/optidrv/strings.h"
#include "drivers/twincat_optilogic/optidrv/tag_fields.h"
#include "drivers/twincat_optilogic/optidrv/tag_generation.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::optilogic {
namespace {

namespace opti = protocols::opti;

constexpr DWORD kDelayAfterBaseDefDefault = 100;

CString LoadedText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

void FailWrite(CScanTag& record, bool log) { FwCompleteWrite(&record, false, log, kOwnWriteHandles, true); }

// Clearing imageFresh makes a later bit write of this record read the device again before it
// writes.
void FailRead(CScanTag& record, bool noReply) {
  OptiFieldsOf(record).imageFresh = false;
  FwReadFailed(&record, noReply, noReply);
}

// A request that could not start: a write fails (2012), a read fails with the device error.
void FailUnsent(CScanTag& record) {
  if (record.flags.writeRequest) {
    FailWrite(record, true);
  } else {
    FailRead(record, true);
  }
}

}  // namespace

// A bit write counts as a read until Complete clears readFirst, so the same record first gets the
// read payload and then the write payload.
bool OptiExchange::Writes() const { return record != nullptr && record->flags.writeRequest && !readFirst; }

void OptiExchange::ReleaseRequests() const {
  if (record != nullptr) FwReleaseRequest(record);
}

COptiChannel::COptiChannel(kit::ChannelSlot slot)
    : LinkChannel(std::move(slot)),
      m_generation(kit::HandToServer(Context()), LoadedText(strings::kMemoryAllocationError)) {}

COptiChannel::~COptiChannel() {
  // An exchange parked here was taken out of the link's handling by Finish, so its request has to
  // be released separately.
  if (m_waiting) m_waiting->exchange.ReleaseRequests();
}

// The entry is made on first use and stays until the channel is destroyed, so a reference to its
// rack remains valid while other devices are added.
OptiDevice& COptiChannel::DeviceOf(CDevice& device) {
  std::unique_ptr<OptiDevice>& known = m_devices[device.GetDriverNum()];
  if (known == nullptr) known = std::make_unique<OptiDevice>();
  return *known;
}

// The ID is parsed for each new exchange, so a changed ID counts from the next request on. On
// false the exchange has no device or target and must not be started.
bool COptiChannel::Prepare(Exchange& exchange, CDevice& device) {
  const WCHAR* text = device.GetStringId();
  const auto id = ParseOptiDeviceId(text != nullptr ? text : u"");
  if (!id) return false;
  exchange.device = &device;
  exchange.unit = id->unit;
  exchange.target = kit::LinkTargetOf(Channel(), device, {id->address, opti::kPort});
  return true;
}

// ---- taking requests ----

void COptiChannel::Serve(CScanTag& record) {
  // Everything after this point dereferences the device, so a record without one is released at
  // once.
  if (record.device == nullptr) {
    FwReleaseRequest(&record);
    return;
  }
  if (record.flags.writeRequest) {
    const OptiTagFields& fields = OptiFieldsOf(record);
    // Only a bit write needs the module's other points, and it reads them first unless an earlier
    // decode has marked the image fresh.
    Submit(record, fields.bitMask != 0 && !fields.imageFresh);
    return;
  }
  if (!kit::ReadsFromDevice(record)) {
    ServeFromRack(record);
    return;
  }
  Submit(record, false);
}

bool COptiChannel::DecodeFromRack(CScanTag& record) {
  if (record.device == nullptr) return false;
  OptiRack& rack = DeviceOf(*record.device).rack;
  // ValidateTag comes first because ModuleOf's result is dereferenced without a check. A module in
  // error gives no value, though its image still holds the old one.
  if (!rack.ValidateTag(record, false) || rack.ModuleOf(record)->ReportError()) return false;
  OptiTagFields& fields = OptiFieldsOf(record);
  fields.logged = false;
  fields.imageFresh = true;
  rack.ModuleOf(record)->Decode(record);
  return true;
}

void COptiChannel::DecodeTagValue(CScanTag* record) {
  // Arrays are left to CompleteRead, which decodes them itself. A successful decode does not set
  // lastReadGood; a failed one clears it.
  if (!record->flags.isArray && !DecodeFromRack(*record)) record->flags.lastReadGood = false;
}

void COptiChannel::ServeFromRack(CScanTag& record) {
  if (!record.flags.lastReadGood || !DecodeFromRack(record)) {
    FwTagInvalidate(&record, nullptr, nullptr);
    return;
  }
  FwTagUpdate(&record, true, nullptr, nullptr);
}

void COptiChannel::Submit(CScanTag& record, bool readFirst) {
  Exchange exchange;
  exchange.record = &record;
  exchange.readFirst = readFirst;
  if (!Prepare(exchange, *record.device)) {
    FailUnsent(record);
    return;
  }
  OptiDevice& device = DeviceOf(*record.device);
  // During a lasting error the phase goes 1, 2, 2 and so on. Module errors are cleared only at 1,
  // but each of these requests reads the configuration again, even if the rack still holds a valid
  // one. The first request after the error sets the phase back to 0.
  if (FwGetDeviceErrorState(record.device)) {
    device.errorPhase = device.errorPhase == 0 ? 1 : 2;
    if (device.errorPhase == 1) device.rack.ClearModuleErrors();
    exchange.step = Step::Config;
  } else {
    device.errorPhase = 0;
    exchange.step = device.rack.ConfigValid() ? Step::Io : Step::Config;
  }
  if (exchange.step == Step::Io) {
    StartIo(std::move(exchange));
    return;
  }
  // The device is fetched before the call because the exchange is moved in the same argument list,
  // whose evaluation order is not fixed.
  CDevice& target = *exchange.device;
  Start(std::move(exchange), target, target.GetDriverNum());
}

// False means that the request has already been failed here, so StartIo drops the exchange without
// another completion.
bool COptiChannel::SetIoPayload(Exchange& exchange) {
  CScanTag& record = *exchange.record;
  OptiRack& rack = DeviceOf(*exchange.device).rack;
  // A bit write comes through here twice, and modules add their sections to the payload they are
  // given, so the sections of the earlier pass must go first.
  exchange.payload = opti::RequestPayload();
  if (!exchange.Writes()) {
    exchange.payload = rack.ReadPayload();
    return true;
  }
  if (!rack.ValidateTag(record, true)) {
    FailWrite(record, false);
    return false;
  }
  if (rack.BuildWrite(record, exchange.payload) == WriteBuilt::None) {
    FailWrite(record, true);
    return false;
  }
  return true;
}

void COptiChannel::StartIo(Exchange exchange) {
  exchange.step = Step::Io;
  if (!SetIoPayload(exchange)) return;
  CDevice& device = *exchange.device;
  Start(std::move(exchange), device, device.GetDriverNum());
}

bool COptiChannel::StartOwnWork() {
  if (m_waiting) {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x00000010
    // is 32 ms.
    if (GetTickCount() - m_waiting->since < m_waiting->pauseMs) return true;
    // The exchange is moved out and m_waiting emptied before StartIo, since TakesRequests refuses
    // new work while m_waiting is set. StartIo may end the request without sending, so Busy tells
    // whether an exchange is under way.
    Exchange exchange = std::move(m_waiting->exchange);
    m_waiting.reset();
    StartIo(std::move(exchange));
    return Busy();
  }
  // While a generation job is running, the next device stays in m_generateFor and is picked up by
  // a later call.
  if (m_generateFor == nullptr || m_generation.Busy()) return false;
  CDevice* device = std::exchange(m_generateFor, nullptr);
  Exchange exchange;
  exchange.step = Step::Config;
  if (!Prepare(exchange, *device)) {
    // No controller to ask: the request fails as one that got no reply.
    Generate(device, std::nullopt);
    return false;
  }
  Start(std::move(exchange), *device, device->GetDriverNum());
  return true;
}

bool COptiChannel::EveryTick() {
  m_generation.Poll();
  return true;
}

// ---- attempts and replies ----

bool COptiChannel::SendAttempt(Exchange& exchange, OptiLink& link) {
  exchange.sequence = static_cast<std::uint16_t>(link.Parts().matcher.NewNumber());
  // Cleared for each attempt so that the last one decides the result: a bad reply followed by a
  // time-out ends as NoReply, not as FrameErrors.
  exchange.frameError = false;
  const opti::Bytes frame =
      exchange.step == Step::Config
          ? opti::BaseDefinitionRequest(exchange.unit, exchange.sequence)
          : opti::RequestFrame(exchange.payload, opti::LengthField::WithHeader, exchange.unit, exchange.sequence);
  return link.For(true, exchange.target.connectTimeoutMs)
      .Request(exchange.target.peer, frame, exchange.target.timeoutMs);
}

void COptiChannel::OnLinkFailure(kit::LinkFailure why, OptiLink&) {
  switch (why) {
    case kit::LinkFailure::BadReply:
    case kit::LinkFailure::Truncated:
      // Set before RetryNow, because with no attempts left the exchange goes to OnSpent, which
      // reads this flag.
      Current().frameError = true;
      RetryNow();
      return;
    case kit::LinkFailure::TimedOut:
      RetryNow();
      return;
    default:
      // A frame that could not go gets no further attempt.
      OnSpent(Abandon());
      return;
  }
}

void COptiChannel::JudgeReply(std::span<const std::uint8_t> frame) {
  Exchange& exchange = Current();
  // A base definition comes back as one section, an I/O reply with as many sections as the request
  // carried.
  const std::uint16_t sections = exchange.step == Step::Config ? 1 : exchange.payload.Count();
  const auto reply = opti::CheckReply(frame, exchange.sequence, sections);
  if (!reply) {
    exchange.frameError = true;
    RetryNow();
    return;
  }
  if (exchange.step == Step::Config) {
    TakeBaseDefinition(reply->sections);
  } else {
    TakeIoReply(reply->sections);
  }
}

void COptiChannel::TakeBaseDefinition(std::span<const opti::ReplySection> sections) {
  Exchange done = Finish();
  if (done.record == nullptr) {
    Generate(done.device, sections);
    return;
  }
  if (!DeviceOf(*done.device).rack.ApplyBaseDefinition(sections)) {
    Complete(std::move(done), OptiResult::NoReply);
    return;
  }
  // Read at each base definition, so a changed setting takes effect without a new channel.
  const DWORD pause = FwReadRegistryDword(u"DelayAfterBaseDef", kDelayAfterBaseDefDefault);
  m_waiting = Waiting{.exchange = std::move(done), .since = GetTickCount(), .pauseMs = pause};
  // With a pause of 0 the elapsed time cannot be below it, so StartOwnWork sends the I/O request
  // at once instead of on a later tick.
  if (pause == 0) StartOwnWork();
}

void COptiChannel::TakeIoReply(std::span<const opti::ReplySection> sections) {
  Exchange& exchange = Current();
  OptiRack& rack = DeviceOf(*exchange.device).rack;
  // The record is passed only for a real write; the read that precedes a bit write is dispatched
  // like other reads.
  switch (rack.Dispatch(sections, exchange.Writes() ? exchange.record : nullptr)) {
    case Dispatched::Taken:
      Complete(Finish(), OptiResult::Done);
      return;
    case Dispatched::WriteRefused:
      Complete(Finish(), OptiResult::WriteRefused);
      return;
    case Dispatched::FrameError:
      Complete(Finish(), OptiResult::FrameErrors);
      return;
    case Dispatched::NotAnOutput:
      Complete(Finish(), OptiResult::NoReply);
      return;
    case Dispatched::UnknownModule:
      // The rack changed: its configuration is read again and the request goes on.
      exchange.step = Step::Config;
      // The exchange is not finished, so its record and readFirst survive. TakeBaseDefinition
      // parks it, and StartIo then builds the payload anew from the updated rack.
      SendAgain();
      return;
  }
}

void COptiChannel::OnSpent(Exchange done) {
  LinkOf(done.device->GetDriverNum()).CloseSoon();
  const OptiResult result = done.frameError ? OptiResult::FrameErrors : OptiResult::NoReply;
  if (done.record == nullptr) {
    Generate(done.device, std::nullopt);
    return;
  }
  Complete(std::move(done), result);
}

// ---- completions ----

void COptiChannel::Complete(Exchange done, OptiResult result) {
  CScanTag& record = *done.record;
  if (done.readFirst) {
    if (result == OptiResult::Done) {
      // The read is done: the write goes from the fresh image.
      OptiFieldsOf(record).imageFresh = true;
      // With this cleared, Writes() becomes true and StartIo builds the write instead of a second
      // read.
      done.readFirst = false;
      if (DeviceOf(*done.device).rack.ConfigValid()) {
        StartIo(std::move(done));
      } else {
        FailWrite(record, true);
      }
      return;
    }
    // CompleteRead is called only for its frame error message: it returns on readFirst before it
    // completes the record, and FailWrite then ends the request.
    if (result == OptiResult::FrameErrors) CompleteRead(done, result);
    FailWrite(record, true);
    return;
  }
  if (record.flags.writeRequest) {
    CompleteWrite(record, result);
    return;
  }
  CompleteRead(done, result);
}

void COptiChannel::CompleteWrite(CScanTag& record, OptiResult result) {
  switch (result) {
    case OptiResult::Done:
      FwCompleteWrite(&record, true, false, kOwnWriteHandles, true);
      return;
    case OptiResult::FrameErrors:
      LogAddressMessage(strings::kWriteFrameErrors, record);
      // The message above has already reported the failure, so FailWrite is told not to log.
      FailWrite(record, false);
      return;
    case OptiResult::WriteRefused:
      FailWrite(record, false);
      return;
    case OptiResult::NoReply:
      FailWrite(record, true);
      return;
  }
}

void COptiChannel::CompleteRead(Exchange& done, OptiResult result) {
  CScanTag& record = *done.record;
  OptiDevice& device = DeviceOf(*done.device);
  if (result == OptiResult::FrameErrors && !device.frameErrorLogged) {
    device.frameErrorLogged = true;
    FwLogMessage(strings::kFrameErrors, static_cast<const WCHAR*>(MessageNamesOf(record).device));
  }
  if (done.readFirst) return;
  if (result != OptiResult::Done) {
    // Only a missing reply is passed on as noReply; after frame errors the device did answer.
    FailRead(record, result == OptiResult::NoReply);
    return;
  }
  // DecodeTagValue skips arrays, so their values are decoded here, before the read is reported as
  // good.
  if (record.flags.isArray) {
    OptiModule* module = device.rack.ValidateTag(record, false) ? device.rack.ModuleOf(record) : nullptr;
    if (module == nullptr || module->ReportError()) {
      FwReadFailed(&record, false, false);
      return;
    }
    module->Decode(record);
  }
  FwReadSucceeded(&record, true);
}

// ---- tag generation ----

void COptiChannel::Generate(CDevice* device, std::optional<std::span<const opti::ReplySection>> sections) {
  // Without sections no controller answered. The job still runs, so the server is told that the
  // generation failed.
  if (!sections) {
    m_generation.Run(device, [](CTagDatabaseContainer&) { return false; });
    return;
  }
  OptiRack& rack = DeviceOf(*device).rack;
  if (!rack.ApplyBaseDefinition(*sections)) {
    m_generation.Run(device, [](CTagDatabaseContainer& tags) {
      tags.SetMessageText(LoadedText(strings::kBaseConfigFailed));
      return false;
    });
    return;
  }
  // The rack is captured by reference. It outlives the job because device entries are not erased
  // and m_generation, declared after m_devices, is destroyed first.
  m_generation.Run(device, [&rack](CTagDatabaseContainer& tags) {
    GenerateRackTags(rack, tags);
    return true;
  });
}

}  // namespace nx::optilogic

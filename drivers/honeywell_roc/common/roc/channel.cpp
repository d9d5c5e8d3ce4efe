#include "drivers/honeywell_roc/common/roc/channel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/honeywell_roc/common/roc/strings.h"
#include "drivers/honeywell_roc/common/roc/values.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/jobs/tag_names.h"
#include "drivers/protocols/roc/device_identity.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/ansi.h"
#include "platform/win/clock.h"
#include "platform/win/time.h"

namespace nx::roc {
namespace {

namespace roc = protocols::roc;
using roc::ReplyCause;

constexpr kit::SerialMasterRules kRules{};
// A reply whose bytes pause this long (five empty reads 10 ms apart) is over.
constexpr std::uint32_t kReplyGapMs = 50;
constexpr std::uint16_t kNoReply = 65535;
constexpr std::uint8_t kIoMapPointType = 24;
constexpr std::size_t kRocIoMapFrame = 148;
constexpr std::size_t kParameterHead = 3;  // a write's point type, logical number and parameter

std::string Ansi(const CString& text) {
  return text::Utf16ToAnsi(
      std::u16string_view(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())));
}

CString DeviceName(CDevice& device) {
  CString name;
  device.GetQualifiedName(name);
  return name;
}

roc::Clock ClockNow(bool utc) {
  SYSTEMTIME now{};
  if (utc) {
    GetSystemTime(&now);
  } else {
    GetLocalTime(&now);
  }
  return {.year = now.wYear,
          .month = now.wMonth,
          .day = now.wDay,
          .hour = now.wHour,
          .minute = now.wMinute,
          .second = now.wSecond};
}

kit::SyncSettings SyncSettingsOf(const RocDeviceSettings& s) {
  return {.method = s.Method(), .intervalMinutes = s.intervalMinutes, .hour = s.hour, .minute = s.minute};
}

// The I/O map of a good reply to the I/O map's request: ROC, the values of a 148-byte read of
// point type 24; ROC Plus, the data of an opcode 50 reply of the length configuration byte 4
// gives. Nothing for a reply of another length (or a configuration byte 4 above 2).
std::optional<std::span<const std::uint8_t>> IoMapOf(IoMapRequest request, const roc::CheckedReply& reply,
                                                     std::size_t frameBytes, const DeviceState& state) {
  if (request == IoMapRequest::ByConfiguration) {
    const auto expected = roc::IoMapFrameBytes(state.configuration[roc::kIoMapKindByte]);
    if (!expected || frameBytes != *expected) return std::nullopt;
    return reply.data;
  }
  if (frameBytes != kRocIoMapFrame || reply.data.size() < roc::kReadEchoBytes) return std::nullopt;
  return reply.data.subspan(roc::kReadEchoBytes);
}

}  // namespace

CRocChannel::CRocChannel(kit::ChannelSlot slot, const RocDialect& dialect)
    : SerialChannel(std::move(slot), *this, kRules), m_dialect(dialect), m_generation(Context()) {}

CRocChannel::~CRocChannel() { ReleaseHeld(); }

void CRocChannel::DecodeTagValue(CScanTag* record) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  const RocTagFields& f = FieldsOf(*record);
  DecodeParameter(f, record->dataType, std::span(data, f.size), IsRocClock(f, m_dialect.rocClock), record->value);
}

const DeviceState* CRocChannel::StateOf(const CDevice& device) const {
  const auto found = m_devices.find(const_cast<CDevice&>(device).GetDriverNum());
  return found != m_devices.end() && found->second.configurationRead ? &found->second : nullptr;
}

DeviceState& CRocChannel::StateOf(CDevice& device) { return m_devices[device.GetDriverNum()]; }

// ---- starting a transaction ----

kit::SerialClient::Taken CRocChannel::Serve(CScanTag& record) {
  if (record.flags.writeRequest) return FieldsOf(record).hasBit ? StartBitWrite(record) : StartBatch(record);
  if (!kit::ReadsFromDevice(record)) return ServeFromBlock(record);
  return StartRead(record);
}

bool CRocChannel::StartOwnWork() {
  if (m_next == nullptr) return HoldForGeneration();
  CScanTag* next = m_next;
  m_next = nullptr;
  Serve(*next);
  return true;
}

bool CRocChannel::HoldForGeneration() {
  switch (m_generation.Step()) {
    case ChannelGeneration::Next::Nothing:
      return false;
    case ChannelGeneration::Next::Initialise:
      StartInitialisation(*m_generation.Device());
      return true;
    case ChannelGeneration::Next::Generate: {
      CDevice& device = *m_generation.Device();
      const RocDeviceSettings s = RocSettingsOf(device.GetCustomProp());
      DevicePoints points;
      if (const DeviceState* state = StateOf(static_cast<const CDevice&>(device))) {
        const auto kept = static_cast<std::ptrdiff_t>(std::min(m_dialect.configBytes, state->configuration.size()));
        points.configuration.assign(state->configuration.begin(), state->configuration.begin() + kept);
        const auto mapped = static_cast<std::ptrdiff_t>(std::min(state->ioMapBytes, state->ioMap.size()));
        points.ioMap.assign(state->ioMap.begin(), state->ioMap.begin() + mapped);
        points.firmware = state->firmware;
      }
      m_generation.Start(SetupFor(device), s.offlineGeneration, std::move(points),
                         {.project = static_cast<const WCHAR*>(s.tagImportFile),
                          .permissions = static_cast<const WCHAR*>(s.permissionsFile),
                          .master = static_cast<const WCHAR*>(s.masterFile)});
      return true;
    }
    case ChannelGeneration::Next::Hold:
      return true;
  }
  return true;
}

GenerationSetup CRocChannel::SetupFor(CDevice& device) const {
  AddressRules address = m_dialect.rules;
  address.modelFlags = m_dialect.modelFlags(device.GetModel());
  return {.rules = m_dialect.generation,
          .address = address,
          .descriptions = RocSettingsOf(device.GetCustomProp()).displayDescription,
          .log = kit::FrameworkImportLog()};
}

// Online generation's initialisation of the device: the steps of a first request, without one.
void CRocChannel::StartInitialisation(CDevice& device) {
  m_device = &device;
  m_state = &StateOf(device);
  m_kind = Kind::Initialise;
  TakeSettings(device);
  m_state->needsInitialisation = true;
  Master().Begin({.device = &device,
                  .attempts = AttemptsOf(device).Allowed(),
                  .timeoutMs = static_cast<std::uint32_t>(std::max(0, device.GetRequestTimeout())),
                  .interByteGapMs = kReplyGapMs});
  SetStep(Step::GeneralConfiguration);
}

kit::SerialClient::Taken CRocChannel::StartRead(CScanTag& record) {
  const auto run = RunOf(record, m_dialect.rules);
  if (!run) {
    // The tables give no parameters for the block's bytes: its tags cannot be read.
    FwIllegalAddress(&record);
    return Taken::ServedLocally;
  }
  m_run = *run;
  return StartTransaction(record, Kind::BlockRead);
}

kit::SerialClient::Taken CRocChannel::StartBitWrite(CScanTag& record) {
  return StartTransaction(record, Kind::BitWrite);
}

kit::SerialClient::Taken CRocChannel::StartBatch(CScanTag& first) {
  const auto bytesOf = [this](const CScanTag& r) {
    const RocTagFields& f = FieldsOf(r);
    return WriteValueBytes(f, r.dataType, IsRocClock(f, m_dialect.rocClock)) + static_cast<int>(kParameterHead);
  };
  std::vector<CScanTag*> asked{&first};
  int total = bytesOf(first);
  while (asked.size() < static_cast<std::size_t>(kBatchMembers)) {
    CScanTag* next = FwGetNextRequest(Context(), 2);
    if (next == nullptr) break;
    if (next->device != first.device || FieldsOf(*next).hasBit || total + bytesOf(*next) > m_dialect.batchBytes) {
      m_next = next;
      break;
    }
    total += bytesOf(*next);
    asked.push_back(next);
  }
  std::vector<roc::ParameterWrite> writes;
  m_batch.clear();
  for (CScanTag* record : asked) {
    const RocTagFields& f = FieldsOf(*record);
    auto value = EncodeParameter(f, record->dataType, record->writeValue, IsRocClock(f, m_dialect.rocClock));
    if (!value) {
      // A value the parameter cannot hold fails alone (2012), unsent.
      kit::FailRequest(record);
      continue;
    }
    writes.push_back({f.pointType, f.logical, f.parameter, std::move(*value)});
    m_batch.push_back(record);
  }
  if (m_batch.empty()) return Taken::ServedLocally;
  m_write = roc::WriteParametersData(writes);
  return StartTransaction(*m_batch.front(), Kind::Batch);
}

kit::SerialClient::Taken CRocChannel::StartTransaction(CScanTag& held, Kind kind) {
  m_device = held.device;
  m_state = &StateOf(*m_device);
  m_kind = kind;
  TakeSettings(*m_device);
  CheckClock(*m_device);
  Hold(held);
  Open(kit::SerialTransaction{.interByteGapMs = kReplyGapMs});
  if (m_state->needsInitialisation) {
    SetStep(Step::GeneralConfiguration);
  } else {
    SetStep(m_state->syncDue ? Step::SetTime : FirstRequestStep());
  }
  return Taken::Started;
}

// A change of what the log-in and the line depend on makes the device's initialisation due.
void CRocChannel::TakeSettings(CDevice& device) {
  LinkSettings now{.device = RocSettingsOf(device.GetCustomProp()), .line = {}};
  if (Channel() != nullptr) Channel()->GetCommParams(now.line);
  if (m_state->settingsKnown && LinkSettingsDiffer(m_state->settings, now)) {
    m_state->needsInitialisation = true;
    m_state->initialisationErrorTold = false;
  }
  m_state->settings = now;
  m_state->settingsKnown = true;
  m_route = now.device.Route();
}

void CRocChannel::CheckClock(CDevice& /*device*/) {
  const RocDeviceSettings& s = m_state->settings.device;
  const kit::ClockReading now = kit::LocalReading();
  if (!m_state->scheduleKnown) {
    m_state->schedule = kit::NewSchedule(SyncSettingsOf(s), s.lastSyncDay, now, GetTickCount());
    m_state->scheduleKnown = true;
  }
  kit::FollowSettings(m_state->schedule, SyncSettingsOf(s));
  if (kit::IsSyncDue(m_state->schedule, now)) {
    m_state->syncDue = true;
  } else {
    kit::KeepSyncBooks(m_state->schedule, now, GetTickCount());
  }
}

// ---- the steps ----

CRocChannel::Step CRocChannel::FirstRequestStep() const {
  return m_kind == Kind::BitWrite ? Step::BitRead : Step::Request;
}

void CRocChannel::SetStep(Step step) {
  m_step = step;
  m_answeredBadly = false;
  Master().SetFrame(FrameOf(step), {.attempts = AttemptsOf(*m_device).Allowed()});
}

void CRocChannel::NextStepAfter(Step done) {
  switch (done) {
    case Step::GeneralConfiguration:
      SetStep(Step::Login);
      return;
    case Step::Login:
      SetStep(m_dialect.versionStep ? Step::VersionText : Step::IoMap);
      return;
    case Step::VersionText:
      SetStep(Step::IoMap);
      return;
    case Step::IoMap:
      if (m_kind == Kind::Initialise) {
        m_generation.Initialised(m_device, true);
        EndTransaction();
        return;
      }
      SetStep(m_state->syncDue ? Step::SetTime : FirstRequestStep());
      return;
    case Step::SetTime:
      SetStep(FirstRequestStep());
      return;
    case Step::BitRead:
      SetStep(Step::Request);
      return;
    case Step::Request:
      return;
  }
}

std::uint8_t CRocChannel::OpcodeOf(Step step) const {
  switch (step) {
    case Step::GeneralConfiguration:
      return roc::kOpGeneralConfig;
    case Step::Login:
      return roc::kOpLogin;
    case Step::IoMap:
      return m_dialect.ioMap == IoMapRequest::ByConfiguration ? roc::kOpReadIoMap : roc::kOpReadParameters;
    case Step::SetTime:
      return roc::kOpSetTime;
    case Step::Request:
      return m_kind == Kind::BlockRead ? roc::kOpReadParameters : roc::kOpWriteParameters;
    case Step::VersionText:
    case Step::BitRead:
      break;
  }
  return roc::kOpReadParameters;
}

std::size_t CRocChannel::CapacityOf(Step step) const {
  return step == Step::Request || step == Step::BitRead ? m_dialect.dataReplyBytes : roc::kLongestFrame;
}

roc::Bytes CRocChannel::FrameOf(Step step) const {
  const RocDeviceSettings& s = m_state->settings.device;
  roc::Bytes data;
  switch (step) {
    case Step::GeneralConfiguration:
      break;
    case Step::Login: {
      const std::optional<std::uint8_t> level =
          s.useAccessLevel ? std::optional(static_cast<std::uint8_t>(s.accessLevel)) : std::nullopt;
      data = roc::LoginData(Ansi(s.operatorId), s.PasswordNumber(), level);
      break;
    }
    case Step::VersionText:
      data = roc::ReadParametersData(roc::kVersionPointType, 0, 1, roc::kVersionParameter);
      break;
    case Step::IoMap:
      data = m_dialect.ioMap == IoMapRequest::ByConfiguration ? roc::Bytes{0}
                                                              : roc::ReadParametersData(kIoMapPointType, 0, 0, 0);
      break;
    case Step::SetTime:
      data = roc::SetTimeData(ClockNow(s.useUtc), m_dialect.year);
      break;
    case Step::BitRead: {
      const RocTagFields& f = FieldsOf(*Record());
      data = roc::ReadParametersData(f.pointType, f.logical, 1, f.parameter);
      break;
    }
    case Step::Request:
      data = m_kind == Kind::BlockRead
                 ? roc::ReadParametersData(m_run.pointType, m_run.logical, m_run.count, m_run.first)
                 : m_write;
      break;
  }
  return roc::Request(m_route, OpcodeOf(step), data);
}

// ---- the receive path ----

void CRocChannel::Listen() { m_assembler.Listen(CapacityOf(m_step)); }

kit::SerialReceiver::Result CRocChannel::Feed(std::uint8_t byte, std::size_t) {
  return m_assembler.Take(byte) == roc::ReplyAssembler::Result::Pending ? Result::Progress : Result::Frame;
}

// What came before the line fell silent is judged as it stands (a reply cut short uses an
// attempt).
kit::SerialReceiver::Result CRocChannel::GapEnded() { return m_assembler.Empty() ? Result::Pending : Result::Frame; }

kit::SerialClient::Verdict CRocChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (m_device == nullptr) return Verdict::Foreign;
  const roc::CheckedReply reply = roc::CheckReply(m_assembler.Frame(), m_route, OpcodeOf(m_step));
  switch (m_step) {
    case Step::SetTime:
      return OnSetTimeReply(reply);
    case Step::BitRead:
      return OnBitReadReply(reply);
    case Step::Request:
      return OnRequestReply(reply);
    default:
      return OnInitialisationReply(reply);
  }
}

kit::SerialClient::Verdict CRocChannel::BadReply() {
  m_answeredBadly = true;
  return Verdict::TimeOutNow;
}

kit::SerialClient::Verdict CRocChannel::OnInitialisationReply(const roc::CheckedReply& reply) {
  DeviceState& state = *m_state;
  const Step step = m_step;
  if (step == Step::Login && reply.cause == ReplyCause::ErrorReply) {
    // A refused log-in is told once, and the initialisation goes on.
    if (!state.loginRefusalTold)
      FwLogMessage(strings::kLoginRefused, static_cast<int>(roc::FirstErrorCode(reply.data)));
    state.loginRefusalTold = true;
    NextStepAfter(step);
    return Verdict::Done;
  }
  if (reply.cause != ReplyCause::Ok) return BadReply();
  switch (step) {
    case Step::GeneralConfiguration: {
      const std::size_t kept = std::min({reply.data.size(), m_dialect.configBytes, state.configuration.size()});
      state.configuration.fill(0);
      std::copy_n(reply.data.begin(), kept, state.configuration.begin());
      state.configurationBytes = kept;
      break;
    }
    case Step::Login:
      state.loginRefusalTold = false;
      break;
    case Step::VersionText:
      if (!roc::EchoesRead(reply.data, roc::kVersionPointType, 0, 1, roc::kVersionParameter)) return BadReply();
      roc::TakeVersionText(reply.data.subspan(roc::kReadEchoBytes), state.versionText, state.firmware);
      break;
    case Step::IoMap: {
      const auto found = IoMapOf(m_dialect.ioMap, reply, m_assembler.Frame().size(), state);
      if (!found) return BadReply();
      const std::span<const std::uint8_t> map = *found;
      state.ioMap.fill(0);
      std::copy_n(map.begin(), std::min(map.size(), state.ioMap.size()), state.ioMap.begin());
      state.ioMapBytes = map.size();
      state.ioMapRead = true;
      state.configurationRead = true;
      state.needsInitialisation = false;
      state.initialisationErrorTold = false;
      break;
    }
    default:
      break;
  }
  NextStepAfter(step);
  return Verdict::Done;
}

kit::SerialClient::Verdict CRocChannel::OnSetTimeReply(const roc::CheckedReply& reply) {
  // Any other answer is a failed try, neither told nor rescheduled.
  if (reply.cause != ReplyCause::Ok) return BadReply();
  kit::RescheduleSync(m_state->schedule, true, kit::LocalReading(), GetTickCount());
  m_state->syncDue = false;
  NextStepAfter(Step::SetTime);
  return Verdict::Done;
}

kit::SerialClient::Verdict CRocChannel::OnBitReadReply(const roc::CheckedReply& reply) {
  CScanTag& record = *Record();
  const RocTagFields& f = FieldsOf(record);
  if (reply.cause == ReplyCause::ErrorReply && roc::FirstErrorCode(reply.data) != 0) {
    // The write of a bit whose byte could not be read fails with the device's code, unsent.
    const auto pairs = roc::ErrorPairs(reply.data);
    if (roc::AsksForLogin(pairs)) m_state->needsInitialisation = true;
    CompleteWrite(record, roc::FirstErrorCode(reply.data));
    EndTransaction();
    return Verdict::Done;
  }
  if (reply.cause != ReplyCause::Ok || !roc::EchoesRead(reply.data, f.pointType, f.logical, 1, f.parameter) ||
      reply.data.size() <= roc::kReadEchoBytes) {
    return BadReply();
  }
  const auto written = EncodeParameter(f, DATATYPE_BOOLEAN, record.writeValue, false, reply.data[roc::kReadEchoBytes]);
  m_write = roc::WriteParametersData(std::array{roc::ParameterWrite{f.pointType, f.logical, f.parameter, *written}});
  NextStepAfter(Step::BitRead);
  return Verdict::Done;
}

kit::SerialClient::Verdict CRocChannel::OnRequestReply(const roc::CheckedReply& reply) {
  // An error reply names its codes; one without a code is as bad as any broken reply.
  if (reply.cause == ReplyCause::ErrorReply && roc::FirstErrorCode(reply.data) != 0) {
    const auto pairs = roc::ErrorPairs(reply.data);
    if (roc::AsksForLogin(pairs)) m_state->needsInitialisation = true;
    const std::uint8_t code = roc::FirstErrorCode(reply.data);
    switch (m_kind) {
      case Kind::BlockRead:
        CompleteRead(code, {});
        break;
      case Kind::BitWrite:
        CompleteWrite(*Record(), code);
        break;
      case Kind::Batch:
        CompleteBatch(false, pairs);
        break;
      case Kind::Initialise:
        break;
    }
    EndTransaction();
    return Verdict::Done;
  }
  if (reply.cause != ReplyCause::Ok) return BadReply();
  switch (m_kind) {
    case Kind::BlockRead: {
      const auto values = reply.data.size() >= roc::kReadEchoBytes ? reply.data.subspan(roc::kReadEchoBytes)
                                                                   : std::span<const std::uint8_t>();
      if (!roc::EchoesRead(reply.data, m_run.pointType, m_run.logical, m_run.count, m_run.first) ||
          values.size() < static_cast<std::size_t>(std::max(0, Record()->dataSize))) {
        return BadReply();
      }
      CompleteRead(0, values);
      break;
    }
    case Kind::BitWrite:
      CompleteWrite(*Record(), 0);
      break;
    case Kind::Batch:
      CompleteBatch(false, {});
      break;
    case Kind::Initialise:
      break;
  }
  EndTransaction();
  return Verdict::Done;
}

void CRocChannel::OnRetry(kit::SerialMaster&) {
  const bool timedOut = !m_answeredBadly;
  m_answeredBadly = false;
  if (m_step == Step::SetTime) {
    if (timedOut) SyncAttemptFailed();
    // The clock goes again as it is now.
    Master().SetFrame(FrameOf(Step::SetTime));
  }
  if (m_step == Step::Login && timedOut) TellLoginUnanswered();
}

// A log-in that got no reply is told as a refusal with the code 65535, once until one is taken.
void CRocChannel::TellLoginUnanswered() {
  if (!m_state->loginRefusalTold) FwLogMessage(strings::kLoginRefused, static_cast<int>(kNoReply));
  m_state->loginRefusalTold = true;
}

void CRocChannel::OnTimedOut(kit::SerialMaster&) {
  const bool timedOut = !m_answeredBadly;
  switch (m_step) {
    case Step::SetTime:
      // The request goes on; the clock is tried again on the schedule's retry.
      if (timedOut) SyncAttemptFailed();
      m_state->syncDue = false;
      if (m_dialect.clockFailureReinitialises) m_state->needsInitialisation = true;
      SetStep(FirstRequestStep());
      return;
    case Step::GeneralConfiguration:
    case Step::Login:
    case Step::VersionText:
    case Step::IoMap: {
      if (m_step == Step::Login && timedOut) TellLoginUnanswered();
      if (!m_state->initialisationErrorTold) {
        const UINT what = m_step == Step::GeneralConfiguration ? strings::kNoGeneralConfiguration
                          : m_step == Step::Login              ? strings::kNoLogin
                          : m_step == Step::VersionText        ? strings::kNoVersionText
                                                               : strings::kNoIoMap;
        CString text;
        text.LoadString(what);
        FwLogMessage(strings::kInitializationError, static_cast<const WCHAR*>(text));
        m_state->initialisationErrorTold = true;
      }
      Fail(kNoReply);
      return;
    }
    case Step::BitRead:
    case Step::Request:
      m_state->needsInitialisation = true;
      Fail(kNoReply);
      return;
  }
}

void CRocChannel::SyncAttemptFailed() {
  FwLogMessage(strings::kTimeSyncFailed, static_cast<const WCHAR*>(DeviceName(*m_device)),
               static_cast<int>(kit::kRetryMinutes));
  kit::RescheduleSync(m_state->schedule, false, kit::LocalReading(), GetTickCount());
}

// ---- ending it ----

void CRocChannel::Fail(std::uint16_t code) {
  switch (m_kind) {
    case Kind::Initialise:
      m_generation.Initialised(m_device, false);
      break;
    case Kind::BlockRead:
      CompleteRead(code, {});
      break;
    case Kind::BitWrite:
      CompleteWrite(*Record(), code);
      break;
    case Kind::Batch:
      CompleteBatch(true, {});
      break;
  }
  EndTransaction();
}

void CRocChannel::CompleteRead(std::uint16_t code, std::span<const std::uint8_t> values) {
  CScanTag* record = Record();
  if (code == 0) {
    if (auto* data = static_cast<std::uint8_t*>(FwGetTagData(record)); data != nullptr && record->flags.blockRecord) {
      std::memcpy(data, values.data(),
                  std::min(values.size(), static_cast<std::size_t>(std::max(0, record->dataSize))));
    } else {
      const RocTagFields& f = FieldsOf(*record);
      DecodeParameter(f, record->dataType, values, IsRocClock(f, m_dialect.rocClock), record->value);
    }
    FwReadSucceeded(record, true);
    m_state->notResponding = false;
    m_toldBlocks.erase(record->blockKey1);
    return;
  }
  if (code == kNoReply) {
    FwReadFailed(record, !m_state->notResponding, true);
    m_state->notResponding = true;
    return;
  }
  if (m_toldBlocks.insert(record->blockKey1).second) {
    CString device;
    record->GetDeviceName(device);
    FwLogMessage(strings::kBlockReadFailed, static_cast<int>(m_run.pointType), static_cast<int>(m_run.logical),
                 static_cast<int>(m_run.first), static_cast<int>(m_run.first + m_run.count - 1),
                 static_cast<const WCHAR*>(device), static_cast<int>(code));
  }
  // An error reply fails the read but leaves the device's state: it answers.
  FwReadFailed(record, false, false);
}

void CRocChannel::CompleteWrite(CScanTag& record, std::uint16_t code) {
  if (code == 0) {
    // A bit's byte as written stands in the block until its next read.
    std::vector<std::uint8_t> written;
    if (m_kind == Kind::BitWrite && !m_write.empty()) written.push_back(m_write.back());
    kit::CompleteWriteWith(&record, written);
    return;
  }
  const RocTagFields& f = FieldsOf(record);
  CString device;
  record.GetDeviceName(device);
  FwLogMessage(strings::kWriteFailed, static_cast<int>(f.pointType), static_cast<int>(f.logical),
               static_cast<int>(f.parameter), static_cast<const WCHAR*>(device), static_cast<int>(code));
  FwCompleteWrite(&record, false, false, kOwnWriteHandles, true);
}

void CRocChannel::CompleteBatch(bool noReply, std::span<const roc::ErrorPair> pairs) {
  for (std::size_t i = 0; i < m_batch.size(); ++i) {
    std::uint16_t code = noReply ? kNoReply : 0;
    for (const roc::ErrorPair& pair : pairs) {
      if (pair.offset == i + 1) code = pair.code;
    }
    CompleteWrite(*m_batch[i], code);
  }
}

void CRocChannel::EndTransaction() {
  m_batch.clear();
  m_write.clear();
  m_device = nullptr;
  m_state = nullptr;
  End();
}

void CRocChannel::ReleaseHeld() {
  // The first of a batch is the request held, which the serial channel gives back itself.
  for (std::size_t i = 1; i < m_batch.size(); ++i) FwReleaseRequest(m_batch[i]);
  m_batch.clear();
  if (m_next != nullptr) FwReleaseRequest(m_next);
  m_next = nullptr;
}

}  // namespace nx::roc

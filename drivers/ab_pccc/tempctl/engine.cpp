#include "drivers/ab_pccc/tempctl/engine.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/ab_pccc/tempctl/device_prop.h"
#include "drivers/ab_pccc/tempctl/generation.h"
#include "drivers/ab_pccc/tempctl/models.h"
#include "drivers/ab_pccc/tempctl/strings.h"
#include "drivers/ab_pccc/tempctl/tag_fields.h"
#include "drivers/ab_pccc/tempctl/values.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/resources/string_table.h"

namespace nx::tempctl {
namespace {

// The cycle of the controllers' line: a tick above 99 ms counts 10 ms, `attempts` counts the
// sends and a frame goes again on the tick after its time-out. A reply names only its node and
// command, not the request, so after a time-out no other frame goes until the late reply has
// come or three time-outs have passed: a late answer is never taken for another request's.
constexpr kit::SerialMasterRules kRules{
    .stalledTickMs = 99,
    .stalledTickCountsMs = 10,
    .attempts = kit::AttemptsMeaning::Sends,
    .quietTimeouts = 0,
};

// A write to the operation mode that the controller does not answer while it changes modes.
constexpr std::uint32_t kSilentWriteTimeoutMs = 3000;
constexpr unsigned kMaxOperationValue = 99;

std::string VariableTypeOf(const TempTagFields& f) { return std::string(f.variableType, 2); }

Scaling ScalingOf(const CScanTag& record) {
  const TempTagFields& f = FieldsOf(record);
  const Bulletin900DeviceSettings settings = DeviceSettingsOf(record.device->GetCustomProp());
  return {.scalingClass = f.scalingClass,
          .scaledParameter = f.scaledParameter != 0,
          .processValueScaling = settings.processValueScaling != 0,
          .factor = settings.scalingFactor};
}

CString DeviceNameOf(const CScanTag& record) {
  CString name;
  record.GetDeviceName(name);
  return name;
}

CString AddressOf(const CScanTag& record) {
  return record.tag != nullptr ? CString(record.tag->GetAddress()) : CString();
}

std::int32_t WrittenNumber(const CScanTag& record) {
  switch (record.dataType) {
    case DATATYPE_FLOAT:
      return DeviceValue(record.writeValue.GetDouble(), ScalingOf(record));
    case DATATYPE_BOOLEAN:
      return record.writeValue.GetBool() ? 1 : 0;
    case DATATYPE_DWORD:
      return static_cast<std::int32_t>(record.writeValue.GetDWord());
    default:
      return static_cast<std::int32_t>(record.writeValue.GetLong());
  }
}

std::string HexAddress(std::uint16_t address) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[address >> 12 & 0xF], kDigits[address >> 8 & 0xF], kDigits[address >> 4 & 0xF],
          kDigits[address & 0xF]};
}

}  // namespace

CBulletin900Channel::CBulletin900Channel(kit::ChannelSlot slot)
    : SerialChannel(std::move(slot), *this, kRules), m_generation(kit::HandToServer(Context()), CString()) {}

void CBulletin900Channel::DecodeTagValue(CScanTag* record) {
  const auto* place = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (place == nullptr) return;
  std::uint32_t value = 0;
  std::memcpy(&value, place, sizeof value);
  const TempTagFields& f = FieldsOf(*record);
  switch (record->dataType) {
    case DATATYPE_BOOLEAN:
      record->value.SetBool(f.bit >= 0 ? (value >> f.bit & 1u) != 0 : value != 0);
      break;
    case DATATYPE_LONG:
      record->value.SetLong(static_cast<LONG>(value));
      break;
    case DATATYPE_DWORD:
      record->value.SetDWord(value);
      break;
    default:
      record->value.SetFloat(
          static_cast<float>(EngineeringValue(static_cast<std::int32_t>(value), ScalingOf(*record))));
      break;
  }
}

// ---- the request cycle ----

// A generation that has ended goes to the server; a pending one starts on an idle tick, which
// then takes no request.
bool CBulletin900Channel::StartOwnWork() {
  m_generation.Poll();
  return m_generationDevice != nullptr && StartGeneration();
}

kit::SerialClient::Taken CBulletin900Channel::Serve(CScanTag& record) {
  const TempTagFields& f = FieldsOf(record);
  if (!record.flags.writeRequest && !record.flags.blockRecord && f.attributes == 0) return ServeLocally(&record);
  Hold(record);
  m_node = record.device->GetIntId();
  m_attempts = AttemptsOf(*record.device).Allowed();
  Open();
  DeviceFlags* flags = FlagsOf(record.device);
  const bool enabled = flags != nullptr && flags->writingEnabled;
  if (!enabled && flags != nullptr) {
    flags->writingOnAcknowledged = false;
    flags->writeModeRamAcknowledged = false;
  }
  const bool started =
      enabled ? StartOwnCommand() : SetStep(Step::WritingOn, WritingOnText(), {.attempts = m_attempts});
  if (started) return Taken::Started;
  Fail();
  return Taken::ServedLocally;
}

bool CBulletin900Channel::StartGeneration() {
  CDevice* device = m_generationDevice;
  const int model = device->GetModel() != nullptr ? ModelIndex(device->GetModel()) : -1;
  if (!m_generation.Start(device, [model](CTagDatabaseContainer& tags) { return GenerateTags(model, tags); })) {
    return false;
  }
  m_generationDevice = nullptr;
  return true;
}

// An operation command read by itself reads 0; a block member takes its value from its block's
// last read.
kit::SerialClient::Taken CBulletin900Channel::ServeLocally(CScanTag* record) {
  if (FieldsOf(*record).operation != 0) {
    record->value.SetByte(0);
    FwTagUpdate(record, false, nullptr, nullptr);
    return Taken::Nothing;
  }
  if (record->flags.lastReadGood && FwGetTagData(record) != nullptr) {
    DecodeTagValue(record);
    FwTagUpdate(record, false, nullptr, nullptr);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
  }
  return Taken::ServedLocally;
}

bool CBulletin900Channel::SetStep(Step step, const std::string& text, const kit::SerialStep& settings) {
  m_step = step;
  m_command = text;
  const std::size_t length = BuildRequest(m_node, text, m_frame);
  return length > 0 && Master().SetFrame(std::span<const std::uint8_t>(m_frame.data(), length), settings);
}

// The request's own command, after the enable sequence where it ran.
bool CBulletin900Channel::StartOwnCommand() {
  CScanTag* const record = Record();
  const TempTagFields& f = FieldsOf(*record);
  if (record->flags.writeRequest && f.operation != 0) {
    const unsigned value = record->writeValue.GetDWord();
    if (value > kMaxOperationValue) return false;
    const std::string text = OperationText(HexAddress(f.address).substr(2), value);
    if (!SilenceCompletes()) return SetStep(Step::Request, text, {.attempts = m_attempts});
    return SetStep(Step::Request, text, {.timeoutMs = kSilentWriteTimeoutMs, .attempts = m_attempts});
  }
  if (record->flags.writeRequest) {
    return SetStep(Step::Request, WriteText(VariableTypeOf(f), f.address, WrittenNumber(*record)),
                   {.attempts = m_attempts});
  }
  if (f.attributes != 0) return SetStep(Step::Request, AttributesText(), {.attempts = m_attempts});
  const kit::ReadSpan span = kit::ReadSpanOf(*record, f.address, false, kValueBytes);
  return SetStep(Step::Request, ReadText(VariableTypeOf(f), span.start, span.count), {.attempts = m_attempts});
}

CBulletin900Channel::DeviceFlags* CBulletin900Channel::FlagsOf(CDevice* device) {
  const int number = device != nullptr ? device->GetDriverNum() : -1;
  return number >= 0 && number < static_cast<int>(m_devices.size()) ? &m_devices[static_cast<std::size_t>(number)]
                                                                    : nullptr;
}

// A write to the operation mode on a device with writing enabled: the controller may change
// modes without answering, so silence within the time-out is its success.
bool CBulletin900Channel::SilenceCompletes() {
  if (Record() == nullptr || m_step != Step::Request || !Record()->flags.writeRequest) return false;
  const TempTagFields& f = FieldsOf(*Record());
  const DeviceFlags* flags = FlagsOf(Record()->device);
  return f.operation != 0 && f.address == kOperationModeAddress && flags != nullptr && flags->writingEnabled;
}

// The silent write's time-out, whether attempts remain (they are for its bad replies) or not:
// its success.
bool CBulletin900Channel::CompletedBySilence() {
  if (!SilenceCompletes()) return false;
  FwCompleteWrite(Record(), true, false, kOwnWriteHandles, true);
  End();
  return true;
}

void CBulletin900Channel::OnRetry(kit::SerialMaster&) { CompletedBySilence(); }

void CBulletin900Channel::OnTimedOut(kit::SerialMaster&) {
  if (!CompletedBySilence()) Fail();
}

// ---- the receive path ----

void CBulletin900Channel::Listen() { m_receiver.Listen(m_node); }
void CBulletin900Channel::ListenAgain() { m_receiver.Listen(m_node); }

kit::SerialReceiver::Result CBulletin900Channel::Feed(std::uint8_t byte, std::size_t) {
  if (m_receiver.Feed(byte)) return Result::Frame;
  return m_receiver.Current() == ReplyReceiver::State::Bad ? Result::Pending : Result::Progress;
}

kit::SerialClient::Verdict CBulletin900Channel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  const ReplyCheck check = CheckReply(m_receiver.Body(), m_command);
  if (!check.ok) return OnBadReply(check.details);
  NoteGoodReply();
  DeviceFlags* flags = FlagsOf(Record()->device);
  bool next = true;
  switch (m_step) {
    case Step::WritingOn:
      if (flags != nullptr) flags->writingOnAcknowledged = true;
      next = SetStep(Step::WriteModeRam, WriteModeRamText(), {.attempts = m_attempts});
      break;
    case Step::WriteModeRam:
      if (flags != nullptr) {
        flags->writeModeRamAcknowledged = true;
        flags->writingEnabled = flags->writingOnAcknowledged;
      }
      next = StartOwnCommand();
      break;
    case Step::Request:
      Complete(check.data);
      break;
  }
  if (!next) Fail();
  return Verdict::Done;
}

// The details go to the log once per tag until its next good reply; the try has failed.
kit::SerialClient::Verdict CBulletin900Channel::OnBadReply(const std::u16string& details) {
  TempTagFields& f = MutableFieldsOf(*Record());
  if (f.failureLogged == 0) {
    f.failureLogged = 1;
    m_recoveryLogged = false;
    const CString device = DeviceNameOf(*Record());
    const CString address = AddressOf(*Record());
    FwLogMessage(strings::kDeviceError, static_cast<const WCHAR*>(device), static_cast<const WCHAR*>(address),
                 details.c_str());
  }
  if (!SilenceCompletes()) return Verdict::TimeOutNow;
  // The silent write goes again while its bad replies leave it attempts (its silence never
  // spends one: it is the write's success).
  if (Master().SpendAttempt()) {
    const std::string text = m_command;
    if (SetStep(Step::Request, text, {.timeoutMs = kSilentWriteTimeoutMs})) return Verdict::Done;
  }
  Fail();
  return Verdict::Done;
}

void CBulletin900Channel::NoteGoodReply() {
  MutableFieldsOf(*Record()).failureLogged = 0;
  if (m_recoveryLogged || !FwGetDeviceErrorState(Record()->device)) return;
  m_recoveryLogged = true;
  CString text;
  const CString format(resources::LoadStringOfModuleAt(&kRules, strings::kDeviceRecovered).value_or(u"").c_str());
  text.Format(format, static_cast<const WCHAR*>(DeviceNameOf(*Record())),
              static_cast<const WCHAR*>(AddressOf(*Record())));
  FwLogText(text, 0);
}

void CBulletin900Channel::Complete(std::string_view data) {
  CScanTag* const record = Record();
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, true, false, kOwnWriteHandles, true);
  } else if (FieldsOf(*record).attributes != 0) {
    CompleteAttributes(data);
  } else {
    CompleteRead(data);
  }
  End();
}

void CBulletin900Channel::CompleteRead(std::string_view data) {
  CScanTag* const record = Record();
  std::array<std::uint32_t, 2> values{};
  const std::size_t count =
      std::min<std::size_t>(values.size(), static_cast<std::size_t>(record->dataSize) / kValueBytes);
  auto* target = static_cast<std::uint8_t*>(FwGetTagData(record));
  if (target == nullptr || count == 0 || !ReadValues(data, std::span(values.data(), count))) {
    FwReadFailed(record, true, true);
    return;
  }
  std::memcpy(target, values.data(), count * kValueBytes);
  FwReadSucceeded(record, true);
}

// The controller's model, ten characters.
void CBulletin900Channel::CompleteAttributes(std::string_view data) {
  CScanTag* const record = Record();
  if (data.size() < static_cast<std::size_t>(kAttributesBytes)) {
    FwTagInvalidate(record, nullptr, nullptr);
    FwSetDeviceError(record, true, true);
    return;
  }
  const std::u16string model(data.begin(), data.begin() + kAttributesBytes);
  record->value.SetString(model.c_str());
  FwTagUpdate(record, true, nullptr, nullptr);
}

// The request failed after its attempts: the device runs the enable sequence again first.
void CBulletin900Channel::Fail() {
  CScanTag* const record = Record();
  if (record == nullptr) {
    End();
    return;
  }
  TempTagFields& f = MutableFieldsOf(*record);
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, false);
  } else if (record->flags.blockRecord) {
    FwReadFailed(record, true, true);
  } else {
    FwTagInvalidate(record, nullptr, nullptr);
    FwSetDeviceError(record, true, true);
  }
  if (f.failureLogged == 0) {
    f.failureLogged = 1;
    m_recoveryLogged = false;
  } else if (f.operation != 0) {
    f.failureLogged = 0;
  }
  if (DeviceFlags* flags = FlagsOf(record->device)) flags->writingEnabled = false;
  End();
}

}  // namespace nx::tempctl

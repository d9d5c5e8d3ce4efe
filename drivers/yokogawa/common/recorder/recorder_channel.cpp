#include "drivers/yokogawa/common/recorder/recorder_channel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/kit/values/number_value.h"
#include "drivers/protocols/yokogawa/binary_data.h"
#include "drivers/protocols/yokogawa/recorder_commands.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "drivers/yokogawa/common/recorder/cached_values.h"
#include "drivers/yokogawa/common/recorder/device_id.h"
#include "drivers/yokogawa/common/recorder/exchange_support.h"
#include "drivers/yokogawa/common/recorder/generation_strings.h"
#include "drivers/yokogawa/common/recorder/recorder_settings.h"
#include "drivers/yokogawa/common/recorder/tag_fields.h"
#include "drivers/yokogawa/common/recorder/tag_generation.h"
#include "drivers/yokogawa/common/recorder/write_commands.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/utf.h"
#include "platform/win/time.h"

namespace nx::yokogawa::recorder {
namespace {

// The log-in's copies of its texts, as the device takes them.
constexpr std::size_t kUserNameBytes = 24;
constexpr std::size_t kPasswordBytes = 12;
constexpr std::size_t kUserIdBytes = 24;
constexpr std::size_t kUserFunctionBytes = 8;
// The DXP's channels the replies fill.
constexpr int kDxpHighestChannel = 60;
// An error reply's text in a message, less its line end.
constexpr std::size_t kErrorTextCharacters = 64;
// The code of a request the device did not answer.
constexpr int kNoAnswer = 0xFFFF;

// The DXP's word for its user function.
CString FunctionWord(int function) {
  CString word;
  word.LoadString(function == kUserSetting ? strings::kSetting : strings::kMonitor);
  return word;
}

// The line of the log-in step: the DXP answers for its user function with "user" where that is
// its user name.
std::string LoginLine(const RecorderExchange& exchange) {
  switch (exchange.step) {
    case RecorderStep::UserFunction:
      return exchange.userName == "user" ? exchange.userName : exchange.userFunction;
    case RecorderStep::UserId:
      return exchange.userId;
    case RecorderStep::Password:
      return exchange.password;
    default:
      return exchange.userName;
  }
}

// The DXP's report of a device's code: the device, the code and the tag.
void LogWithCode(const CScanTag& record, int code) {
  FwLogMessage(strings::kRespondedWithCode, static_cast<const WCHAR*>(DeviceNameOf(record)), code,
               TagAddressOf(record));
}

}  // namespace

void RecorderExchange::ReleaseRequests() const {
  if (record != nullptr) FwReleaseRequest(record);
}

CRecorderChannel::CRecorderChannel(kit::ChannelSlot slot, const AddressDialect* dialect)
    : LinkChannel(std::move(slot)), m_dialect(*dialect), m_generation(kit::HandToServer(Context()), CString()) {}

std::optional<RecorderExchange> CRecorderChannel::ExchangeFor(CDevice& device) {
  const WCHAR* id = device.GetStringId();
  const auto address = DeviceAddressOf(id != nullptr ? id : u"");
  auto* settings = dynamic_cast<CRecorderSettings*>(device.GetCustomProp());
  if (!address || settings == nullptr) return std::nullopt;
  const RecorderSettings values = settings->Get();
  RecorderExchange exchange{
      .device = &device,
      .target = kit::LinkTargetOf(Channel(), device, {.address = *address, .port = settings->Port()}),
      .userName = NarrowText(values.userName, kUserNameBytes),
      .password = NarrowText(values.password, kPasswordBytes),
      .userId = NarrowText(values.userId, kUserIdBytes),
      .userFunction = NarrowText(FunctionWord(values.userFunction), kUserFunctionBytes),
      .handling = static_cast<DataHandling>(std::clamp(values.dataHandling, kHandlingNone, kHandlingMinusInf)),
      .systemTime = values.dateTimeOrigin == kSystemTime,
      .setClock = values.setClockWhenStart != 0,
      .startMath = values.startMathWhenStart != 0,
      .namingMode = values.generateTagDbUsing};
  // Another log-in: the connection is closed, so that the next step greets and logs in anew.
  RecorderLink& link = LinkOf(device.GetDriverNum());
  RecorderLinkParts& parts = link.Parts();
  parts.configuration->highestChannel = Dxp() ? kDxpHighestChannel : kHighestChannel;
  parts.configuration->cutLongLines = Dxp();
  TakeLogin(link, exchange.userName + '\n' + exchange.password + '\n' + exchange.userId + '\n' + exchange.userFunction);
  return exchange;
}

void CRecorderChannel::Serve(CScanTag& record) {
  CDevice* device = record.device;
  if (device == nullptr) {
    FwReleaseRequest(&record);
    return;
  }
  const RecorderTagFields& fields = RecorderFieldsOf(record);
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [this](CScanTag* member) { DecodeTagValue(member); });
    return;
  }
  std::optional<RecorderExchange> exchange = ExchangeFor(*device);
  if (!exchange) {
    kit::FailRequest(&record);
    return;
  }
  RecorderLink& link = LinkOf(device->GetDriverNum());
  const bool setpoints = fields.blockKind == m_dialect.tables->setpointBlock;
  const bool inBlocks = setpoints || fields.blockKind == m_dialect.tables->measuredBlock;
  if (record.flags.writeRequest) {
    if (!WriteMayGo(record, link)) return;
  } else if (!inBlocks) {
    if (link.Parts().configuration->loaded) {
      ServeCachedValue(m_dialect, record, link.Parts());
      return;
    }
    exchange->configurationOnly = true;
  }
  const ChannelSpan span =
      ChannelSpanOf(record, setpoints ? m_dialect.tables->setpointRecordBytes : kMeasuredRecordBytes);
  exchange->record = &record;
  exchange->firstChannel = span.first;
  exchange->lastChannel = span.last;
  exchange->writeCommand = record.flags.writeRequest ? fields.writeCommand : -1;
  exchange->setpoints = setpoints && !record.flags.writeRequest;
  Start(std::move(*exchange), *device, device->GetDriverNum());
}

bool CRecorderChannel::StartOwnWork() {
  if (m_generateFor == nullptr || m_generation.Busy()) return false;
  CDevice* device = std::exchange(m_generateFor, nullptr);
  std::optional<RecorderExchange> exchange = ExchangeFor(*device);
  if (!exchange) {
    m_generation.Run(device, [](CTagDatabaseContainer&) { return false; });
    return false;
  }
  exchange->generation = true;
  // Everything is read again, on the connection there is.
  LinkOf(device->GetDriverNum()).Parts().Reset(kAfterReset, true);
  Start(std::move(*exchange), *device, device->GetDriverNum());
  return true;
}

RecorderStep CRecorderChannel::NextStep(const RecorderExchange& exchange, std::uint32_t state) const {
  if ((state & kUserNamePending) != 0) return RecorderStep::UserName;
  if ((state & kUserNameAgainPending) != 0) return Dxp() ? RecorderStep::UserFunction : RecorderStep::UserName;
  if ((state & kUserIdPending) != 0) return RecorderStep::UserId;
  if ((state & kPasswordPending) != 0) return RecorderStep::Password;
  if ((state & kGreetingPending) != 0) return RecorderStep::Greeting;
  if ((state & kUserLevelPending) != 0) return RecorderStep::UserLevel;
  if ((state & kByteOrderPending) != 0) return RecorderStep::ByteOrder;
  if ((state & kIdentityPending) != 0) return exchange.identityAt;
  if (!exchange.generation) {
    if (exchange.setClock && (state & kClockSetDone) == 0) return RecorderStep::ClockSet;
    if (exchange.startMath && (state & kMathStartDone) == 0) return RecorderStep::MathStart;
  }
  if ((state & kChannelConfigPending) != 0) return exchange.configurationAt;
  return RecorderStep::Request;
}

std::string CRecorderChannel::StepBytes(const RecorderExchange& exchange, RecorderLink& link) const {
  ReplyFormFramer& framer = link.Parts().framer;
  const RecorderConfiguration& config = *link.Parts().configuration;
  const auto listing = [&](std::string_view query) {
    framer.Expect(ReplyForm::Listing);
    return QueryCommand(query);
  };
  switch (exchange.step) {
    case RecorderStep::Greeting:
      framer.Expect(ReplyForm::Status);
      return {};  // the device greets a connection unasked
    case RecorderStep::UserName:
    case RecorderStep::UserFunction:
    case RecorderStep::UserId:
    case RecorderStep::Password:
      framer.Expect(ReplyForm::Status);
      return LoginLine(exchange) + "\r\n";
    case RecorderStep::UserLevel:
      return listing("FU0");
    case RecorderStep::ByteOrder:
      framer.Expect(ReplyForm::Status);
      return ByteOrderCommand();
    case RecorderStep::SystemConfig:
      framer.Expect(ReplyForm::Configuration);
      return QueryCommand("_C");
    case RecorderStep::HostName:
      return listing(config.Large() && !Dxp() ? "YB?" : "YN?");
    case RecorderStep::SerialNumber:
      return listing("*I");
    case RecorderStep::Qa:
      return listing("QA?");
    case RecorderStep::ClockSet:
      framer.Expect(ReplyForm::Status, 2);  // "SD" and "UD0" in one send
      return ClockSetCommand(LocalClock());
    case RecorderStep::MathStart:
      framer.Expect(ReplyForm::Status);
      return MathStartCommand();
    case RecorderStep::TagNames:
      return listing("ST?");
    case RecorderStep::ChannelInfo:
      framer.Expect(ReplyForm::Listing);
      return ChannelInfoCommand(ChannelInfoLastChannel(config.modelCode));
    case RecorderStep::Ranges:
      return listing("SR?");
    case RecorderStep::MathRanges:
      return listing("SO?");
    case RecorderStep::CommData:
      framer.Expect(ReplyForm::Listing);
      return CommDataCommand(exchange.commDataNumber);
    case RecorderStep::ExternalRanges:
      return listing("ER?");
    case RecorderStep::Request:
      break;
  }
  if (exchange.writeCommand >= 0) {
    // A setpoint's and the clock's command go with a "UD0", answered too.
    const bool withUpdate = exchange.writeCommand == kWriteSetpoint || exchange.writeCommand == kWriteSetTime;
    framer.Expect(exchange.writeCommand == kWriteCommand ? ReplyForm::Unbounded : ReplyForm::Status,
                  withUpdate ? 2 : 1);
    if (exchange.secondStep) return PreScreenWrite();
    return WriteCommand(*exchange.record, exchange.writeCommand, config).value_or("");
  }
  if (exchange.setpoints) return listing("SA?");
  framer.Expect(ReplyForm::Binary);
  return MeasuredDataCommand(exchange.firstChannel, exchange.lastChannel);
}

bool CRecorderChannel::SendAttempt(RecorderExchange& exchange, RecorderLink& link) {
  exchange.step = NextStep(exchange, link.Parts().state.load());
  link.Parts().passwordGoing.store(exchange.step == RecorderStep::Password);
  const std::string bytes = StepBytes(exchange, link);
  // A write whose command cannot be made of its value goes nowhere.
  if (bytes.empty() && exchange.step == RecorderStep::Request) return false;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return link.For(false, exchange.target.connectTimeoutMs)
      .Request(exchange.target.peer, {data, bytes.size()}, exchange.target.timeoutMs);
}

void CRecorderChannel::JudgeReply(std::span<const std::uint8_t> frame) {
  RecorderExchange& exchange = Current();
  RecorderLink& link = LinkOf(exchange.device->GetDriverNum());
  RecorderConfiguration& config = *link.Parts().configuration;
  const std::string_view reply = FrameText(frame);
  // A start-up read the device refuses is answered without data.
  const bool refused = IsErrorReply(reply);
  switch (exchange.step) {
    case RecorderStep::Greeting:
    case RecorderStep::UserName:
    case RecorderStep::UserFunction:
    case RecorderStep::UserId:
    case RecorderStep::Password:
      JudgeLogin(reply, link);
      return;
    case RecorderStep::UserLevel:
      StepDone(ParseUserLevel(reply, config), link, kUserLevelPending);
      return;
    case RecorderStep::ByteOrder:
      StepDone(ReadStatusLines(reply, config.Large()).accepted, link, kByteOrderPending);
      return;
    case RecorderStep::SystemConfig:
      IdentityRead(refused || ParseSystemConfig(reply, m_dialect.modelCodes, config), link);
      return;
    case RecorderStep::HostName:
      IdentityRead(refused || ParseHostName(reply, config), link);
      return;
    case RecorderStep::SerialNumber:
      IdentityRead(refused || ParseSerialNumber(reply, config), link);
      return;
    case RecorderStep::Qa:
      // Refused, the device has no log scale.
      if (refused) config.qa = false;
      IdentityRead(refused || ParseQa(reply, config), link);
      return;
    case RecorderStep::ClockSet:
    case RecorderStep::MathStart: {
      const bool clock = exchange.step == RecorderStep::ClockSet;
      const StatusReply status = ReadStatusLines(reply, config.Large());
      if (status.accepted) {
        link.Parts().state.fetch_or(clock ? kClockSetDone : kMathStartDone);
        SendNextStep(link);
      } else if (status.code != 0) {
        StartUpRefused(link, clock ? kClockSetDone : kMathStartDone,
                       clock ? strings::kClockSetFailed : strings::kMathStartFailed);
      } else {
        RetryNow();
      }
      return;
    }
    case RecorderStep::TagNames:
      ConfigurationRead(refused || ParseTagNames(reply, config), link);
      return;
    case RecorderStep::ChannelInfo:
      ConfigurationRead(refused || ParseChannelInfo(reply, config), link);
      return;
    case RecorderStep::Ranges:
      ConfigurationRead(refused || ParseRanges(reply, config), link);
      return;
    case RecorderStep::MathRanges:
      ConfigurationRead(refused || ParseMathRanges(reply, config), link);
      return;
    case RecorderStep::CommData:
      // An item the device will not give leaves the others to read.
      ParseCommData(reply, config);
      ConfigurationRead(true, link);
      return;
    case RecorderStep::ExternalRanges:
      ConfigurationRead(refused || ParseExternalRanges(reply, config), link);
      return;
    case RecorderStep::Request:
      if (exchange.writeCommand >= 0) {
        TakeWriteReply(reply, link);
      } else if (exchange.setpoints) {
        TakeSetpoints(reply, link);
      } else {
        TakeMeasuredData(frame, link);
      }
      return;
  }
}

void CRecorderChannel::JudgeLogin(std::string_view reply, RecorderLink& link) {
  std::atomic<std::uint32_t>& state = link.Parts().state;
  const RecorderStep step = Current().step;
  const StatusReply status = ReadStatusLines(reply, link.Parts().configuration->Large());
  if (step == RecorderStep::UserName) state.fetch_and(~kUserNamePending);
  if (step == RecorderStep::UserName || step == RecorderStep::UserFunction) state.fetch_and(~kUserNameAgainPending);
  if (step == RecorderStep::UserId) state.fetch_and(~kUserIdPending);
  if (step == RecorderStep::Password) state.fetch_and(~kPasswordPending);
  const LoginTurn turn = TakeLoginStatus(
      status, state, step == (Dxp() ? RecorderStep::UserFunction : RecorderStep::UserName), *Current().device);
  if (turn.kind == LoginTurn::Next) return SendAgain();
  if (turn.kind == LoginTurn::Refused) return LoginRefused(link, turn.code, turn.message);
  if (Dxp()) {
    if (status.code == 405 && step != RecorderStep::UserId) {
      state.fetch_or(kUserIdPending);
      SendAgain();
      return;
    }
    if (status.code == 450) return LoginRefused(link, status.code, strings::kLoginFailed);
    if (status.code == 405 || status.code == 451) return LoginRefused(link, status.code, strings::kRespondedWithCode);
  }
  RetryNow();
}

void CRecorderChannel::LoginRefused(RecorderLink& link, int code, UINT message) {
  // The next request starts on a fresh connection with the greeting.
  link.CloseSoon();
  const RecorderExchange done = Finish();
  if (done.generation) return EndGeneration(done, code);
  if (message == strings::kRespondedWithCode) {
    LogWithCode(*done.record, code);
  } else if (message != 0) {
    LogForDevice(message, *done.record);
  }
  FailWithCode(*done.record);
}

void CRecorderChannel::StartUpRefused(RecorderLink& link, std::uint32_t done, UINT message) {
  link.Parts().state.fetch_or(done);
  const RecorderExchange failed = Finish();
  LogForDevice(message, *failed.record);
  FailWithCode(*failed.record);
}

void CRecorderChannel::StepDone(bool parsed, RecorderLink& link, std::uint32_t step) {
  if (!parsed) {
    RetryNow();
    return;
  }
  link.Parts().state.fetch_and(~step);
  SendNextStep(link);
}

void CRecorderChannel::IdentityRead(bool parsed, RecorderLink& link) {
  if (!parsed) {
    RetryNow();
    return;
  }
  RecorderExchange& exchange = Current();
  if (exchange.identityAt == RecorderStep::Qa) {
    exchange.identityAt = RecorderStep::SystemConfig;
    StepDone(true, link, kIdentityPending);
    return;
  }
  exchange.identityAt = static_cast<RecorderStep>(static_cast<int>(exchange.identityAt) + 1);
  SendNextStep(link);
}

void CRecorderChannel::ConfigurationRead(bool parsed, RecorderLink& link) {
  if (!parsed) {
    RetryNow();
    return;
  }
  RecorderExchange& exchange = Current();
  RecorderConfiguration& config = *link.Parts().configuration;
  const std::optional<ConfigurationStep> next =
      NextConfigurationStep({exchange.configurationAt, exchange.commDataNumber}, config, !Dxp());
  if (next) {
    exchange.configurationAt = next->step;
    exchange.commDataNumber = next->commDataNumber;
    SendNextStep(link);
    return;
  }
  exchange.configurationAt = RecorderStep::TagNames;
  exchange.commDataNumber = 1;
  config.loaded = true;
  StepDone(true, link, kChannelConfigPending);
}

void CRecorderChannel::SendNextStep(RecorderLink& link) {
  const RecorderExchange& exchange = Current();
  const RecorderStep next = NextStep(exchange, link.Parts().state.load());
  // Math starts only on a device with the option: without it the start fails at once.
  if (next == RecorderStep::MathStart && !link.Parts().configuration->mathOption) {
    StartUpRefused(link, kMathStartDone, strings::kMathStartFailed);
    return;
  }
  if (next == RecorderStep::Request && exchange.generation) {
    EndGeneration(Finish(), 0);
    return;
  }
  if (next == RecorderStep::Request && exchange.configurationOnly) {
    ServeCachedValue(m_dialect, *Finish().record, link.Parts());
    return;
  }
  SendAgain();
}

void CRecorderChannel::EndGeneration(const RecorderExchange& done, int code) {
  CDevice* device = done.device;
  const CString failure = code != 0 && code != kNoAnswer ? GenerationFailureText(*device, code) : CString();
  RecorderConfiguration& config = *LinkOf(device->GetDriverNum()).Parts().configuration;
  m_generation.Run(device, [&](CTagDatabaseContainer& tags) {
    if (code != 0) {
      tags.SetMessageText(failure);
      return false;
    }
    kit::TagBuilder builder(tags);
    GenerateRecorderTags(m_dialect.family, config, done.namingMode, builder);
    return true;
  });
}

void CRecorderChannel::TakeMeasuredData(std::span<const std::uint8_t> reply, RecorderLink& link) {
  RecorderExchange& exchange = Current();
  if (IsErrorReply(FrameText(reply))) return ReadRefused(FrameText(reply), link);
  BinaryData data;
  if (!DecodeBinaryData(reply, exchange.handling, link.Parts().configuration->scales, data)) {
    RetryNow();
    return;
  }
  if (exchange.systemTime) data.time = LocalDataTime();
  link.Parts().lastData = data.time;
  const RecorderExchange done = Finish();
  CScanTag& record = *done.record;
  auto* block = static_cast<std::uint8_t*>(FwGetTagData(&record));
  if (block == nullptr) {
    FwReadFailed(&record, true, false);
    return;
  }
  // Channels the reply does not hold read as none.
  const std::size_t size = static_cast<std::size_t>(std::max(0, record.dataSize));
  std::memset(block, 0, size);
  for (const DataRecord& channel : data.records) {
    if (channel.channel < done.firstChannel || channel.channel > done.lastChannel) continue;
    const std::size_t at = static_cast<std::size_t>(channel.channel - done.firstChannel) * kMeasuredRecordBytes;
    if (at + kMeasuredRecordBytes > size) continue;
    std::memcpy(block + at, &channel.channel, 2);
    std::memcpy(block + at + 2, &channel.status, 2);
    std::memcpy(block + at + 4, &channel.value, 8);
  }
  if (auto* settings = dynamic_cast<CRecorderSettings*>(record.device->GetCustomProp())) {
    settings->SetNoMoreLoginsMark(false);
  }
  RecorderFieldsOf(record).errorReported = false;
  FwReadSucceeded(&record, true);
}

void CRecorderChannel::TakeSetpoints(std::string_view reply, RecorderLink& link) {
  RecorderExchange& exchange = Current();
  if (IsErrorReply(reply)) return ReadRefused(reply, link);
  std::vector<AlarmSetpoints> records;
  if (!ParseAlarmSetpoints(reply, exchange.firstChannel, exchange.lastChannel, *link.Parts().configuration, records)) {
    RetryNow();
    return;
  }
  const RecorderExchange done = Finish();
  CScanTag& record = *done.record;
  auto* block = static_cast<std::uint8_t*>(FwGetTagData(&record));
  if (block == nullptr) {
    FwReadFailed(&record, true, false);
    return;
  }
  const std::size_t size = static_cast<std::size_t>(std::max(0, record.dataSize));
  const auto recordBytes = static_cast<std::size_t>(m_dialect.tables->setpointRecordBytes);
  std::memset(block, 0, size);
  for (std::size_t i = 0; i < records.size() && (i + 1) * recordBytes <= size; ++i) {
    if (records[i].channel == kNoChannel) continue;
    const auto channel = static_cast<std::uint16_t>(records[i].channel);
    std::memcpy(block + i * recordBytes, &channel, 2);
    std::memcpy(block + i * recordBytes + 2, records[i].setpoints.data(), sizeof(double) * 4);
  }
  RecorderFieldsOf(record).errorReported = false;
  FwReadSucceeded(&record, true);
}

void CRecorderChannel::ReadRefused(std::string_view reply, RecorderLink& link) {
  const RecorderExchange done = Finish();
  ReportDeviceError(*done.record, reply, *link.Parts().configuration);
  // No attempt more; the DX reads its configuration again with the next request.
  if (!Dxp()) link.Parts().Reset(kAfterReset, true);
  FailWithCode(*done.record);
}

void CRecorderChannel::ReportDeviceError(CScanTag& record, std::string_view reply,
                                         const RecorderConfiguration& config) {
  RecorderTagFields& fields = RecorderFieldsOf(record);
  if (!record.flags.writeRequest && fields.errorReported) return;
  fields.errorReported = true;
  const std::string_view line = reply.substr(0, reply.find("\r\n"));
  if (Dxp()) return LogWithCode(record, ErrorCodeOf(line, false));
  // The DX1000 and DX2000 say what went wrong; the others' codes are not logged.
  if (!config.Large()) return;
  std::string text(reply.substr(0, kErrorTextCharacters));
  text.resize(text.size() >= 2 ? text.size() - 2 : 0);
  const std::u16string wide = text::Utf8ToUtf16(text);
  FwLogMessage(strings::kRespondedWith, static_cast<const WCHAR*>(DeviceNameOf(record)), wide.c_str(),
               TagAddressOf(record));
}

bool CRecorderChannel::DecodeAlarmType(CScanTag& record) {
  const RecorderTagFields& fields = RecorderFieldsOf(record);
  const auto link = Links().find(record.device != nullptr ? record.device->GetDriverNum() : -1);
  const int level = fields.suffixNumber;
  if (link == Links().end() || level < 1 || level > 4 || fields.number < 0 || fields.number > kHighestChannel) {
    return false;
  }
  const ChannelRecord& channel = link->second->Parts().configuration->channels[static_cast<std::size_t>(fields.number)];
  const auto sub = static_cast<std::size_t>(fields.subKind);
  const bool text =
      sub < m_dialect.tables->subSuffixes.size() && m_dialect.tables->subSuffixes[sub].defaultType == DATATYPE_STRING;
  if (text) {
    record.value.SetStringA(channel.alarmTexts[static_cast<std::size_t>(level - 1)].c_str());
    return true;
  }
  return kit::SetNumberValue(record.dataType, channel.alarmTypes[static_cast<std::size_t>(level - 1)], record.value);
}

bool CRecorderChannel::WriteMayGo(CScanTag& record, RecorderLink& link) {
  const int command = RecorderFieldsOf(record).writeCommand;
  RecorderLinkParts& parts = link.Parts();
  const RecorderConfiguration& config = *parts.configuration;
  if (!Dxp() && NeedsAdmin(command) && config.loginLevel != 1) {
    LogForTag(strings::kAdminOnly, record);
    kit::FailRequest(&record);
    return false;
  }
  if (NeedsMath(command) && config.modelCode >= 0 && !config.mathOption) {
    LogForTag(strings::kMathOnly, record);
    kit::FailRequest(&record);
    return false;
  }
  if (command == kWriteReset) {
    parts.Reset(kAfterReset, true);
    kit::CompleteWriteWith(&record, {});
    return false;
  }
  if (!WriteCommand(record, command, config)) {
    LogTagAddressNotValid(record, TagAddressOf(record));
    kit::FailRequest(&record);
    return false;
  }
  return true;
}

void CRecorderChannel::TakeWriteReply(std::string_view reply, RecorderLink& link) {
  RecorderExchange& exchange = Current();
  if (exchange.writeCommand == kWriteCommand) {
    // The reply as the device gave it, its line ends as blanks.
    link.Parts().lastCommandReply = KeptCommandReply(reply);
    kit::CompleteWriteWith(Finish().record, {});
    return;
  }
  if (!reply.starts_with("E0")) {
    if (!IsErrorReply(reply)) {
      RetryNow();
      return;
    }
    const RecorderExchange done = Finish();
    ReportDeviceError(*done.record, reply, *link.Parts().configuration);
    WriteFailed(*done.record);
    return;
  }
  if (exchange.writeCommand == kWriteMessage && !exchange.secondStep) {
    exchange.secondStep = true;
    SendAgain();
    return;
  }
  const RecorderExchange done = Finish();
  if (done.writeCommand == kWriteSetTime) LogForDevice(strings::kClockSetToSystem, *done.record);
  kit::CompleteWriteWith(done.record, {});
}

void CRecorderChannel::OnSpent(RecorderExchange done) {
  if (done.generation) return EndGeneration(done, kNoAnswer);
  if (done.record->flags.writeRequest) return WriteFailed(*done.record);
  // The DX reads its configuration again after a read that failed.
  if (!Dxp()) LinkOf(done.device->GetDriverNum()).Parts().Reset(kAfterReset, true);
  kit::FailRequest(done.record);
}

void CRecorderChannel::FailWithCode(CScanTag& record) {
  if (record.flags.writeRequest) return WriteFailed(record);
  // The device answered: a failed read, not a device that does not respond.
  FwReadFailed(&record, false, true);
}

void CRecorderChannel::WriteFailed(CScanTag& record) {
  if (Dxp()) LogForDevice(strings::kNoWriteResponse, record);
  kit::FailRequest(&record);
}

void CRecorderChannel::DecodeTagValue(CScanTag* record) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  const RecorderTagFields& fields = RecorderFieldsOf(*record);
  const std::size_t size = static_cast<std::size_t>(std::max(0, record->dataSize));
  std::uint16_t channel = 0;
  if (data == nullptr || size < 2 || (std::memcpy(&channel, data, 2), channel != fields.number)) {
    record->flags.lastReadGood = false;
    return;
  }
  const auto suffix = static_cast<std::size_t>(fields.suffixKind);
  const SuffixForm form =
      suffix < m_dialect.tables->suffixes.size() ? m_dialect.tables->suffixes[suffix].form : SuffixForm::Value;
  if (form == SuffixForm::AlarmType) {
    if (!DecodeAlarmType(*record)) record->flags.lastReadGood = false;
    return;
  }
  const std::size_t position = static_cast<std::size_t>(std::max<int>(0, fields.position));
  double value = 0;
  if (form == SuffixForm::AlarmWord && size >= 4) {
    std::uint16_t status = 0;
    std::memcpy(&status, data + 2, 2);
    value = status;
  } else if (form == SuffixForm::AlarmLevel && position < size) {
    const std::uint8_t masked = data[position] & static_cast<std::uint8_t>(record->bitMask);
    value = record->bitMask == 0xF0 ? masked >> 4 : masked;
  } else if (position + 8 <= size) {
    std::memcpy(&value, data + position, 8);
    value = ForType(record->dataType, value);
  } else {
    record->flags.lastReadGood = false;
    return;
  }
  if (!kit::SetNumberValue(record->dataType, value, record->value)) record->flags.lastReadGood = false;
}

void CRecorderChannel::OnDeviceEnableStateChanged(CDevice* device, bool enabled) {
  if (device == nullptr || enabled) return;
  const int number = device->GetDriverNum();
  if (std::find(m_disabled.begin(), m_disabled.end(), number) == m_disabled.end()) m_disabled.push_back(number);
}

bool CRecorderChannel::EveryTick() {
  m_generation.Poll();
  if (Busy() || m_disabled.empty()) return true;
  for (const int number : m_disabled) {
    const auto link = Links().find(number);
    if (link != Links().end()) link->second->CloseSoon();
  }
  m_disabled.clear();
  return false;
}

}  // namespace nx::yokogawa::recorder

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
#include "drivers/kit/values/number_value.h"
#include "drivers/protocols/yokogawa/binary_data.h"
#include "drivers/protocols/yokogawa/recorder_commands.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "drivers/yokogawa/common/recorder/device_id.h"
#include "drivers/yokogawa/common/recorder/recorder_settings.h"
#include "drivers/yokogawa/common/recorder/tag_fields.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/utf.h"
#include "platform/win/time.h"

namespace nx::yokogawa::recorder {
namespace {

// The log-in's copies of the user name and password, as the device takes them.
constexpr std::size_t kUserNameBytes = 24;
constexpr std::size_t kPasswordBytes = 12;
// Write-only items read as the value they hold.
constexpr int kWriteOnlyKind = 20;

std::string Narrow(const CString& text, std::size_t limit) { return text::Utf16ToUtf8(ViewOf(text)).substr(0, limit); }

std::string_view TextOf(std::span<const std::uint8_t> frame) {
  return {reinterpret_cast<const char*>(frame.data()), frame.size()};
}

void LogForDevice(UINT message, const CScanTag& record) {
  CString device;
  record.GetDeviceName(device);
  FwLogMessage(message, static_cast<const WCHAR*>(device));
}

// A value for a Float tag: beyond the float range it is infinite.
double ForType(int dataType, double value) {
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  if (dataType != DATATYPE_FLOAT) return value;
  if (value > kFloatMax) return std::numeric_limits<double>::infinity();
  if (value < -kFloatMax) return -std::numeric_limits<double>::infinity();
  return value;
}

// The write commands by their number in the address tables.
enum WriteCommandNumber : int {
  kWriteSetpoint = 0,
  kWriteCommData = 1,
  kWriteMathControl = 2,
  kWriteAlarmReset = 3,
  kWriteCommand = 4,
  kWriteReset = 5,
  kWritePreScreen = 6,
  kWriteSetTime = 7,
  kWriteHighChannel = 8,
  kWriteDisplayRate = 9,
  kWriteMessage = 10,
  kWriteMessageScreen = 11,
  kWriteBatch = 12,
  kWriteNormalMode = 13,
  kWriteClearMode = 15,
};

bool NeedsAdmin(int command) {
  return command == kWriteCommData || command == kWriteAlarmReset || command == kWriteCommand ||
         command == kWriteDisplayRate || command == kWriteMessage || command == kWriteMessageScreen;
}
bool NeedsMath(int command) { return command == kWriteCommData || command == kWriteMathControl; }

std::string TextOfValue(const CScanTag& record) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  return text::Utf16ToUtf8(ViewOf(text));
}

// The value in the channel's raw units, truncated.
long long RawUnits(double value, int channel, const RecorderConfiguration& config) {
  if (channel < 0 || channel > kHighestChannel) return 0;
  const ChannelScale& scale = config.scales[static_cast<std::size_t>(channel)];
  return kit::TruncatedToInt64(value * std::pow(10.0, -(scale.logScale ? scale.setpointExponent : scale.exponent)));
}

// The bytes of the record's write; nothing for a value no command can carry.
std::optional<std::string> WriteCommand(const CScanTag& record, int command, const RecorderConfiguration& config) {
  const RecorderTagFields& fields = RecorderFieldsOf(record);
  const double value = record.writeValue.GetDouble();
  switch (command) {
    case kWriteSetpoint:
      return AlarmSetpointWrite(fields.number, fields.suffixNumber, RawUnits(value, fields.number, config));
    case kWriteCommData:
      return CommDataWrite(fields.number, value);
    case kWriteMathControl:
      return MathControlWrite(record.writeValue.GetShort());
    case kWriteAlarmReset:
      return AlarmAcknowledgeWrite();
    case kWriteCommand:
      return CommandTextWrite(TextOfValue(record));
    case kWritePreScreen:
      return PreScreenWrite();
    case kWriteHighChannel:
      return ExternalChannelWrite(fields.number, RawUnits(value, fields.number, config));
    case kWriteDisplayRate:
      return DisplayRateWrite(record.writeValue.GetShort());
    case kWriteMessage:
      return MessageWrite(fields.number, TextOfValue(record));
    case kWriteMessageScreen:
      return MessageScreenWrite(fields.number, record.writeValue.GetShort());
    case kWriteBatch:
      return BatchWrite(fields.number, TextOfValue(record), fields.group);
    default:
      if (command >= kWriteNormalMode && command <= kWriteClearMode)
        return OperationModeWrite(command - kWriteNormalMode);
      return std::nullopt;
  }
}

const WCHAR* AddressOf(const CScanTag& record) {
  const WCHAR* address = record.tag != nullptr ? record.tag->GetAddress() : nullptr;
  return address != nullptr ? address : u"";
}

void LogForTag(UINT message, const CScanTag& record) {
  CString device;
  record.GetDeviceName(device);
  FwLogMessage(message, static_cast<const WCHAR*>(device), AddressOf(record));
}

}  // namespace

void RecorderExchange::ReleaseRequests() const {
  if (record != nullptr) FwReleaseRequest(record);
}

CRecorderChannel::CRecorderChannel(kit::ChannelSlot slot, const AddressDialect* dialect)
    : LinkChannel(std::move(slot)), m_dialect(*dialect) {}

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
  const WCHAR* id = device->GetStringId();
  const auto address = DeviceAddressOf(id != nullptr ? id : u"");
  auto* settings = dynamic_cast<CRecorderSettings*>(device->GetCustomProp());
  if (!address || settings == nullptr) {
    kit::FailRequest(&record);
    return;
  }
  RecorderLink& link = LinkOf(device->GetDriverNum());
  const bool setpoints = fields.blockKind == m_dialect.tables->setpointBlock;
  const bool inBlocks = setpoints || fields.blockKind == m_dialect.tables->measuredBlock;
  bool configurationOnly = false;
  if (record.flags.writeRequest) {
    if (!WriteMayGo(record, link)) return;
  } else if (!inBlocks) {
    if (link.Parts().configuration->loaded) {
      ServeFromConfiguration(record, *link.Parts().configuration);
      return;
    }
    configurationOnly = true;
  }
  const RecorderSettings values = settings->Get();
  const ChannelSpan span =
      ChannelSpanOf(record, setpoints ? m_dialect.tables->setpointRecordBytes : kMeasuredRecordBytes);
  RecorderExchange exchange{
      .record = &record,
      .target = kit::LinkTargetOf(Channel(), *device, {.address = *address, .port = settings->Port()}),
      .userName = Narrow(values.userName, kUserNameBytes),
      .password = Narrow(values.password, kPasswordBytes),
      .handling = static_cast<DataHandling>(std::clamp(values.dataHandling, kHandlingNone, kHandlingMinusInf)),
      .systemTime = values.dateTimeOrigin == kSystemTime,
      .setClock = values.setClockWhenStart != 0,
      .startMath = values.startMathWhenStart != 0,
      .firstChannel = span.first,
      .lastChannel = span.last,
      .writeCommand = record.flags.writeRequest ? fields.writeCommand : -1,
      .setpoints = setpoints && !record.flags.writeRequest,
      .configurationOnly = configurationOnly};
  // Another log-in: the connection is closed, so that the next step greets and logs in anew.
  RecorderLinkParts& parts = link.Parts();
  if (parts.userName != exchange.userName || parts.password != exchange.password) {
    if (!parts.userName.empty() || !parts.password.empty()) link.CloseSoon();
    parts.userName = exchange.userName;
    parts.password = exchange.password;
  }
  Start(std::move(exchange), *device, device->GetDriverNum());
}

RecorderStep CRecorderChannel::NextStep(const RecorderExchange& exchange, std::uint32_t state) const {
  if ((state & (kUserNamePending | kUserNameAgainPending)) != 0) return RecorderStep::UserName;
  if ((state & kPasswordPending) != 0) return RecorderStep::Password;
  if ((state & kGreetingPending) != 0) return RecorderStep::Greeting;
  if ((state & kUserLevelPending) != 0) return RecorderStep::UserLevel;
  if ((state & kByteOrderPending) != 0) return RecorderStep::ByteOrder;
  if ((state & kIdentityPending) != 0) return RecorderStep::SystemConfig;
  if (exchange.setClock && (state & kClockSetDone) == 0) return RecorderStep::ClockSet;
  if (exchange.startMath && (state & kMathStartDone) == 0) return RecorderStep::MathStart;
  if ((state & kChannelConfigPending) != 0) return RecorderStep::ChannelInfo;
  return RecorderStep::Request;
}

std::string CRecorderChannel::StepBytes(const RecorderExchange& exchange, RecorderLink& link) const {
  ReplyFormFramer& framer = link.Parts().framer;
  switch (exchange.step) {
    case RecorderStep::Greeting:
      framer.Expect(ReplyForm::Status);
      return {};  // the device greets a connection unasked
    case RecorderStep::UserName:
      framer.Expect(ReplyForm::Status);
      return exchange.userName + "\r\n";
    case RecorderStep::Password:
      framer.Expect(ReplyForm::Status);
      return exchange.password + "\r\n";
    case RecorderStep::UserLevel:
      framer.Expect(ReplyForm::Listing);
      return QueryCommand("FU0");
    case RecorderStep::ByteOrder:
      framer.Expect(ReplyForm::Status);
      return ByteOrderCommand();
    case RecorderStep::SystemConfig:
      framer.Expect(ReplyForm::Configuration);
      return QueryCommand("_C");
    case RecorderStep::ClockSet: {
      SYSTEMTIME now{};
      GetLocalTime(&now);
      framer.Expect(ReplyForm::Status, 2);  // "SD" and "UD0" in one send
      return ClockSetCommand({.year = now.wYear,
                              .month = now.wMonth,
                              .day = now.wDay,
                              .hour = now.wHour,
                              .minute = now.wMinute,
                              .second = now.wSecond});
    }
    case RecorderStep::MathStart:
      framer.Expect(ReplyForm::Status);
      return MathStartCommand();
    case RecorderStep::ChannelInfo:
      framer.Expect(ReplyForm::Listing);
      return ChannelInfoCommand(ChannelInfoLastChannel(link.Parts().configuration->modelCode));
    case RecorderStep::Request:
      break;
  }
  if (exchange.writeCommand >= 0) {
    // A setpoint's and the clock's command go with a "UD0", answered too.
    const bool withUpdate = exchange.writeCommand == kWriteSetpoint || exchange.writeCommand == kWriteSetTime;
    framer.Expect(exchange.writeCommand == kWriteCommand ? ReplyForm::Unbounded : ReplyForm::Status,
                  withUpdate ? 2 : 1);
    if (exchange.secondStep) return PreScreenWrite();
    return WriteCommand(*exchange.record, exchange.writeCommand, *link.Parts().configuration).value_or("");
  }
  if (exchange.setpoints) {
    framer.Expect(ReplyForm::Listing);
    return QueryCommand("SA?");
  }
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
  RecorderLink& link = LinkOf(exchange.record->device->GetDriverNum());
  RecorderConfiguration& config = *link.Parts().configuration;
  const std::string_view reply = TextOf(frame);
  switch (exchange.step) {
    case RecorderStep::Greeting:
    case RecorderStep::UserName:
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
      StepDone(!IsErrorReply(reply) && ParseSystemConfig(reply, m_dialect.modelCodes, config), link, kIdentityPending);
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
    case RecorderStep::ChannelInfo:
      config.loaded = ParseChannelInfo(reply, config);
      if (config.loaded && exchange.configurationOnly) {
        link.Parts().state.fetch_and(~kChannelConfigPending);
        ServeFromConfiguration(*Finish().record, config);
        return;
      }
      StepDone(config.loaded, link, kChannelConfigPending);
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
  constexpr std::uint32_t kLoginSteps = kUserNamePending | kPasswordPending | kUserNameAgainPending;
  if (step == RecorderStep::UserName) state.fetch_and(~(kUserNamePending | kUserNameAgainPending));
  if (step == RecorderStep::Password) state.fetch_and(~kPasswordPending);
  if (status.accepted) {
    state.fetch_and(~(kLoginSteps | kGreetingPending));
    SendAgain();
    return;
  }
  const auto fail = [&](UINT message) {
    // The next request starts on a fresh connection with the greeting.
    link.CloseSoon();
    const RecorderExchange done = Finish();
    if (message != 0) LogForDevice(message, *done.record);
    kit::FailRequest(done.record);
  };
  switch (status.code) {
    case 400:
      state.fetch_or(kUserNamePending);
      SendAgain();
      return;
    case 401:
      state.fetch_or(kPasswordPending);
      SendAgain();
      return;
    case 402:
      if (step == RecorderStep::UserName) return fail(strings::kLoginNotAccepted);
      state.fetch_or(kUserNameAgainPending);
      SendAgain();
      return;
    case 403:
      return fail(strings::kLoginFailed);
    case 404: {
      auto* settings = dynamic_cast<CRecorderSettings*>(Current().record->device->GetCustomProp());
      const bool first = settings != nullptr && settings->SetNoMoreLoginsMark(true);
      return fail(first ? strings::kNoMoreLogins : 0);
    }
    default:
      RetryNow();
      return;
  }
}

void CRecorderChannel::StartUpRefused(RecorderLink& link, std::uint32_t done, UINT message) {
  link.Parts().state.fetch_or(done);
  const RecorderExchange failed = Finish();
  LogForDevice(message, *failed.record);
  kit::FailRequest(failed.record);
}

void CRecorderChannel::StepDone(bool parsed, RecorderLink& link, std::uint32_t step) {
  if (!parsed) {
    RetryNow();
    return;
  }
  link.Parts().state.fetch_and(~step);
  SendNextStep(link);
}

void CRecorderChannel::SendNextStep(RecorderLink& link) {
  // Math starts only on a device with the option: without it the start fails at once.
  const RecorderExchange& exchange = Current();
  if (NextStep(exchange, link.Parts().state.load()) == RecorderStep::MathStart &&
      !link.Parts().configuration->mathOption) {
    StartUpRefused(link, kMathStartDone, strings::kMathStartFailed);
    return;
  }
  SendAgain();
}

void CRecorderChannel::TakeMeasuredData(std::span<const std::uint8_t> reply, RecorderLink& link) {
  RecorderExchange& exchange = Current();
  if (IsErrorReply(TextOf(reply))) {
    // The device refused the request: no attempt more, the configuration read again next.
    link.Parts().Reset(kAfterReset, true);
    kit::FailRequest(Finish().record);
    return;
  }
  BinaryData data;
  if (!DecodeBinaryData(reply, exchange.handling, link.Parts().configuration->scales, data)) {
    RetryNow();
    return;
  }
  if (exchange.systemTime) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    data.time = {static_cast<std::uint8_t>(now.wYear % 100), static_cast<std::uint8_t>(now.wMonth),
                 static_cast<std::uint8_t>(now.wDay),        static_cast<std::uint8_t>(now.wHour),
                 static_cast<std::uint8_t>(now.wMinute),     static_cast<std::uint8_t>(now.wSecond)};
  }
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
  FwReadSucceeded(&record, true);
}

void CRecorderChannel::TakeSetpoints(std::string_view reply, RecorderLink& link) {
  RecorderExchange& exchange = Current();
  if (IsErrorReply(reply)) {
    link.Parts().Reset(kAfterReset, true);
    kit::FailRequest(Finish().record);
    return;
  }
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
  FwReadSucceeded(&record, true);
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
  if (NeedsAdmin(command) && config.loginLevel != 1) {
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
    LogTagAddressNotValid(record, AddressOf(record));
    kit::FailRequest(&record);
    return false;
  }
  return true;
}

void CRecorderChannel::TakeWriteReply(std::string_view reply, RecorderLink& link) {
  RecorderExchange& exchange = Current();
  if (exchange.writeCommand == kWriteCommand) {
    // The reply as the device gave it, its line ends as blanks.
    std::string kept(reply.substr(0, reply.size() > kCommandTextLimit ? kCommandTextLimit - 2 : reply.size()));
    std::replace_if(
        kept.begin(), kept.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    link.Parts().lastCommandReply = std::move(kept);
    kit::CompleteWriteWith(Finish().record, {});
    return;
  }
  if (!reply.starts_with("E0")) {
    if (!IsErrorReply(reply)) {
      RetryNow();
      return;
    }
    kit::FailRequest(Finish().record);
    return;
  }
  if (exchange.writeCommand == kWriteMessage && !exchange.secondStep) {
    exchange.secondStep = true;
    SendAgain();
    return;
  }
  kit::CompleteWriteWith(Finish().record, {});
}

void CRecorderChannel::ServeFromConfiguration(CScanTag& record, const RecorderConfiguration& config) {
  const RecorderTagFields& fields = RecorderFieldsOf(record);
  const auto deliver = [&](auto&& set) {
    set(record.value);
    FwTagUpdate(&record, true, nullptr, nullptr);
  };
  const auto prefix = static_cast<std::size_t>(fields.prefixKind);
  const std::u16string_view name =
      prefix < m_dialect.tables->prefixes.size() ? m_dialect.tables->prefixes[prefix].name : u"";
  if (name == u"Model" && config.modelCode >= 0 &&
      static_cast<std::size_t>(config.modelCode) < m_dialect.modelCodes.size()) {
    const std::string code(m_dialect.modelCodes[static_cast<std::size_t>(config.modelCode)]);
    return deliver([&](CVariantValue& v) { v.SetStringA(code.c_str()); });
  }
  if (name == u"Admin" && config.loginLevel >= 0) {
    return deliver([&](CVariantValue& v) { v.SetBool(config.loginLevel == 1 ? TRUE : FALSE); });
  }
  if (name == u"IP") {
    const WCHAR* id = record.device->GetStringId();
    const std::u16string text = std::u16string(id != nullptr ? id : u"").substr(0, 64);
    return deliver([&](CVariantValue& v) { v.SetString(text.c_str()); });
  }
  if (name == u"Date" || name == u"Time") {
    const std::optional<DataTime>& time = LinkOf(record.device->GetDriverNum()).Parts().lastData;
    if (!time) {
      constexpr WORD kOutOfService = 0x1C;
      FwTagInvalidate(&record, &kOutOfService, nullptr);
      return;
    }
    auto* settings = dynamic_cast<CRecorderSettings*>(record.device->GetCustomProp());
    const int order = settings != nullptr ? settings->Get().dateFormat : kMonthDayYear;
    const int year = time->year, month = time->month, day = time->day;
    char text[16];
    if (name == u"Time") {
      std::snprintf(text, sizeof text, "%02d:%02d:%02d", time->hour % 100, time->minute % 100, time->second % 100);
    } else if (order == kYearMonthDay) {
      std::snprintf(text, sizeof text, "%02d/%02d/%02d", year % 100, month % 100, day % 100);
    } else if (order == kDayMonthYear) {
      std::snprintf(text, sizeof text, "%02d/%02d/%02d", day % 100, month % 100, year % 100);
    } else {
      std::snprintf(text, sizeof text, "%02d/%02d/%02d", month % 100, day % 100, year % 100);
    }
    return deliver([&](CVariantValue& v) { v.SetStringA(text); });
  }
  if (name == u"Command") {
    const std::string& reply = LinkOf(record.device->GetDriverNum()).Parts().lastCommandReply;
    return deliver([&](CVariantValue& v) { v.SetStringA(reply.c_str()); });
  }
  if (fields.blockKind == kWriteOnlyKind) return FwTagUpdate(&record, true, nullptr, nullptr);
  FwTagInvalidate(&record, nullptr, nullptr);
}

void CRecorderChannel::OnSpent(RecorderExchange done) { kit::FailRequest(done.record); }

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
  if (Busy() || m_disabled.empty()) return true;
  for (const int number : m_disabled) {
    const auto link = Links().find(number);
    if (link != Links().end()) link->second->CloseSoon();
  }
  m_disabled.clear();
  return false;
}

}  // namespace nx::yokogawa::recorder

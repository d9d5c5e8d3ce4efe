/*
 * Carries tag reads, writes and tag generation to a recorder over its connection, one exchange at
 * a time. Serve and StartOwnWork build an exchange; SendAttempt asks NextStep what is due, lets
 * StepBytes make the bytes and sends them; JudgeReply hands the answer to the handler of that
 * step. Log-in, identity and configuration steps run ahead of the tag's own request as long as
 * their bits in the link's state ask for them, and SendNextStep moves on after each. What the
 * steps learn is kept in the link's DeviceData, which later reads, writes and tag generation
 * share. An exchange is taken out with Finish before its record is completed or failed.
 */
#include "drivers/yokogawa/yk_cx_eth/channel.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <variant>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/kit/values/number_value.h"
#include "drivers/protocols/yokogawa/recorder_commands.h"
#include "drivers/protocols/yokogawa/recorder_configuration.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/yokogawa/common/recorder/cached_values.h"
#include "drivers/yokogawa/common/recorder/device_id.h"
#include "drivers/yokogawa/common/recorder/exchange_support.h"
#include "drivers/yokogawa/common/recorder/recorder_settings.h"
#include "drivers/yokogawa/common/recorder/recorder_strings.h"
#include "drivers/yokogawa/common/recorder/tag_generation.h"
#include "drivers/yokogawa/common/recorder/write_commands.h"
#include "drivers/yokogawa/yk_cx_eth/generation.h"
#include "drivers/yokogawa/yk_cx_eth/read_commands.h"
#include "drivers/yokogawa/yk_cx_eth/replies.h"
#include "drivers/yokogawa/yk_cx_eth/strings.h"
#include "drivers/yokogawa/yk_cx_eth/tables.h"
#include "drivers/yokogawa/yk_cx_eth/tag_fields.h"
#include "drivers/yokogawa/yk_cx_eth/values.h"
#include "drivers/yokogawa/yk_cx_eth/writes.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/utf.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

using namespace recorder;
namespace texts = recorder::strings;

// The log-in's copies of its texts, as the device takes them.
constexpr std::size_t kUserNameBytes = 24;
constexpr std::size_t kPasswordBytes = 12;
// The code of a request the device did not answer.
constexpr int kNoAnswer = 0xFFFF;
// The write commands the channel checks before any traffic.
constexpr int kCommDataWrite = 1;
// These numbers are the writeCommand values of the address tables. TakesCurrentNumber compares
// them as a range, so the loop commands from 4 up to 7 have to stay together.
constexpr int kMathControlWrite = 2;
constexpr int kAlarmResetWrite = 3;
constexpr int kLoopSetpointWrite = 4;
// PlaceLoopItem in addresses.cpp sets this same number for a loop's alarm set point, and the two
// must stay equal.
constexpr int kLoopAlarmSetpointWrite = 8;
constexpr int kCommandWrite = 9;
constexpr int kResetWrite = 10;
constexpr int kSetTimeWrite = 12;

// Writable access to a record's fields. The channel uses it only for errorReported, the mark that
// a refusal has been logged.
CxTagFields& FieldsOf(CScanTag& record) { return const_cast<CxTagFields&>(CxFieldsOf(record)); }

// The block's first and last number: of its records from the block's key and length, a tag's
// own loop for the reads of one loop.
std::pair<int, int> NumbersOf(const CScanTag& record) {
  // Numbers count from 1 while the span counts from 0, and the result includes both ends: start 4
  // with 3 records gives 5 to 7. A span of no records still gives one number. The own number is
  // held at 0 or more, so that -1 does not wrap around in the 16-bit start.
  const CxTagFields& fields = CxFieldsOf(record);
  const std::optional<BlockShape> shape = BlockShapeOf(fields.request);
  const std::uint32_t bytes = shape ? shape->recordBytes : 1;
  const int own = fields.request == kMeasured ? fields.dataNumber : fields.number;
  const kit::ReadSpan span = kit::ReadSpanOf(record, static_cast<std::uint16_t>(std::max(own - 1, 0)), false, bytes);
  const int first = span.start + 1;
  return {first, first + std::max<int>(span.count, 1) - 1};
}

// The written value: its number, and for a command its text.
std::string WrittenText(const CScanTag& record) {
  CString text;
  CVariantValue::ValueToText(record.writeValue, text);
  return text::Utf16ToUtf8(ViewOf(text));
}

// Empty when no command can be made from the value and what is known of the device. WriteMayGo
// calls it as a trial and StepBytes again for the bytes sent, so the command is built from the
// newest data and clock.
std::optional<std::string> WriteBytes(const CScanTag& record, const DeviceData& data) {
  const std::string text = WrittenText(record);
  return CxWriteCommand(CxFieldsOf(record), {.number = record.writeValue.GetDouble(), .text = text}, data,
                        LocalClock());
}

// A loop's write that carries the loop's current SP or PID number where the address names none.
bool TakesCurrentNumber(const CxTagFields& fields) {
  // Covers commands 4 to 7 of internal loops. External loops and addresses with a PID number need
  // no current number.
  return fields.kind == kLoop && fields.pidNumber < 1 && fields.writeCommand >= kLoopSetpointWrite &&
         fields.writeCommand < kLoopAlarmSetpointWrite;
}

// Fails a request that the device answered with a refusal. Writes and reads are failed through
// different calls, since only a read has to be told apart from a timeout.
void FailWithCode(CScanTag& record) {
  if (record.flags.writeRequest) return kit::FailRequest(&record);
  // The device answered: a failed read, not a device that does not respond.
  FwReadFailed(&record, false, true);
}

}  // namespace

// An exchange for tag generation has no record, so there may be nothing to release.
void CxExchange::ReleaseRequests() const {
  if (record != nullptr) FwReleaseRequest(record);
}

CCxChannel::CCxChannel(kit::ChannelSlot slot)
    : LinkChannel(std::move(slot)), m_generation(kit::HandToServer(Context()), CString()) {}

// Gathers what an exchange needs from the device's settings. Empty when the device ID gives no
// address or the device has no recorder settings; the caller then has to settle the request
// itself.
std::optional<CxExchange> CCxChannel::ExchangeFor(CDevice& device) {
  const WCHAR* id = device.GetStringId();
  const auto address = DeviceAddressOf(id != nullptr ? id : u"");
  auto* settings = dynamic_cast<CRecorderSettings*>(device.GetCustomProp());
  if (!address || settings == nullptr) return std::nullopt;
  const RecorderSettings values = settings->Get();
  CxExchange exchange{
      .device = &device,
      .target = kit::LinkTargetOf(Channel(), device, {.address = *address, .port = settings->Port()}),
      .userName = NarrowText(values.userName, kUserNameBytes),
      .password = NarrowText(values.password, kPasswordBytes),
      .handling = static_cast<DataHandling>(std::clamp(values.dataHandling, kHandlingNone, kHandlingMinusInf)),
      .systemTime = values.dateTimeOrigin == kSystemTime,
      .setClock = values.setClockWhenStart != 0,
      .startMath = values.startMathWhenStart != 0,
      .dateFormat = values.dateFormat,
      .namingMode = values.generateTagDbUsing};
  // The line break keeps the two texts apart: user "ab" with password "c" and user "a" with
  // password "bc" would otherwise give the same string.
  TakeLogin(LinkOf(device.GetDriverNum()), exchange.userName + '\n' + exchange.password);
  return exchange;
}

// Sorts a request into four ways: a block member decoded from data already read, a write, a value
// of the kept configuration, or a block read from the device. Each way out either settles the
// record or hands it to an exchange.
void CCxChannel::Serve(CScanTag& record) {
  CDevice* device = record.device;
  if (device == nullptr) {
    FwReleaseRequest(&record);
    return;
  }
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [this](CScanTag* member) { DecodeTagValue(member); });
    return;
  }
  std::optional<CxExchange> exchange = ExchangeFor(*device);
  if (!exchange) {
    kit::FailRequest(&record);
    return;
  }
  CxLinkParts& parts = LinkOf(device->GetDriverNum()).Parts();
  const CxTagFields& fields = CxFieldsOf(record);
  if (record.flags.writeRequest) {
    // On false the record has already been completed or failed, so it must not be touched again.
    if (!WriteMayGo(record, parts, *exchange)) return;
  } else if (!BlockShapeOf(fields.request)) {
    // A value without a block comes from the link's kept data, which is usable once greeting,
    // identity and configuration have been read. Until then an exchange runs those steps alone,
    // and SendNextStep serves the value at their end.
    const std::uint32_t unread = kGreetingPending | kIdentityPending | kChannelConfigPending;
    if ((parts.state.load() & unread) == 0) {
      ServeCached(record, parts);
      return;
    }
    exchange->configurationOnly = true;
  } else {
    std::tie(exchange->first, exchange->last) = NumbersOf(record);
    // The loops' alarm set points are read as their alarm switches say.
    if (fields.request == kLoopAlarmSetpoints) parts.state.fetch_or(kAlarmSwitchesPending);
  }
  exchange->record = &record;
  exchange->write = record.flags.writeRequest;
  Start(std::move(*exchange), *device, device->GetDriverNum());
}

// Decides whether a write needs traffic. False means the record is settled here: failed with a
// message, or completed in the case of a reset.
bool CCxChannel::WriteMayGo(CScanTag& record, CxLinkParts& parts, CxExchange& exchange) {
  const CxTagFields& fields = CxFieldsOf(record);
  const int command = fields.writeCommand;
  const DeviceData& data = parts.data;
  const bool adminOnly = command == kCommDataWrite || command == kAlarmResetWrite || command == kCommandWrite;
  if (adminOnly && data.userLevel == 0) {
    LogForTag(texts::kAdminOnly, record);
    kit::FailRequest(&record);
    return false;
  }
  // The math option is known only after the system configuration has set the family. Before that
  // the write goes ahead and the device decides.
  if ((command == kCommDataWrite || command == kMathControlWrite) && data.family >= 0 && !data.mathOption) {
    LogForTag(texts::kMathOnly, record);
    kit::FailRequest(&record);
    return false;
  }
  // The reset is local: the link's state is set back, so its steps are due again with the next
  // request, and nothing is sent for the write itself.
  if (command == kResetWrite) {
    parts.ResetState();
    kit::CompleteWriteWith(&record, {});
    return false;
  }
  if (WriteBytes(record, data)) return true;
  // A loop's current number not known yet is read first.
  const LoopRecord* loop = data.Loop(fields.number, false);
  // The trial may have failed only because the loop's SP or PID number is still unknown (below 1).
  // The write then goes out with a read of the loop's numbers ahead of it, and StepBytes builds
  // the command once they are in.
  if (TakesCurrentNumber(fields) && loop != nullptr && (loop->spNumber < 1 || loop->pidNumber < 1)) {
    exchange.numbersFirst = fields.number;
    return true;
  }
  // With the numbers known, or not needed, no command can be made because of the value itself.
  FwLogMessage(yk_cx_eth::strings::kValueOutOfRange, TagAddressOf(record),
               static_cast<const WCHAR*>(DeviceNameOf(record)));
  kit::FailRequest(&record);
  return false;
}

void CCxChannel::ServeCached(CScanTag& record, const CxLinkParts& parts) {
  const WCHAR* id = record.device->GetStringId();
  const std::u16string deviceId(id != nullptr ? id : u"");
  auto* settings = dynamic_cast<CRecorderSettings*>(record.device->GetCustomProp());
  const LinkKept kept{.lastData = parts.lastData,
                      .commandReply = parts.lastCommandReply,
                      .deviceId = std::string(deviceId.begin(), deviceId.end()),
                      .dateFormat = settings != nullptr ? settings->Get().dateFormat : 0};
  const CachedValue cached = CachedCxValue(CxFieldsOf(record), parts.data, kept);
  // Stays empty when the cached value is neither a number nor a text; DeliverValue is given that
  // state together with the out-of-service mark.
  std::optional<std::variant<double, std::string>> value;
  if (const auto* number = std::get_if<double>(&cached.value)) value = *number;
  if (const auto* text = std::get_if<std::string>(&cached.value)) value = *text;
  DeliverValue(record, value, cached.outOfService);
}

// Starts a tag generation that has been asked for. While one is still busy the request stays in
// m_generateFor and is looked at again on a later call.
bool CCxChannel::StartOwnWork() {
  if (m_generateFor == nullptr || m_generation.Busy()) return false;
  // Taken and cleared in one go, so one request starts one generation.
  CDevice* device = std::exchange(m_generateFor, nullptr);
  std::optional<CxExchange> exchange = ExchangeFor(*device);
  if (!exchange) {
    // Without usable settings the generation is still run, with a step that reports failure, so
    // that it ends instead of staying open.
    m_generation.Run(device, [](CTagDatabaseContainer&) { return false; });
    return false;
  }
  exchange->generation = true;
  // Everything is read again, on the connection there is.
  LinkOf(device->GetDriverNum()).Parts().ResetState();
  Start(std::move(*exchange), *device, device->GetDriverNum());
  return true;
}

// The order of the tests is the order on the wire: log-in, byte order, identity, start actions,
// configuration, loop numbers, alarm switches and then the request. Pending bits ask for a step
// while set; the two Done bits work the other way and suppress one.
CxStep CCxChannel::NextStep(const CxExchange& exchange, const CxLinkParts& parts) const {
  const std::uint32_t state = parts.state.load();
  if ((state & (kUserNamePending | kUserNameAgainPending)) != 0) return CxStep::UserName;
  if ((state & kPasswordPending) != 0) return CxStep::Password;
  if ((state & kGreetingPending) != 0) return CxStep::Greeting;
  if ((state & kUserLevelPending) != 0) return CxStep::UserLevel;
  if ((state & kByteOrderPending) != 0) return CxStep::ByteOrder;
  if ((state & kIdentityPending) != 0) return exchange.identityAt;
  // Tag generation only reads, so it neither sets the clock nor starts math.
  if (!exchange.generation) {
    if (exchange.setClock && (state & kClockSetDone) == 0) return CxStep::ClockSet;
    if (exchange.startMath && (state & kMathStartDone) == 0) return CxStep::MathStart;
  }
  if ((state & kChannelConfigPending) != 0) return exchange.configurationAt.step;
  // Comes after the configuration and before the request, so that a write relying on the current
  // numbers finds them in DeviceData.
  if (parts.rereadLoop >= 0 || exchange.numbersFirst >= 0) return CxStep::LoopNumbers;
  if ((state & kAlarmSwitchesPending) != 0) return CxStep::AlarmSwitches;
  return CxStep::Request;
}

// Tells the framer which form of reply to expect before the bytes go out; with the wrong form the
// end of the reply would be misjudged. Empty when there is nothing valid to send, which makes
// SendAttempt fail.
std::optional<std::string> CCxChannel::StepBytes(const CxExchange& exchange, CxLinkParts& parts) const {
  ReplyFormFramer& framer = parts.framer;
  switch (exchange.step) {
    case CxStep::Greeting:
      framer.Expect(ReplyForm::Status);
      return std::string();  // the device greets a connection unasked
    case CxStep::UserName:
    case CxStep::Password:
      framer.Expect(ReplyForm::Status);
      return (exchange.step == CxStep::Password ? exchange.password : exchange.userName) + "\r\n";
    case CxStep::ByteOrder:
      framer.Expect(ReplyForm::Status);
      return ByteOrderCommand();
    case CxStep::SystemConfig:
      framer.Expect(ReplyForm::Configuration);
      return QueryCommand("_C");
    case CxStep::ClockSet:
      framer.Expect(ReplyForm::Status, 2);  // "SD" and "UD0" in one send
      return ClockSetCommand(LocalClock());
    case CxStep::MathStart:
      framer.Expect(ReplyForm::Status);
      return MathStartCommand();
    case CxStep::Request:
      break;
    default: {
      framer.Expect(exchange.step == CxStep::Digital ? ReplyForm::CompactBinary : ReplyForm::Listing);
      // A loop number needed by the waiting write goes before one to be read again. JudgeStartUp
      // chooses in the same order, and has to, because it files the reply under that loop.
      const int number = exchange.step == CxStep::CommData ? exchange.configurationAt.commDataNumber
                         : exchange.numbersFirst >= 0      ? exchange.numbersFirst
                                                           : parts.rereadLoop;
      return StepQuery(exchange.step, parts.data, number);
    }
  }
  if (exchange.write) {
    const int command = CxFieldsOf(*exchange.record).writeCommand;
    // The commands sent with a "UD0" are answered twice.
    const bool withUpdate = command == 0 || command == kLoopAlarmSetpointWrite || command == kSetTimeWrite;
    // A command typed by the user can bring any form of reply, so its length is left open.
    // Commands 0, 8 and 12 wait for two status lines; stopping at the first would leave the second
    // to be taken for the next reply.
    framer.Expect(command == kCommandWrite ? ReplyForm::Unbounded : ReplyForm::Status, withUpdate ? 2 : 1);
    return WriteBytes(*exchange.record, parts.data);
  }
  const std::optional<ReadCommand> read =
      ReadCommandOf(CxFieldsOf(*exchange.record).request, exchange.first, exchange.last);
  if (!read) return std::nullopt;
  framer.Expect(read->form);
  return read->bytes;
}

// The step is worked out anew for each attempt from the link's state, so a repeat goes back to
// whatever is due then, not to the step that failed.
bool CCxChannel::SendAttempt(CxExchange& exchange, CxLink& link) {
  CxLinkParts& parts = link.Parts();
  exchange.step = NextStep(exchange, parts);
  // A new connection: what the last one said is forgotten, but the loops.
  if (exchange.step == CxStep::Greeting) parts.ForgetConnection();
  // True only while the password is the text being sent; sending any other step clears it.
  parts.passwordGoing.store(exchange.step == CxStep::Password);
  const std::optional<std::string> bytes = StepBytes(exchange, parts);
  if (!bytes) return false;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  return link.For(false, exchange.target.connectTimeoutMs)
      .Request(exchange.target.peer, {data, bytes->size()}, exchange.target.timeoutMs);
}

// Greeting and log-in answers share one judge, since both are status lines that may ask the next
// question. Steps not named here are start-up and configuration reads.
void CCxChannel::JudgeReply(std::span<const std::uint8_t> frame) {
  CxExchange& exchange = Current();
  CxLink& link = LinkOf(exchange.device->GetDriverNum());
  const std::string_view reply = FrameText(frame);
  switch (exchange.step) {
    case CxStep::Greeting:
    case CxStep::UserName:
    case CxStep::Password:
      return JudgeLogin(reply, link);
    case CxStep::Request:
      if (exchange.write) return TakeWriteReply(reply, link);
      return TakeBlock(frame, link);
    default:
      return JudgeStartUp(reply, link);
  }
}

void CCxChannel::JudgeLogin(std::string_view reply, CxLink& link) {
  std::atomic<std::uint32_t>& state = link.Parts().state;
  const CxStep step = Current().step;
  const StatusReply status = ReadStatusLines(reply, false);
  // The bit of the question just answered is cleared before TakeLoginStatus is given the state;
  // clearing it afterwards would wipe out a bit set there for the same question.
  if (step == CxStep::UserName) state.fetch_and(~(kUserNamePending | kUserNameAgainPending));
  if (step == CxStep::Password) state.fetch_and(~kPasswordPending);
  const LoginTurn turn = TakeLoginStatus(status, state, step == CxStep::UserName, *Current().device);
  if (turn.kind == LoginTurn::Next) return SendAgain();
  if (turn.kind == LoginTurn::Refused) return LoginRefused(link, turn.code, turn.message);
  RetryNow();
}

// Ends the exchange after a refused log-in. Generation has to be handled before the record is
// used, because its exchange has none.
void CCxChannel::LoginRefused(CxLink& link, int code, UINT message) {
  // The next request starts on a fresh connection with the greeting.
  link.CloseSoon();
  const CxExchange done = Finish();
  if (done.generation) return EndGeneration(done, code);
  if (message != 0) LogForDevice(message, *done.record);
  FailWithCode(*done.record);
}

// Marks the clock set or math start as done although it failed, so that one request fails for it
// and later ones go through. Generation skips both steps, so there is a record here.
void CCxChannel::StartUpRefused(CxLink& link, std::uint32_t done, UINT message) {
  link.Parts().state.fetch_or(done);
  const CxExchange failed = Finish();
  LogForDevice(message, *failed.record);
  FailWithCode(*failed.record);
}

// Takes the answer to a step ahead of the request, stores what it says and moves on. An unreadable
// answer is tried again; what a refusal does depends on the step.
void CCxChannel::JudgeStartUp(std::string_view reply, CxLink& link) {
  CxExchange& exchange = Current();
  CxLinkParts& parts = link.Parts();
  DeviceData& data = parts.data;
  const bool refused = IsErrorReply(reply);
  switch (exchange.step) {
    case CxStep::UserLevel:
      return StepDone(!refused && ReadUserLevel(reply, data), link, kUserLevelPending);
    case CxStep::ByteOrder:
      return StepDone(ReadStatusLines(reply, false).accepted, link, kByteOrderPending);
    case CxStep::SystemConfig: {
      // Only the model code and the math option are kept; the rest of the parsed configuration is
      // dropped.
      const auto config = std::make_unique<RecorderConfiguration>();
      if (refused || !ParseSystemConfig(reply, kFamilyCodes, *config)) return RetryNow();
      data.family = config->modelCode;
      data.mathOption = config->mathOption;
      return IdentityRead(link);
    }
    case CxStep::HostName:
    case CxStep::SerialNumber: {
      // Refused or unread, the item is known as empty.
      const bool host = exchange.step == CxStep::HostName;
      if (refused || !(host ? ReadHostName(reply, data) : ReadSerialNumber(reply, data))) {
        (host ? data.hostName : data.serialNumber).clear();
        (host ? data.hostNameKnown : data.serialKnown) = true;
      }
      return IdentityRead(link);
    }
    case CxStep::RangeSource:
      // A device that does not tell its range source counts as false, and the loop ranges are then
      // parsed with ReadInternalRanges.
      if (refused || !ReadRangeSource(reply, data)) data.rangeSource = false;
      return IdentityRead(link);
    case CxStep::ClockSet:
    case CxStep::MathStart: {
      const bool clock = exchange.step == CxStep::ClockSet;
      const StatusReply status = ReadStatusLines(reply, false);
      if (status.accepted) {
        parts.state.fetch_or(clock ? kClockSetDone : kMathStartDone);
        return SendNextStep(link);
      }
      // An error code is a clear no and ends the step. An answer without acceptance or code could
      // not be read, and is worth another try.
      if (status.code != 0) {
        return StartUpRefused(link, clock ? kClockSetDone : kMathStartDone,
                              clock ? texts::kClockSetFailed : texts::kMathStartFailed);
      }
      return RetryNow();
    }
    case CxStep::LoopNumbers: {
      if (refused) return Refused(reply);
      // No block is passed, so the numbers go only into the device's data.
      if (!ReadLoopNumbers(reply, exchange.numbersFirst >= 0 ? exchange.numbersFirst : parts.rereadLoop, data, {})) {
        return RetryNow();
      }
      // Clears just the request that was answered. With numbersFirst 3 and rereadLoop 5, loop 3 is
      // read now and NextStep asks for LoopNumbers once more, for loop 5.
      if (exchange.numbersFirst >= 0) {
        exchange.numbersFirst = -1;
      } else {
        parts.rereadLoop = -1;
      }
      return SendNextStep(link);
    }
    case CxStep::AlarmSwitches:
      if (refused) return Refused(reply);
      return StepDone(ReadAlarmSwitches(reply, data), link, kAlarmSwitchesPending);
    default:
      break;
  }
  // A configuration read.
  if (refused) return DecidesConfiguration(exchange.step, data) ? Refused(reply) : ConfigurationRead(true, link);
  // Stays true for the loop tags and the communication data, whose readers report no failure here.
  bool parsed = true;
  switch (exchange.step) {
    case CxStep::ChannelInfo:
      parsed = ReadChannelInfo(reply, data);
      break;
    case CxStep::LoopTags:
      ReadInternalLoopTags(reply, data);
      break;
    case CxStep::ExternalLoopTags:
      ReadExternalLoopTags(reply, data);
      break;
    case CxStep::TagNames:
      parsed = ReadTags(reply, data);
      break;
    case CxStep::Ranges:
      parsed = ReadRanges(reply, data);
      break;
    case CxStep::MathRanges:
      parsed = ReadMathRanges(reply, data);
      break;
    case CxStep::CommData:
      ReadCommData(reply, exchange.configurationAt.commDataNumber, data);
      break;
    case CxStep::LoopRanges:
      // The range source read with the identity selects the parser. A listing that does not parse
      // is repeated only where the loop ranges decide the configuration; otherwise it is passed
      // over.
      parsed = (data.rangeSource ? ReadLoopRanges(reply, data) : ReadInternalRanges(reply, data)) ||
               !DecidesConfiguration(CxStep::LoopRanges, data);
      break;
    case CxStep::ExternalRanges:
      parsed = ReadExternalRanges(reply, data);
      break;
    case CxStep::Digital:
      parsed = ReadDigitalStatus(std::span(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()), data);
      break;
    default:
      break;
  }
  ConfigurationRead(parsed, link);
}

// Clears the step's pending bit only after a good reply, so a failed one leaves the step due for
// the next attempt.
void CCxChannel::StepDone(bool parsed, CxLink& link, std::uint32_t step) {
  if (!parsed) return RetryNow();
  link.Parts().state.fetch_and(~step);
  SendNextStep(link);
}

// Walks through the identity reads one at a time, with identityAt as the position. The pending bit
// is cleared only after the last, so NextStep keeps coming back here until then.
void CCxChannel::IdentityRead(CxLink& link) {
  CxExchange& exchange = Current();
  const std::optional<CxStep> next = NextIdentityStep(exchange.identityAt, link.Parts().data);
  if (next) {
    exchange.identityAt = *next;
    return SendNextStep(link);
  }
  // Back to the first step, so that a later reading of the identity within this exchange starts
  // from the beginning.
  exchange.identityAt = CxStep::SystemConfig;
  StepDone(true, link, kIdentityPending);
}

// The same walk for the configuration, where the position also carries the communication data
// number.
void CCxChannel::ConfigurationRead(bool parsed, CxLink& link) {
  if (!parsed) return RetryNow();
  CxExchange& exchange = Current();
  const std::optional<CxConfigurationStep> next = NextConfigurationStep(exchange.configurationAt, link.Parts().data);
  if (next) {
    exchange.configurationAt = *next;
    return SendNextStep(link);
  }
  exchange.configurationAt = {};
  StepDone(true, link, kChannelConfigPending);
}

// Goes on after a finished step, or ends the exchange when only the request is left and this
// exchange has none to send.
void CCxChannel::SendNextStep(CxLink& link) {
  const CxExchange& exchange = Current();
  CxLinkParts& parts = link.Parts();
  const CxStep next = NextStep(exchange, parts);
  // Math starts only on a device with the option: without it the start fails at once.
  if (next == CxStep::MathStart && !parts.data.mathOption) {
    return StartUpRefused(link, kMathStartDone, texts::kMathStartFailed);
  }
  // Generation has no record, so it must end before StepBytes would look for one.
  if (next == CxStep::Request && exchange.generation) return EndGeneration(Finish(), 0);
  if (next == CxStep::Request && exchange.configurationOnly) return ServeCached(*Finish().record, parts);
  SendAgain();
}

// Code 0 builds the tags from the data just read. Another code fails the run with a message made
// from it, except kNoAnswer, which leaves the message empty.
void CCxChannel::EndGeneration(const CxExchange& done, int code) {
  CDevice* device = done.device;
  const CString failure = code != 0 && code != kNoAnswer ? GenerationFailureText(*device, code) : CString();
  const DeviceData& data = LinkOf(device->GetDriverNum()).Parts().data;
  const WCHAR* model = device->GetModel();
  const std::optional<int> index = FindModel(kModels, model != nullptr ? model : u"");
  // A model that is not in the table gives -1 switches.
  const int switches = index ? kLimits[static_cast<std::size_t>(*index)].switches : -1;
  m_generation.Run(device, [&](CTagDatabaseContainer& tags) {
    if (code != 0) {
      tags.SetMessageText(failure);
      return false;
    }
    kit::TagBuilder builder(tags);
    GenerateCxTags(data, switches, done.namingMode, builder);
    return true;
  });
}

// Files the reply to a block read into the record's buffer and the device's data. The request kind
// picks the parser; a kind without a case counts as unparsed and is tried again.
void CCxChannel::TakeBlock(std::span<const std::uint8_t> frame, CxLink& link) {
  const std::string_view reply = FrameText(frame);
  if (IsErrorReply(reply)) return Refused(reply);
  CxExchange& exchange = Current();
  CxLinkParts& parts = link.Parts();
  DeviceData& data = parts.data;
  CScanTag& record = *exchange.record;
  auto* bytes = static_cast<std::uint8_t*>(FwGetTagData(&record));
  if (bytes == nullptr) {
    Finish();
    FwReadFailed(&record, true, false);
    return;
  }
  // Records the reply does not hold read as none.
  const std::span<std::uint8_t> block(bytes, static_cast<std::size_t>(std::max(0, record.dataSize)));
  std::fill(block.begin(), block.end(), std::uint8_t{0});
  const int first = exchange.first;
  const int last = exchange.last;
  bool parsed = false;
  switch (CxFieldsOf(record).request) {
    case kMeasured:
      if (const std::optional<DataTime> time = ReadMeasuredData(frame, first, exchange.handling, data, block)) {
        parsed = true;
        // The time kept with the data is the computer's or the recorder's, as the device's
        // settings say.
        parts.lastData = exchange.systemTime ? LocalDataTime() : *time;
      }
      break;
    case kAlarmSetpoints:
      parsed = ReadChannelSetpoints(reply, first, last, data, block);
      break;
    case kProportional:
    case kIntegral:
    case kDerivative: {
      // The difference gives 0 for the proportional band and counts on from there, so the three
      // request kinds must be consecutive and in the order of LoopParameter.
      const auto parameter = static_cast<LoopParameter>(CxFieldsOf(record).request - kProportional);
      parsed = ReadPidParameters(reply, parameter, first, last, data, block);
      break;
    }
    case kLoopAlarmSetpoints:
      parsed = ReadLoopAlarmSetpoints(reply, first, last, data, block);
      break;
    case kLoopSetpoints:
      parsed = ReadLoopSetpoints(reply, first, last, data, block);
      break;
    case kLoopNumbers:
      parsed = ReadLoopNumbers(reply, first, data, block);
      // Numbers and modes are read for a single loop, so only the first number matters.
      break;
    case kLoopModes:
      parsed = ReadLoopModes(reply, first, data, block);
      break;
    case kDigital:
      parsed = ReadDigitalStatus(frame, data);
      // The raw frame is kept in the block as well, cut to the shorter of the two, so neither a
      // long reply nor a small buffer is overrun.
      std::copy_n(frame.begin(), std::min(frame.size(), block.size()), block.begin());
      break;
    case kRampUp:
    case kRampDown:
      parsed = ReadRampRates(reply, block);
      break;
    default:
      break;
  }
  if (!parsed) return RetryNow();
  Finish();
  if (auto* settings = dynamic_cast<CRecorderSettings*>(record.device->GetCustomProp())) {
    settings->SetNoMoreLoginsMark(false);
  }
  // A good read arms the log again, so the next refusal of this tag is reported.
  FieldsOf(record).errorReported = false;
  FwReadSucceeded(&record, true);
}

// Completes a write from its status reply. An error reply goes to Refused, and one that is neither
// an error nor a full "E0" line is tried again.
void CCxChannel::TakeWriteReply(std::string_view reply, CxLink& link) {
  CxExchange& exchange = Current();
  CxLinkParts& parts = link.Parts();
  const CxTagFields& fields = CxFieldsOf(*exchange.record);
  // For a user's own command any reply is a result, even an error, so it is kept for reading and
  // the write counts as done.
  if (fields.writeCommand == kCommandWrite) {
    parts.lastCommandReply = KeptCommandReply(reply);
    kit::CompleteWriteWith(Finish().record, {});
    return;
  }
  if (IsErrorReply(reply)) return Refused(reply);
  // Four characters are "E0" and its line end.
  if (!reply.starts_with("E0") || reply.size() < 4) return RetryNow();
  const CxExchange done = Finish();
  // A set point written to the loop's current number: its numbers are read again.
  if (fields.writeCommand == kLoopSetpointWrite && fields.pidNumber < 1) parts.rereadLoop = fields.number;
  if (fields.writeCommand == kSetTimeWrite) LogForDevice(texts::kClockSetToSystem, *done.record);
  kit::CompleteWriteWith(done.record, {});
}

// Ends an exchange the device refused. A write is logged every time, a read only at the first
// refusal since its last good read, so a polled tag does not fill the log.
void CCxChannel::Refused(std::string_view reply) {
  const CxExchange done = Finish();
  if (done.generation) return EndGeneration(done, ErrorCodeOf(reply.substr(0, reply.find("\r\n")), false));
  CScanTag& record = *done.record;
  CxTagFields& fields = FieldsOf(record);
  if (record.flags.writeRequest || !fields.errorReported) {
    fields.errorReported = true;
    // The code is taken from the first line alone: "E1 12" and its line end are cut to "E1 12".
    // Without a line end the whole reply is used.
    FwLogMessage(texts::kRespondedWithCode, static_cast<const WCHAR*>(DeviceNameOf(record)),
                 ErrorCodeOf(reply.substr(0, reply.find("\r\n")), false), TagAddressOf(record));
  }
  FailWithCode(record);
}

// Called with an exchange whose attempts are used up. Generation ends with kNoAnswer, which gives
// no device message, and a tag's request is failed.
void CCxChannel::OnSpent(CxExchange done) {
  if (done.generation) return EndGeneration(done, kNoAnswer);
  kit::FailRequest(done.record);
}

// Lets a running tag generation make progress.
bool CCxChannel::EveryTick() {
  m_generation.Poll();
  return true;
}

// Takes one tag's value out of its block with the help of the link's data. Without a link, a
// buffer or a usable value the last read is marked bad; a good value is stored without touching
// that mark.
void CCxChannel::DecodeTagValue(CScanTag* record) {
  const auto link = Links().find(record->device != nullptr ? record->device->GetDriverNum() : -1);
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  const CxTagFields& fields = CxFieldsOf(*record);
  // The alarm summary is a DWord's only.
  const bool summary = fields.request == kMeasured && fields.channelItem == kItemAlarm;
  if (link == Links().end() || data == nullptr || (summary && record->dataType != DATATYPE_DWORD)) {
    record->flags.lastReadGood = false;
    return;
  }
  const std::span<const std::uint8_t> bytes(data, static_cast<std::size_t>(std::max(0, record->dataSize)));
  const std::optional<double> value = BlockValue(fields, bytes, link->second->Parts().data);
  // A value that does not fit the tag's data type is treated like a missing one.
  if (!value || !kit::SetNumberValue(record->dataType, ForType(record->dataType, *value), record->value)) {
    record->flags.lastReadGood = false;
  }
}

}  // namespace nx::yokogawa::yk_cx_eth

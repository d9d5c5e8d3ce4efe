/*
 * Carries tag reads, writes and tag generation to the unit as a chain of request and reply steps.
 * Serve and StartOwnWork make an exchange from the device's settings; SendAttempt sends the step
 * NextStep picks, JudgeReply reads its reply, and SendNextStep goes on until nothing is pending
 * and the exchange's own request can be sent or answered. The chain is steered by state bits in
 * the link's parts, which outlive an exchange, as does the unit's cached configuration. Finish
 * takes the exchange out of the channel, so it comes before the record is completed or failed.
 */
#include "drivers/yokogawa/yk_mw_eth/channel.h"

#include <algorithm>
#include <utility>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/protocols/yokogawa/recorder_commands.h"
#include "drivers/protocols/yokogawa/recorder_replies.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_address_log.h"
#include "drivers/yokogawa/common/recorder/device_id.h"
#include "drivers/yokogawa/common/recorder/exchange_support.h"
#include "drivers/yokogawa/common/recorder/recorder_settings.h"
#include "drivers/yokogawa/common/recorder/recorder_strings.h"
#include "drivers/yokogawa/common/recorder/write_commands.h"
#include "drivers/yokogawa/yk_mw_eth/generation.h"
#include "drivers/yokogawa/yk_mw_eth/settings.h"
#include "drivers/yokogawa/yk_mw_eth/strings.h"
#include "drivers/yokogawa/yk_mw_eth/tables.h"
#include "drivers/yokogawa/yk_mw_eth/tag_fields.h"
#include "drivers/yokogawa/yk_mw_eth/values.h"
#include "drivers/yokogawa/yk_mw_eth/writes.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/utf.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

namespace rstrings = recorder::strings;

constexpr std::size_t kUserNameBytes = 16;
constexpr std::size_t kPasswordBytes = 8;
// Counted in bytes of the reply; JudgeReply cuts the error line to this length before FailWithCode
// logs it.
constexpr std::size_t kErrorTextCharacters = 64;
// Used for the log-in step in place of the device's own request timeout.
constexpr DWORD kLoginTimeoutMs = 10000;
// The unit's codes: log in, log-in refused, value out of range; the start actions' failures.
constexpr int kLoginAsked = 501;
constexpr int kLoginRefused = 502;
constexpr int kOutOfRange = 2;
// This code and the next two are handed to FailWithCode by the driver itself when a start action
// fails, so that the log names the action and not the unit's own code.
constexpr int kClockSetRefused = 552;
constexpr int kMathStartRefused = 553;
constexpr int kMeasuringStartRefused = 554;
// Given to EndGeneration when the attempts are spent. Any code but 0 makes the generation fail,
// and this one does so without a log-in message.
constexpr int kNoAnswer = 0xFFFF;

constexpr std::array<std::string_view, 1> kModelCodes{kModelCode};

using recorder::FrameText;
using recorder::LogForDevice;
using recorder::TagAddressOf;

CString NameOfDevice(CDevice& device) {
  CString name;
  device.GetQualifiedName(name);
  return name;
}

// The code of an "E1" reply, 0 for another: its first line with its line end, so that a code of
// one digit ("E1 2") is read too.
int CodeOf(std::string_view reply) {
  if (!IsErrorReply(reply)) return 0;
  const std::size_t end = reply.find('\n');
  // For "E1 2" with its line end the first six characters are passed on, up to and including the
  // line feed. A reply without a line feed is passed whole.
  return ErrorCodeOf(reply.substr(0, end == std::string_view::npos ? end : end + 1), false);
}

// Passed to TakeModules as the lookup from a model text to its slot; a model missing from the
// module table gives no slot.
std::optional<mw::MwSlot> ModuleOf(std::string_view model) {
  const auto row = FindModule(model);
  if (!row) return std::nullopt;
  return mw::MwSlot{.module = *row, .kind = static_cast<int>(kModules[static_cast<std::size_t>(*row)].kind)};
}

}  // namespace

// An exchange for tag generation has no record, so there is nothing to release.
void MwExchange::ReleaseRequests() const {
  if (record != nullptr) FwReleaseRequest(record);
}

CMwChannel::CMwChannel(kit::ChannelSlot slot)
    : LinkChannel(std::move(slot)), m_generation(kit::HandToServer(Context()), CString()) {}

// Gives nothing when the device ID is no address or the device carries settings of another type.
// It is more than a conversion: it also compares the log-in and delay with those the link last
// used and may close the connection.
std::optional<MwExchange> CMwChannel::ExchangeFor(CDevice& device) {
  const WCHAR* id = device.GetStringId();
  const auto address = recorder::DeviceAddressOf(id != nullptr ? id : u"");
  auto* settings = dynamic_cast<recorder::CRecorderSettings*>(device.GetCustomProp());
  if (!address || settings == nullptr) return std::nullopt;
  const recorder::RecorderSettings values = settings->Get();
  MwExchange exchange{.device = &device,
                      .target = kit::LinkTargetOf(Channel(), device, {.address = *address, .port = kUnitPort}),
                      .login = "cc1," + recorder::NarrowText(values.userName, kUserNameBytes) + "," +
                               recorder::NarrowText(values.password, kPasswordBytes),
                      .handling = static_cast<DataHandling>(
                          std::clamp(values.dataHandling, recorder::kHandlingNone, recorder::kHandlingMinusInf)),
                      .systemTime = values.dateTimeOrigin == recorder::kSystemTime,
                      .setClock = values.setClockWhenStart != 0,
                      .startMeasuring = values.startMeasuringWhenStart != 0,
                      .startMath = values.startMathWhenStart != 0,
                      .namingMode = values.generateTagDbUsing};
  MwLink& link = LinkOf(device.GetDriverNum());
  MwLinkParts& parts = link.Parts();
  const auto delay = static_cast<std::uint32_t>(std::max(0, device.GetInterRequestDelayMS()));
  // Another log-in or delay: the connection is closed, and the next one starts over.
  const std::string options = exchange.login + '\n' + std::to_string(delay);
  if (parts.options != options) {
    // Empty options mean that the link has not been used yet, so there is no connection to close.
    // After that they are never empty, as the log-in begins with "cc1,". A new log-in may fail for
    // a reason of its own, so its failure may be logged again.
    if (!parts.options.empty()) {
      link.CloseSoon();
      parts.loginFailureLogged = false;
    }
    parts.options = options;
  }
  parts.interRequestDelayMs.store(delay);
  return exchange;
}

// Each path answers the record or hands it to Start with an exchange. A new path has to do the
// same, or the request stays open.
void CMwChannel::Serve(CScanTag& record) {
  CDevice* device = record.device;
  if (device == nullptr) {
    FwReleaseRequest(&record);
    return;
  }
  const MwTagFields& fields = MwFieldsOf(record);
  // A read that needs no request of its own is served from what the link already holds, decoded by
  // DecodeTagValue.
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [this](CScanTag* member) { DecodeTagValue(member); });
    return;
  }
  std::optional<MwExchange> exchange = ExchangeFor(*device);
  if (!exchange) {
    kit::FailRequest(&record);
    return;
  }
  MwLink& link = LinkOf(device->GetDriverNum());
  // These three kinds are asked from the unit for each block read. Any other read comes from the
  // cached configuration and goes to the unit only while that is missing.
  const bool inBlocks =
      fields.blockKind == kMeasuredBlock || fields.blockKind == kOutputBlock || fields.blockKind == kOutputStates;
  if (record.flags.writeRequest) {
    if (!WriteMayGo(record, link)) return;
  } else if (!inBlocks) {
    const MwLinkParts& parts = link.Parts();
    // Both tests are needed: the cache must have been read once, and no new reading of it may be
    // pending.
    if (parts.unit->loaded && (parts.state.load() & kConfigurationPending) == 0) {
      ServeFromCache(record, parts);
      return;
    }
    // Makes SendNextStep serve the record from the cache once the configuration is read, without a
    // data request.
    exchange->configurationOnly = true;
  }
  exchange->record = &record;
  // -1 marks a read; StepBytes and TakeRequestReply tell a write by a command of 0 or more.
  exchange->writeCommand = record.flags.writeRequest ? fields.writeCommand : -1;
  exchange->blockKind = fields.blockKind;
  Start(std::move(*exchange), *device, device->GetDriverNum());
}

// Starts a tag generation that was asked for, once the one before it is no longer busy. The device
// is taken out of m_generateFor first, so that one request starts one generation.
bool CMwChannel::StartOwnWork() {
  if (m_generateFor == nullptr || m_generation.Busy()) return false;
  CDevice* device = std::exchange(m_generateFor, nullptr);
  std::optional<MwExchange> exchange = ExchangeFor(*device);
  if (!exchange) {
    // Without an exchange the generation is still run, with a function that reports failure, so
    // that the request gets an answer.
    m_generation.Run(device, [](CTagDatabaseContainer&) { return false; });
    return false;
  }
  exchange->generation = true;
  // Reset before the start, so that the tags come from a configuration read now and not from the
  // cache.
  LinkOf(device->GetDriverNum()).Parts().Reset();
  Start(std::move(*exchange), *device, device->GetDriverNum());
  return true;
}

// Ends a generation with tags built from the unit's cache for code 0, and as a failure for any
// other code. The refused log-in is logged here, because FailWithCode comes here before its own
// messages.
void CMwChannel::EndGeneration(const MwExchange& done, int code) {
  CDevice* device = done.device;
  if (code == kLoginRefused) FwLogMessage(rstrings::kLoginFailed, static_cast<const WCHAR*>(NameOfDevice(*device)));
  const mw::MwUnit& unit = *LinkOf(device->GetDriverNum()).Parts().unit;
  m_generation.Run(device, [&](CTagDatabaseContainer& tags) {
    if (code != 0) return false;
    kit::TagBuilder builder(tags);
    GenerateMwTags(unit, done.namingMode, builder);
    return true;
  });
}

// The order of the tests is the order of the steps, and it is worked out anew for each attempt.
// When the unit asks for a log-in halfway through the configuration, kLoginPending leads back to
// Login, and afterwards configurationAt still names the read that was interrupted.
MwStep CMwChannel::NextStep(const MwExchange& exchange, std::uint32_t state) const {
  if ((state & kLoginPending) != 0) return MwStep::Login;
  if ((state & kByteOrderPending) != 0) return MwStep::ByteOrder;
  if ((state & kSystemPending) != 0) return exchange.systemAt;
  // A generation only reads: it leaves out the start actions, so it does not set the clock or
  // start measuring or math.
  if (!exchange.generation) {
    if (exchange.setClock && (state & kClockSetDone) == 0) return MwStep::ClockSet;
    if (exchange.startMeasuring && (state & kMeasuringStartDone) == 0) return MwStep::MeasuringStart;
    if (exchange.startMath && (state & kMathStartDone) == 0) return MwStep::MathStart;
  }
  if ((state & kConfigurationPending) != 0) return exchange.configurationAt;
  return MwStep::Request;
}

// Gives the bytes of the current step and tells the framer which form of reply to expect. The two
// belong together, since the framer finds the end of the reply by that form; a new step has to set
// it before it returns.
std::string CMwChannel::StepBytes(const MwExchange& exchange, MwLink& link) const {
  recorder::ReplyFormFramer& framer = link.Parts().framer;
  const mw::MwUnit& unit = *link.Parts().unit;
  const auto listing = [&](std::string_view query) {
    framer.Expect(ReplyForm::Listing);
    return QueryCommand(query);
  };
  const auto status = [&](std::string_view line) {
    framer.Expect(ReplyForm::Status);
    return std::string(line) + "\r\n";
  };
  char range[32];
  switch (exchange.step) {
    case MwStep::Login:
      return status(exchange.login);
    case MwStep::ByteOrder:
      return status("BO1");
    case MwStep::SystemConfig:
      framer.Expect(ReplyForm::Configuration);
      return QueryCommand("_C");
    case MwStep::HostName:
      return listing("YD?");
    case MwStep::SerialNumber:
      framer.Expect(ReplyForm::Status);
      return QueryCommand("*I");
    case MwStep::Modules:
      return listing("CF 0");
    case MwStep::ClockSet:
      framer.Expect(ReplyForm::Status);
      return ClockLine();
    case MwStep::MeasuringStart:
      return status("DS0");
    case MwStep::MathStart:
      return status("EX0");
    case MwStep::Tags:
      return listing("ST?");
    case MwStep::ChannelSettings:
      std::snprintf(range, sizeof range, "FE1,001,%03d", mw::kMeasuringChannels);
      return listing(range);
    case MwStep::MathSettings:
      std::snprintf(range, sizeof range, "FE1,A001,A%03d", mw::kMathChannels);
      return listing(range);
    case MwStep::Ranges:
      return listing("SR?");
    case MwStep::OutputTypes:
      return listing("AO?");
    case MwStep::Alarms:
      return listing("SA?");
    case MwStep::MathRanges:
      return listing("SO?");
    case MwStep::Request:
      break;
  }
  if (exchange.writeCommand >= 0) {
    // The reply to a free command can have any form, so the framer gets no form to look for; other
    // writes are answered with a status line.
    framer.Expect(exchange.writeCommand == kWriteCommand ? ReplyForm::Unbounded : ReplyForm::Status);
    // A write that cannot be put into bytes gives an empty text, on which SendAttempt returns
    // false and sends nothing.
    return MwWriteBytes(*exchange.record, unit).value_or("");
  }
  if (exchange.blockKind == kOutputStates) return listing("VF 0");
  framer.Expect(ReplyForm::WideBinary);
  const bool measuring = unit.measuring.low > 0;
  const bool math = unit.mathOption && unit.math.low > 0;
  // One request covers measuring and math channels together. Measuring 1 to 20 with math 1 to 8
  // asks FD1,001,A008; math alone asks FD1,A001,A008; without math it is FD1,001,020, and the
  // output block asks FO1,001,020. The lower bound of 0 keeps a minus sign out of the text when
  // there are no measuring channels.
  if (exchange.blockKind == kOutputBlock || !math) {
    std::snprintf(range, sizeof range, "%s,%03d,%03d", exchange.blockKind == kOutputBlock ? "FO1" : "FD1",
                  std::max(unit.measuring.low, 0), std::max(unit.measuring.high, 0));
  } else if (!measuring) {
    std::snprintf(range, sizeof range, "FD1,A%03d,A%03d", unit.math.low, unit.math.high);
  } else {
    std::snprintf(range, sizeof range, "FD1,%03d,A%03d", unit.measuring.low, unit.math.high);
  }
  return QueryCommand(range);
}

bool CMwChannel::SendAttempt(MwExchange& exchange, MwLink& link) {
  // Chosen at each attempt and not once for the exchange, so a repeat follows the state bits as
  // the last reply left them.
  exchange.step = NextStep(exchange, link.Parts().state.load());
  // The unit's cache is read anew with its system configuration.
  if (exchange.step == MwStep::SystemConfig) link.Parts().unit->Clear();
  link.Parts().loginGoing.store(exchange.step == MwStep::Login);
  const std::string bytes = StepBytes(exchange, link);
  if (bytes.empty()) return false;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const DWORD timeout = exchange.step == MwStep::Login ? kLoginTimeoutMs : exchange.target.timeoutMs;
  return link.For(false, exchange.target.connectTimeoutMs).Request(exchange.target.peer, {data, bytes.size()}, timeout);
}

void CMwChannel::JudgeReply(std::span<const std::uint8_t> frame) {
  MwExchange& exchange = Current();
  MwLink& link = LinkOf(exchange.device->GetDriverNum());
  mw::MwUnit& unit = *link.Parts().unit;
  const std::string_view reply = FrameText(frame);
  const int code = CodeOf(reply);
  // Done before the step is judged: the unit can ask for a log-in in answer to any request, and
  // the next attempt then begins with Login whichever step it was.
  if (code == kLoginAsked || code == kLoginRefused) link.Parts().state.fetch_or(kLoginPending);
  const bool error = IsErrorReply(reply);
  // Keeps the first line without its end. When there is no line end, find gives the largest size,
  // so the limit of 64 applies.
  if (error) link.Parts().errorText = reply.substr(0, std::min(reply.find("\r\n"), kErrorTextCharacters));
  switch (exchange.step) {
    case MwStep::Login:
      return JudgeLogin(reply, code, link);
    case MwStep::ByteOrder:
      if (ReadStatusLines(reply, false).accepted) {
        link.Parts().state.fetch_and(~kByteOrderPending);
        return SendNextStep(link);
      }
      // The log-in bit is set by now, so sending again sends the log-in first and then this step
      // once more.
      if (code == kLoginAsked) return SendAgain();
      if (code != 0) return FailWithCode(code, link);
      return RetryNow();
    case MwStep::SystemConfig:
      // As in the cases below, the error test comes first, so an error reply never reaches the
      // parser that fills the unit.
      return SystemRead(!error && mw::ParseSystemConfiguration(reply, kModelCodes, unit), link);
    case MwStep::HostName:
      return SystemRead(!error && mw::ParseHostName(reply, unit), link);
    case MwStep::SerialNumber:
      return SystemRead(!error && mw::ParseSerialNumber(reply, unit), link);
    case MwStep::Modules: {
      mw::SlotModels models;
      const bool parsed = !error && mw::ParseModules(reply, models);
      // The slots are taken over only from a list that was read in full; a failed one leaves the
      // unit's modules as they were.
      if (parsed) mw::TakeModules(models, ModuleOf, unit);
      return SystemRead(parsed, link);
    }
    case MwStep::ClockSet:
    case MwStep::MeasuringStart:
    case MwStep::MathStart:
      return StartAction(reply, link);
    case MwStep::Tags:
      return ConfigurationRead(!error && mw::ParseTags(reply, unit), link);
    case MwStep::ChannelSettings:
    case MwStep::MathSettings:
      return ConfigurationRead(!error && mw::ParseChannelSettings(reply, unit), link);
    case MwStep::Ranges:
      return ConfigurationRead(!error && mw::ParseRanges(reply, unit), link);
    case MwStep::OutputTypes:
      return ConfigurationRead(!error && mw::ParseOutputTypes(reply, unit), link);
    case MwStep::Alarms:
      return ConfigurationRead(!error && mw::ParseAlarms(reply, unit), link);
    case MwStep::MathRanges:
      return ConfigurationRead(!error && mw::ParseMathRanges(reply, unit), link);
    case MwStep::Request:
      return TakeRequestReply(frame, code, link);
  }
}

void CMwChannel::JudgeLogin(std::string_view reply, int code, MwLink& link) {
  MwExchange& exchange = Current();
  MwLinkParts& parts = link.Parts();
  if (ReadStatusLines(reply, false).accepted) {
    parts.state.fetch_and(~kLoginPending);
    parts.loginFailureLogged = false;
    return SendNextStep(link);
  }
  // The flag is set only when the code is kLoginAsked, so the first such answer sends the log-in
  // once more and a second one in the same exchange fails. A reply without a code is taken as
  // garbled and tried again.
  if (code == kLoginAsked && !std::exchange(exchange.loginRetried, true)) return SendAgain();
  if (code == 0) return RetryNow();
  // A refused log-in is told once until one succeeds or the log-in changes.
  if (std::exchange(parts.loginFailureLogged, true) && exchange.record != nullptr) {
    // Marks the failure as told, which keeps FailWithCode from logging it again for each tag of
    // the device. A generation has no record to mark.
    MwFieldsOf(*exchange.record).errorReported = true;
  }
  FailWithCode(code, link);
}

// Judges the reply to the clock set, the measuring start or the math start. The done bit is set on
// success and on final failure alike: a refused action fails the request that carried it, and
// later requests go on without trying it again while the bit stands.
void CMwChannel::StartAction(std::string_view reply, MwLink& link) {
  const MwStep step = Current().step;
  const std::uint32_t done = step == MwStep::ClockSet         ? kClockSetDone
                             : step == MwStep::MeasuringStart ? kMeasuringStartDone
                                                              : kMathStartDone;
  const int refusal = step == MwStep::ClockSet         ? kClockSetRefused
                      : step == MwStep::MeasuringStart ? kMeasuringStartRefused
                                                       : kMathStartRefused;
  const StatusReply status = ReadStatusLines(reply, false);
  if (status.accepted) {
    link.Parts().state.fetch_or(done);
    FwLogMessage(step == MwStep::ClockSet         ? strings::kClockSet
                 : step == MwStep::MeasuringStart ? strings::kMeasuringStarted
                                                  : strings::kMathStarted,
                 static_cast<const WCHAR*>(NameOfDevice(*Current().device)));
    return SendNextStep(link);
  }
  if (status.code == 0) return RetryNow();
  // The clock set fails at once; the starts while attempts remain.
  if (step != MwStep::ClockSet && !LastAttempt()) return RetryNow();
  link.Parts().state.fetch_or(done);
  FailWithCode(refusal, link);
}

// Moves on through the system steps, each of which must be read before the next. After the modules
// the position goes back to the start, ready for another reading, and the pending bit is cleared.
void CMwChannel::SystemRead(bool parsed, MwLink& link) {
  if (!parsed) return RetryNow();
  MwExchange& exchange = Current();
  if (exchange.systemAt == MwStep::Modules) {
    exchange.systemAt = MwStep::SystemConfig;
    link.Parts().state.fetch_and(~kSystemPending);
  } else {
    // Adding one relies on the system steps standing in MwStep in their reading order, with
    // Modules last.
    exchange.systemAt = static_cast<MwStep>(static_cast<int>(exchange.systemAt) + 1);
  }
  SendNextStep(link);
}

void CMwChannel::ConfigurationRead(bool parsed, MwLink& link) {
  if (!parsed) return RetryNow();
  MwExchange& exchange = Current();
  mw::MwUnit& unit = *link.Parts().unit;
  // The reads in their order, each where the unit has what it reads.
  static constexpr MwStep kOrder[] = {MwStep::Tags,      MwStep::ChannelSettings, MwStep::MathSettings,
                                      MwStep::Ranges,    MwStep::OutputTypes,     MwStep::Alarms,
                                      MwStep::MathRanges};
  const auto applies = [&](MwStep step) {
    if (step == MwStep::MathSettings || step == MwStep::MathRanges) return unit.mathOption;
    if (step == MwStep::OutputTypes) return unit.outputModule;
    return true;
  };
  // configurationAt must be one of the steps in kOrder, as the search result is advanced before it
  // is tested. A unit with neither math option nor output module reads Tags, ChannelSettings,
  // Ranges and Alarms, then ends.
  const auto* at = std::ranges::find(kOrder, exchange.configurationAt);
  for (++at; at != std::end(kOrder) && !applies(*at); ++at) {
  }
  if (at != std::end(kOrder)) {
    exchange.configurationAt = *at;
    return SendNextStep(link);
  }
  exchange.configurationAt = MwStep::Tags;
  // Serve answers from the cache only when this is set and the pending bit is clear, so both
  // change here, after the last read.
  unit.loaded = true;
  link.Parts().state.fetch_and(~kConfigurationPending);
  SendNextStep(link);
}

// Decides what follows an accepted step: another request, or the end of an exchange that needed
// only the configuration. The exchange's fields are read before Finish takes it away.
void CMwChannel::SendNextStep(MwLink& link) {
  const MwExchange& exchange = Current();
  const MwStep next = NextStep(exchange, link.Parts().state.load());
  // Math starts only on a unit with the option: without it the start fails at once.
  if (next == MwStep::MathStart && !link.Parts().unit->mathOption) {
    // Marked as done although nothing was sent, so that only this request fails and the next one
    // passes the step.
    link.Parts().state.fetch_or(kMathStartDone);
    return FailWithCode(kMathStartRefused, link);
  }
  if (next == MwStep::Request && exchange.generation) return EndGeneration(Finish(), 0);
  if (next == MwStep::Request && exchange.configurationOnly) {
    ServeFromCache(*Finish().record, link.Parts());
    return;
  }
  SendAgain();
}

// A write is handed on before the error test, because a free command keeps an error reply as its
// answer. A read fails with the unit's code, and one that cannot be parsed is tried again.
void CMwChannel::TakeRequestReply(std::span<const std::uint8_t> frame, int code, MwLink& link) {
  MwExchange& exchange = Current();
  const std::string_view reply = FrameText(frame);
  if (exchange.writeCommand >= 0) return TakeWriteReply(reply, code, link);
  if (IsErrorReply(reply)) return FailWithCode(code, link);
  mw::MwUnit& unit = *link.Parts().unit;
  const bool parsed = exchange.blockKind == kOutputStates
                          ? mw::ParseOutputStates(reply, unit)
                          : mw::DecodeData(frame, exchange.blockKind == kMeasuredBlock, exchange.handling, unit);
  if (!parsed) return RetryNow();
  // Set after the decoding, so that the computer's time is what remains. The output states carry
  // no such time and leave it as it is.
  if (exchange.systemTime && exchange.blockKind != kOutputStates) {
    unit.time = recorder::LocalDataTime();
  }
  const MwExchange done = Finish();
  // After a good read the next failure may be logged again.
  MwFieldsOf(*done.record).errorReported = false;
  FwReadSucceeded(done.record, true);
}

void CMwChannel::TakeWriteReply(std::string_view reply, int code, MwLink& link) {
  MwExchange& exchange = Current();
  // Any reply completes the write, an error line too: the text is kept in the unit's cache as the
  // command's reply.
  if (exchange.writeCommand == kWriteCommand) {
    link.Parts().unit->commandReply = recorder::KeptCommandReply(reply, kCommandBytes);
    kit::CompleteWriteWith(Finish().record, {});
    return;
  }
  // Four characters are the shortest acceptance, "E0" with its line end. Anything else fails with
  // its code, or is tried again when it has none.
  if (reply.size() < 4 || !reply.starts_with("E0")) {
    if (code != 0) return FailWithCode(code, link);
    return RetryNow();
  }
  const MwExchange done = Finish();
  const CScanTag& device = *done.record;
  const short value = done.record->writeValue.GetShort();
  switch (done.writeCommand) {
    case kWriteSetTime:
      LogForDevice(strings::kClockSetToSystem, device);
      break;
    case kWriteAlarmReset:
      LogForDevice(strings::kAlarmAcknowledged, device);
      break;
    case kWriteClearError:
      LogForDevice(strings::kErrorDisplayCleared, device);
      break;
    case kWriteMathControl:
      // The control works by inversion: 0 starts math and any other value stops it. The measuring
      // operation below is the same.
      LogForDevice(value != 0 ? strings::kMathStopped : strings::kMathStarted, device);
      break;
    case kWriteOperation:
      LogForDevice(value != 0 ? strings::kMeasuringStopped : strings::kMeasuringStarted, device);
      break;
    default:
      break;
  }
  // A write-only control and communication data read as what they were written.
  if (done.writeCommand == kWriteCommData) {
    // The cached channel gets the written value as well, so that a read from the cache agrees with
    // it. Channel can give null, and then only the record is updated.
    if (mw::MwChannel* channel = link.Parts().unit->Channel(true, MwFieldsOf(*done.record).number)) {
      channel->commData = done.record->writeValue.GetDouble();
    }
  }
  if (MwFieldsOf(*done.record).blockKind == kWriteOnly || done.writeCommand == kWriteCommData) {
    // Set before the write is completed, while the record is still in the driver's hands.
    done.record->value = done.record->writeValue;
  }
  kit::CompleteWriteWith(done.record, {});
}

// Ends the exchange as failed and logs the reason in the words that fit the code. A generation
// leaves first, because it has no record for the lines below.
void CMwChannel::FailWithCode(int code, MwLink& link) {
  const MwExchange done = Finish();
  if (done.generation) return EndGeneration(done, code);
  CScanTag& record = *done.record;
  MwTagFields& fields = MwFieldsOf(record);
  if (!fields.errorReported) {
    const CString device = recorder::DeviceNameOf(record);
    const WCHAR* name = static_cast<const WCHAR*>(device);
    switch (code) {
      case kOutOfRange:
        FwLogMessage(strings::kValueExceedsRange, name, code, TagAddressOf(record));
        break;
      case kLoginRefused:
        FwLogMessage(rstrings::kLoginFailed, name);
        break;
      case kClockSetRefused:
        FwLogMessage(rstrings::kClockSetFailed, name);
        break;
      case kMathStartRefused:
        FwLogMessage(rstrings::kMathStartFailed, name);
        break;
      case kMeasuringStartRefused:
        FwLogMessage(strings::kMeasuringStartFailed, name);
        break;
      default: {
        const std::u16string text = text::Utf8ToUtf16(link.Parts().errorText);
        FwLogMessage(strings::kRespondedWithError, name, text.c_str(), TagAddressOf(record));
        break;
      }
    }
    // A read is told once until it succeeds; a write each time, but for the clock set.
    if (!record.flags.writeRequest || code == kClockSetRefused) fields.errorReported = true;
  }
  if (record.flags.writeRequest) return kit::FailRequest(&record);
  // The unit answered: a failed read, not a unit that does not respond.
  FwReadFailed(&record, false, true);
}

// Returns true only when the write has to go to the unit. On false the record is already completed
// or failed, and the caller must not touch it again.
bool CMwChannel::WriteMayGo(CScanTag& record, MwLink& link) {
  const int command = MwFieldsOf(record).writeCommand;
  MwLinkParts& parts = link.Parts();
  // Before the system configuration is read the model index is negative and the math option
  // unknown, so the write is let through.
  if (recorder::NeedsMath(command) && parts.unit->modelIndex >= 0 && !parts.unit->mathOption) {
    recorder::LogForTag(rstrings::kMathOnly, record);
    kit::FailRequest(&record);
    return false;
  }
  const bool off = !record.writeValue.GetBool();
  // These writes need no request. A reset acts on the driver's own state and only when the value
  // is true; writing false to the alarm reset, the error clear or the clock set does nothing and
  // succeeds.
  if (command == kWriteReset ||
      (off && (command == kWriteAlarmReset || command == kWriteClearError || command == kWriteSetTime))) {
    if (command == kWriteReset && !off) parts.Reset();
    kit::CompleteWriteWith(&record, {});
    return false;
  }
  // A trial run whose bytes are dropped: it refuses a write that cannot be expressed before an
  // exchange starts. StepBytes builds them again when the write is sent, from the unit as it is
  // then.
  if (!MwWriteBytes(record, *parts.unit)) {
    LogTagAddressNotValid(record, TagAddressOf(record));
    kit::FailRequest(&record);
    return false;
  }
  return true;
}

// Reached when the attempts are used up. A generation has no record, so it is ended by its own way
// before the record is failed.
void CMwChannel::OnSpent(MwExchange done) {
  if (done.generation) return EndGeneration(done, kNoAnswer);
  kit::FailRequest(done.record);
}

void CMwChannel::DecodeTagValue(CScanTag* record) {
  const auto link = Links().find(record->device != nullptr ? record->device->GetDriverNum() : -1);
  // The test for a missing link comes first, as there is nothing to decode from without one.
  // Either failure only clears lastReadGood and leaves answering the record to the caller.
  if (link == Links().end() || !DecodeMember(*record, link->second->Parts())) record->flags.lastReadGood = false;
}

bool CMwChannel::EveryTick() {
  // Lets a running generation move on; StartOwnWork holds the next one back while it is busy.
  m_generation.Poll();
  return true;
}

}  // namespace nx::yokogawa::yk_mw_eth

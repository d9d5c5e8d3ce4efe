#include "drivers/omron_toyopuc_toshiba/om_fins_eth/engine.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_end_codes.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_tag_fields.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/device_address.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/settings.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/strings.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/variant_value.h"

namespace nx::omron::fins_eth {
namespace {

constexpr int kRequestsPerTick = 64;
constexpr DWORD kMsPerSecond = 1000;
constexpr std::size_t kReceiveCapacity = 2048;
constexpr std::size_t kMaxStringRead = 512;
constexpr std::uint8_t kFirstWordOnlyCode = 0x80;
constexpr int kTurnStep = 16;
constexpr std::uint32_t kTurns = 16;
// A response with a non-zero main end code ends after it.
constexpr kit::ErrorReply kEndCodeReply{
    .offset = kMainEndCodeAt, .mask = 0xFF, .value = 0, .length = kFinsResponseHead, .unlike = true};

std::atomic<std::uint64_t> g_serials{0};

std::uint16_t WordOf(std::span<const std::uint8_t> bytes) {
  return bytes.size() < 2 ? 0 : static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

std::vector<std::uint8_t> BytesOf(std::uint16_t word) {
  return {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
}

kit::LinkRules RulesFor(bool udp, DWORD connectTimeoutMs) {
  kit::LinkRules rules = udp ? kit::DatagramRules() : kit::LinkRules{};
  rules.connectTimeoutMs = connectTimeoutMs;
  rules.receiveCapacity = kReceiveCapacity;
  rules.drainBeforeSend = true;
  rules.closeOnTimeOut = true;
  rules.maxBadReplies = 0;
  return rules;
}

// A Boolean written as its whole word: areas without bit access.
bool WritesWholeWord(const CScanTag& record) {
  const FinsTagFields& fields = FinsFieldsOf(record);
  return kit::ElementType(record) == DATATYPE_BOOLEAN && !record.flags.isArray && !fields.byteWide &&
         fields.bitCode >= kFirstWordOnlyCode && record.bitMask != 0 && record.bitMask != 0xFFFFFFFFu;
}

std::string NarrowText(const VARIANT& value) {
  CString text;
  CVariantValue::ValueToText(value, text);
  std::string narrow;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    narrow += c <= 0xFF ? static_cast<char>(c) : '?';
  }
  return narrow;
}

void CompleteWriteFailed(CScanTag& record, bool log, bool deviceError) {
  FinsTagFields& fields = FinsFieldsOf(record);
  fields.readModifyWritePending = false;
  FwCompleteWrite(&record, false, log, kOwnWriteHandles, deviceError);
}

}  // namespace

// ---- the matcher ----

void FinsMatcher::OnRequest(std::span<const std::uint8_t> request) { m_request.assign(request.begin(), request.end()); }

kit::Matcher::Verdict FinsMatcher::Judge(std::span<const std::uint8_t> frame) {
  switch (CheckFinsResponse(m_request, frame, frame.size()).cause) {
    case FinsCause::Ok:
    case FinsCause::EndCode:
      return Verdict::Accept;
    default:
      return Verdict::FailTry;
  }
}

// ---- the link's outcomes ----

void CFinsEthChannel::LinkHandlers::OnReply(std::span<const std::uint8_t> frame) {
  const std::uint64_t serial = m_channel.m_serial;
  m_channel.m_underTable([&](CFinsEthChannel& channel) {
    if (channel.m_serial == serial) channel.m_cycle.Reply(frame);
  });
}

void CFinsEthChannel::LinkHandlers::OnNoReply(kit::LinkFailure why) {
  const std::uint64_t serial = m_channel.m_serial;
  m_channel.m_underTable([&](CFinsEthChannel& channel) {
    if (channel.m_serial != serial || !channel.m_exchange) return;
    // A connect or send that failed is not tried again.
    if (why == kit::LinkFailure::ConnectFailed || why == kit::LinkFailure::BindFailed ||
        why == kit::LinkFailure::SendFailed) {
      Exchange done = std::move(*channel.m_exchange);
      channel.m_exchange.reset();
      channel.m_cycle.Abandon();
      channel.Fail(done, 0, 0, true);
      return;
    }
    channel.m_cycle.AttemptTimedOut();
  });
}

void CFinsEthChannel::LinkHandlers::OnTxFrame(std::span<const std::uint8_t> frame) {
  if (m_channel.m_channel != nullptr) m_channel.m_channel->OnTxFrame(frame.data(), static_cast<DWORD>(frame.size()));
}

void CFinsEthChannel::LinkHandlers::OnRxFrame(std::span<const std::uint8_t> frame) {
  if (m_channel.m_channel != nullptr) m_channel.m_channel->OnRxFrame(frame.data(), static_cast<DWORD>(frame.size()));
}

void CFinsEthChannel::LinkHandlers::OnBindFailed() {
  const WCHAR* name = m_channel.m_channel != nullptr ? m_channel.m_channel->GetNetworkAdapterInfo(nullptr) : nullptr;
  FwLogMessage(strings::kBindFailed, name != nullptr ? name : u"");
}

// ---- the channel ----

CFinsEthChannel::CFinsEthChannel(CChannelContext* context, CChannel* channel, const DriverOptions& options,
                                 UnderTable underTable)
    : m_context(context),
      m_channel(channel),
      m_options(options),
      m_underTable(std::move(underTable)),
      m_serial(++g_serials),
      m_framer(kEndCodeReply),
      m_link(m_loop, m_handlers, m_framer, m_matcher),
      m_cycle(*this, *this) {
  m_loop.Start();
}

CFinsEthChannel::~CFinsEthChannel() {
  m_link.Close();
  m_loop.Stop();
  if (m_exchange && m_exchange->record != nullptr) FwReleaseRequest(m_exchange->record);
}

void CFinsEthChannel::DecodeTagValue(CScanTag* record) {
  if (record->flags.isArray) return;
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  const std::span<const std::uint8_t> bytes(data, static_cast<std::size_t>(std::max(0, record->dataSize)));
  if (!DecodeFinsValue(kit::ElementType(*record), ValueFormOf(*record), bytes, record->value)) {
    record->flags.lastReadGood = false;
  }
}

// ---- taking requests ----

void CFinsEthChannel::OnIdle() {
  for (int taken = 0; taken < kRequestsPerTick && !m_exchange; ++taken) {
    CScanTag* record = FwGetNextRequest(m_context, 0);
    if (record == nullptr) break;
    Serve(*record);
  }
}

void CFinsEthChannel::Serve(CScanTag& record) {
  if (record.device == nullptr) {
    FwReleaseRequest(&record);
    return;
  }
  if (record.flags.writeRequest) {
    ServeWrite(record);
    return;
  }
  if (!kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [this](CScanTag* member) {
      FinsFieldsOf(*member).wordReadOnce = true;
      DecodeTagValue(member);
    });
    return;
  }
  StartRead(record);
}

bool CFinsEthChannel::Prepare(Exchange& exchange, CScanTag& record) {
  CDevice* device = record.device;
  const WCHAR* id = device->GetStringId();
  const auto address = DeviceAddressOf(id != nullptr ? id : u"");
  if (!address) return false;
  const DeviceSettings settings = DeviceSettingsOf(device->GetCustomProp());
  const ChannelSettings channel = ChannelSettingsOf(m_channel != nullptr ? m_channel->GetCustomProp() : nullptr);
  DWORD adapter = 0;
  if (m_channel != nullptr) m_channel->GetNetworkAdapterInfo(&adapter);
  const std::uint32_t local = LocalAddressOf(adapter).address.value_or(kit::kNoAdapter);
  exchange.record = &record;
  exchange.device = device;
  exchange.udp = settings.Udp();
  exchange.peer = {.remote = {*address, channel.port}, .adapter = local, .localPort = channel.port};
  exchange.timeoutMs = static_cast<DWORD>(std::max(device->GetRequestTimeout(), 1));
  exchange.connectTimeoutMs = static_cast<DWORD>(std::max(device->GetConnectTimeout(), 1)) * kMsPerSecond;
  exchange.route = {.destinationNetwork = settings.destinationNetwork,
                    .destinationNode = settings.destinationNode,
                    .destinationUnit = settings.destinationUnit,
                    .sourceNetwork = settings.sourceNetwork,
                    .sourceNode = settings.sourceNode,
                    .sourceUnit = 0};
  // The remaining attempts in the low bits, the request's turn in the high ones, so that a late
  // response to the request before never passes for this one's.
  exchange.serviceId = static_cast<std::uint8_t>(device->GetAttempts() + kTurnStep * (m_turn++ % kTurns));
  return true;
}

void CFinsEthChannel::StartRead(CScanTag& record) {
  Exchange exchange;
  if (!Prepare(exchange, record)) {
    FwReadFailed(&record, true, false);
    return;
  }
  const FinsTagFields& fields = FinsFieldsOf(record);
  if (fields.singleItem) {
    exchange.command = kMultipleMemoryAreaRead;
    exchange.parameters = SingleItemReadParameters(fields.wordCode, fields.element);
    exchange.expectedLength = kFinsResponseHead + 1 + 2;
  } else {
    const FinsReadSpan span = ReadSpanOf(record);
    exchange.command = kMemoryAreaRead;
    exchange.parameters = MemoryAreaReadParameters(fields.wordCode, span.element, 0, span.count);
    exchange.expectedLength = kFinsResponseHead + std::size_t{span.count} * fields.ElementBytes();
  }
  Start(std::move(exchange));
}

void CFinsEthChannel::ServeWrite(CScanTag& record) {
  Exchange exchange;
  if (!Prepare(exchange, record)) {
    CompleteWriteFailed(record, true, false);
    return;
  }
  exchange.step = Step::Write;
  exchange.command = kMemoryAreaWrite;
  exchange.expectedLength = kFinsResponseHead;
  FinsTagFields& fields = FinsFieldsOf(record);
  const DATATYPE type = kit::ElementType(record);
  const FinsValueForm form = ValueFormOf(record);

  if (WritesWholeWord(record)) {
    const auto* held = static_cast<const std::uint8_t*>(FwGetTagData(&record));
    if (m_options.readOnceModifyWrite && fields.wordReadOnce && held != nullptr) {
      SetWordWrite(exchange, WordOf({held, 2}));
    } else {
      exchange.step = Step::ReadWord;
      exchange.command = kMemoryAreaRead;
      exchange.parameters = MemoryAreaReadParameters(fields.wordCode, fields.element, 0, 1);
      exchange.expectedLength = kFinsResponseHead + 2;
      fields.readModifyWritePending = true;
    }
    Start(std::move(exchange));
    return;
  }
  std::optional<std::vector<std::uint8_t>> data;
  if (type == DATATYPE_BOOLEAN && !record.flags.isArray) {
    const bool on = record.writeValue.GetBool();
    const std::uint8_t bit = on ? 1 : 0;
    if (fields.byteWide) {
      exchange.command = kForcedSetReset;
      exchange.parameters = ForcedSetResetParameters(on, fields.bitCode, fields.element);
    } else {
      const auto bitNumber = static_cast<std::uint8_t>(std::max<std::int16_t>(fields.bitOrLength, 0));
      exchange.parameters = MemoryAreaWriteParameters(fields.bitCode, fields.element, bitNumber, 1, {&bit, 1});
    }
    exchange.written = {bit};
    Start(std::move(exchange));
    return;
  }
  if (fields.IsString()) {
    data = FinsStringBytes(NarrowText(record.writeValue),
                           static_cast<std::size_t>(std::max<std::int16_t>(fields.bitOrLength, 0)),
                           fields.stringOrder == FinsStringOrder::LowFirst);
  } else if (record.flags.isArray) {
    const std::size_t count = std::size_t{record.arrayRows} * std::max<WORD>(record.arrayColumns, 1);
    auto* elements = static_cast<const std::uint8_t*>(record.writeValue.GetDataPtr());
    if (elements != nullptr) data = EncodeFinsArray(type, form, {elements, record.writeValue.GetDataSize()}, count);
  } else {
    data = EncodeFinsValue(type, form, record.writeValue);
  }
  if (!data || data->empty()) {
    CompleteWriteFailed(record, true, false);
    return;
  }
  const auto count = static_cast<std::uint16_t>((data->size() + fields.ElementBytes() - 1) / fields.ElementBytes());
  exchange.parameters = MemoryAreaWriteParameters(fields.wordCode, fields.element, 0, count, *data);
  exchange.written = std::move(*data);
  Start(std::move(exchange));
}

void CFinsEthChannel::SetWordWrite(Exchange& exchange, std::uint16_t word) {
  CScanTag& record = *exchange.record;
  FinsTagFields& fields = FinsFieldsOf(record);
  const auto written = kit::WithBit<std::uint16_t>(word, record.bitMask, record.writeValue.GetBool() != FALSE);
  fields.lastWrittenWord = written;
  exchange.step = Step::Write;
  exchange.command = kMemoryAreaWrite;
  exchange.written = BytesOf(written);
  exchange.parameters = MemoryAreaWriteParameters(fields.wordCode, fields.element, 0, 1, exchange.written);
  exchange.expectedLength = kFinsResponseHead;
}

void CFinsEthChannel::Start(Exchange exchange) {
  CDevice* device = exchange.device;
  m_exchange = std::move(exchange);
  m_cycle.Begin(*device);
  Resend();
}

void CFinsEthChannel::Resend() {
  Exchange& exchange = *m_exchange;
  // Each attempt after the first sends one less as its service ID.
  if (exchange.sentOnce) --exchange.serviceId;
  exchange.sentOnce = true;
  const FinsBytes frame = FinsCommand(exchange.route, exchange.serviceId, exchange.command, exchange.parameters);
  m_framer.Expect(exchange.expectedLength);
  kit::Link& link = m_link.For(exchange.udp, RulesFor(exchange.udp, exchange.connectTimeoutMs));
  m_cycle.Sent(link.Request(exchange.peer, frame, exchange.timeoutMs));
}

CFinsEthChannel::Exchange CFinsEthChannel::Finish() {
  Exchange done = std::move(*m_exchange);
  m_exchange.reset();
  m_cycle.Finish();
  return done;
}

// ---- responses ----

void CFinsEthChannel::OnReply(std::span<const std::uint8_t> frame) {
  Exchange& exchange = *m_exchange;
  const FinsBytes request = FinsCommand(exchange.route, exchange.serviceId, exchange.command, exchange.parameters);
  const FinsResponse response = CheckFinsResponse(request, frame, exchange.expectedLength);
  if (response.cause == FinsCause::Ok) {
    Complete(response);
    return;
  }
  if (response.cause == FinsCause::EndCode) {
    if (exchange.step == Step::Write && response.RunMode()) {
      const Exchange done = Finish();
      CScanTag& record = *done.record;
      CString device;
      record.GetDeviceName(device);
      FwLogMessage(strings::kRunMode, record.tag != nullptr ? record.tag->GetAddress() : u"",
                   static_cast<const WCHAR*>(device));
      CompleteWriteFailed(record, false, false);
      return;
    }
    exchange.main = response.main;
    exchange.sub = response.sub;
    exchange.answered = true;
  }
  m_cycle.AttemptTimedOut();
}

void CFinsEthChannel::Complete(const FinsResponse& response) {
  Exchange& exchange = *m_exchange;
  CScanTag& record = *exchange.record;
  FinsTagFields& fields = FinsFieldsOf(record);
  fields.errorReported = false;
  if (exchange.step == Step::ReadWord) {
    // The word read: the write of the word with the bit goes out as the request's next step.
    auto* held = static_cast<std::uint8_t*>(FwGetTagData(&record));
    if (held != nullptr && record.dataSize >= 2) std::memcpy(held, response.data.data(), 2);
    fields.wordReadOnce = true;
    fields.readModifyWritePending = false;
    SetWordWrite(exchange, WordOf(response.data));
    // The same attempt's service ID goes with the write.
    exchange.sentOnce = false;
    Resend();
    return;
  }
  const Exchange done = Finish();
  if (done.step == Step::Write) {
    CompleteWrite(done);
    return;
  }
  CompleteRead(record, response.data);
}

void CFinsEthChannel::CompleteRead(CScanTag& record, std::span<const std::uint8_t> data) {
  const FinsTagFields& fields = FinsFieldsOf(record);
  if (fields.singleItem) {
    const std::uint16_t word = WordOf(data);
    switch (kit::ElementType(record)) {
      case DATATYPE_SHORT:
        record.value.SetShort(static_cast<SHORT>(word));
        break;
      case DATATYPE_BCD:
        record.value.SetWord(FwBcdToWord(word));
        break;
      default:
        record.value.SetWord(word);
        break;
    }
    FwReadSucceeded(&record, true);
    return;
  }
  if (fields.IsString()) {
    if (data.size() > kMaxStringRead) {
      FwTagInvalidate(&record, nullptr, nullptr);
      return;
    }
    const std::string text =
        FinsStringText(data, static_cast<std::size_t>(std::max<std::int16_t>(fields.bitOrLength, 0)),
                       fields.stringOrder == FinsStringOrder::LowFirst);
    record.value.SetStringA(text.c_str());
    FwReadSucceeded(&record, true);
    return;
  }
  auto* target = static_cast<std::uint8_t*>(FwGetTagData(&record));
  if (record.flags.isArray) {
    const std::size_t count = std::size_t{record.arrayRows} * std::max<WORD>(record.arrayColumns, 1);
    if (target == nullptr || !DecodeFinsArray(kit::ElementType(record), ValueFormOf(record), data, count,
                                              {target, record.value.GetDataSize()})) {
      FwReadFailed(&record, true, false);
      return;
    }
    FwReadSucceeded(&record, true);
    return;
  }
  if (target == nullptr || (!fields.byteWide && data.size() % 2 != 0)) {
    FwReadFailed(&record, true, false);
    return;
  }
  std::memcpy(target, data.data(), std::min(data.size(), static_cast<std::size_t>(std::max(record.dataSize, 0))));
  if (!record.flags.blockRecord) DecodeTagValue(&record);
  FwReadSucceeded(&record, true);
}

void CFinsEthChannel::CompleteWrite(const Exchange& done) {
  CScanTag& record = *done.record;
  const FinsTagFields& fields = FinsFieldsOf(record);
  auto* held = static_cast<std::uint8_t*>(FwGetTagData(&record));
  const auto size = static_cast<std::size_t>(std::max(record.dataSize, 0));
  if (m_options.readOnceModifyWrite && WritesWholeWord(record)) {
    if (held != nullptr && size >= 2) std::memcpy(held, BytesOf(fields.lastWrittenWord).data(), 2);
  } else if (m_options.updateMemMapOnWriteComplete && !record.flags.isArray && !fields.IsString() && held != nullptr) {
    if (kit::ElementType(record) == DATATYPE_BOOLEAN) {
      const bool on = !done.written.empty() && done.written[0] != 0;
      if (fields.byteWide) {
        if (size >= 1) held[0] = on ? 1 : 0;
      } else if (size >= 2) {
        const auto word = kit::WithBit<std::uint16_t>(WordOf({held, 2}), record.bitMask, on);
        std::memcpy(held, BytesOf(word).data(), 2);
      }
    } else {
      std::memcpy(held, done.written.data(), std::min(size, done.written.size()));
    }
  }
  FwCompleteWrite(&record, true, false, kOwnWriteHandles, true);
}

void CFinsEthChannel::OnAttemptsSpent() {
  const Exchange done = Finish();
  // No response reached the check: the device does not answer.
  if (!done.answered) {
    Fail(done, 0, 0, true);
    return;
  }
  Fail(done, done.main, done.sub, false);
}

void CFinsEthChannel::Fail(const Exchange& done, std::uint8_t main, std::uint8_t sub, bool deviceError) {
  CScanTag& record = *done.record;
  FinsTagFields& fields = FinsFieldsOf(record);
  if (!deviceError && !fields.errorReported) {
    LogEndCode(record, main, sub, EndCodeText::WithCodes);
    fields.errorReported = true;
  }
  if (record.flags.writeRequest) {
    CompleteWriteFailed(record, true, deviceError);
    return;
  }
  FwReadFailed(&record, true, deviceError);
}

}  // namespace nx::omron::fins_eth

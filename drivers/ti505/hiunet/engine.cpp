/*
 * Turns tag requests into frames for the host adapter and brings the adapter to the state in which
 * each request can be sent. Serve answers what it can locally; otherwise the request's own frame
 * is built first and AdvanceSetup then sends one missing step at a time: reset, configuration or
 * connect. Replies to those steps lead back to AdvanceSetup until the request's frame goes out.
 * OnFrame sorts replies by the operation in flight and, for the request's own frame, by the kind
 * of request. Configuration and connection states outlive a request, so later ones skip finished
 * steps; ResetAdapter clears them.
 */
#include "drivers/ti505/hiunet/engine.h"

#include <algorithm>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/ti505/hiunet/channel_prop.h"
#include "drivers/ti505/hiunet/strings.h"
#include "drivers/ti505/hiunet/tiway_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::ti505 {
namespace {

namespace command = tiway_command;
namespace error = tiway_error;
namespace strings = tiway_strings;

constexpr kit::SerialMasterRules kRules{
    .quietTimeouts = 0, .lateReplyTimeouts = 0, .maxFrame = kMaxTiwayFrameCharacters};
constexpr std::uint32_t kLongTimeoutMs = 6000;
constexpr std::uint32_t kLongTimeoutResendDelayMs = 3000;
constexpr std::uint32_t kAfterResetDelayMs = 5000;
constexpr std::uint32_t kMsPerSecond = 1000;

// The result points into the string, so it is good only while that string lives unchanged.
std::span<const std::uint8_t> BytesOf(const std::string& frame) {
  return {reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size()};
}

// Gives null for a null channel and for settings of another type, so callers must test the result.
CTiwayChannelProp* PropOf(CChannel* channel) {
  return channel != nullptr ? dynamic_cast<CTiwayChannelProp*>(channel->GetCustomProp()) : nullptr;
}

}  // namespace

// The channel is its own serial client, so received bytes, frames and time-outs come back to the
// methods below. The base is constructed before this class's members and can do no more than keep
// the reference at that point.
CTiwayChannel::CTiwayChannel(kit::ChannelSlot slot) : SerialChannel(std::move(slot), *this, kRules) {}

// Arrays are left as they are; macro tags have a decoder of their own.
void CTiwayChannel::DecodeTagValue(CScanTag* record) {
  if (record->flags.isArray) return;
  if (FieldsOf(*record).macroTag) {
    DecodeMacroTag(record);
    return;
  }
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  // A negative size counts as zero. Cast directly to size_t it would become a huge length.
  DecodeTiwayValue(*record, {data, static_cast<std::size_t>(std::max(0, record->dataSize))}, record->value);
}

// ---- taking a request ----

kit::SerialClient::Taken CTiwayChannel::Serve(CScanTag& record) {
  // Writes are sorted out first, so that a written system tag reaches StartWrite instead of being
  // answered with its last value. Of the system tags read, only the query group can go to the
  // adapter.
  const TiwayTagFields& fields = FieldsOf(record);
  if (record.flags.writeRequest) return StartWrite(&record);
  if (fields.IsSystem() && fields.systemGroup != kTiwayQueryGroup) return ServeLocally(&record);
  if (kit::ReadsFromDevice(record)) return StartRead(&record);
  return ServeLocally(&record);
}

// Requests the adapter is not asked for: the driver's own system tags and block members.
kit::SerialClient::Taken CTiwayChannel::ServeLocally(CScanTag* record) {
  const TiwayTagFields& fields = FieldsOf(*record);
  if (fields.macroTag) {
    ServeMacroTag(record);
    return Taken::ServedLocally;
  }
  // A tag that is neither macro nor system is here because its block already covers it.
  if (!fields.IsSystem()) return ServeFromBlock(*record);
  switch (fields.systemGroup) {
    case kTiwayDriverGroup:
      // Whether the adapter answers; whether the macros are being initialised.
      record->value.SetBool((fields.systemItem == 0 ? m_notResponding : m_initializing) ? TRUE : FALSE);
      FwTagUpdate(record, false, nullptr, nullptr);
      break;
    case kTiwayMacroGroup:
      ServeMacroStatus(record);
      break;
    case kTiwayResetGroup:
    case kTiwayEnableGroup:
      // Their last value (a reset reads 0 once done).
      if (m_notResponding && fields.systemGroup == kTiwayResetGroup)
        FwTagInvalidate(record, nullptr, nullptr);
      else
        FwTagUpdate(record, false, nullptr, nullptr);
      break;
    default:
      FwTagInvalidate(record, nullptr, nullptr);
      break;
  }
  return Taken::ServedLocally;
}

// Hold comes first because the builders and the failure paths work on Record(). The settings are
// refreshed before a frame is built because the frame carries the secondary's address.
kit::SerialClient::Taken CTiwayChannel::StartWrite(CScanTag* record) {
  Hold(*record);
  RefreshDeviceSettings(record->device);
  const TiwayTagFields& fields = FieldsOf(*record);
  if (fields.IsSystem()) {
    if (fields.systemGroup == kTiwayEnableGroup) return StartEnable(record);
    // Besides enable, reset is the only system group that takes writes.
    if (fields.systemGroup != kTiwayResetGroup) {
      FailWrite();
      return Taken::ServedLocally;
    }
    // Writing 0 to a reset tag asks for nothing: the write completes without a frame.
    if (!record->writeValue.GetBool()) {
      record->value.SetBool(FALSE);
      FwTagUpdate(record, false, nullptr, nullptr);
      kit::CompleteWriteWith(record, {});
      EndRequest();
      return Taken::ServedLocally;
    }
    // The tag reads 1 while the reset is under way; OnResetReply puts it back to 0.
    record->value.SetBool(TRUE);
    FwTagUpdate(record, false, nullptr, nullptr);
    m_kind = Kind::Reset;
    // Start is bypassed, since it would call AdvanceSetup and configure and connect the adapter
    // just before resetting it.
    Master().Begin({.device = record->device, .attempts = m_attempts, .timeoutMs = m_connectTimeoutMs});
    ResetAdapter(fields.systemItem == command::kHardReset);
    return Taken::Started;
  }
  // Macro tags can only be read.
  if (fields.macroTag) {
    FailWrite();
    return Taken::ServedLocally;
  }
  if (MemoryTypeOf(fields).group == TiwayGroup::DrumPreset) {
    // A step goes with the drum's other presets as they are: the drum is read first.
    if (!BuildReadRequest()) {
      FailWrite();
      return Taken::ServedLocally;
    }
    return Start(record, Kind::ReadForWrite);
  }
  if (IsWordBitWrite(*record)) {
    // The adapter is sent whole words, so a bit needs the rest of its word. A valid copy in the
    // tag's block saves the read; 32-bit flags need four bytes of it, the other types two.
    const std::size_t wordBytes = MemoryTypeOf(fields).group == TiwayGroup::Flags32 ? 4 : 2;
    const auto valid =
        record->flags.blockable ? kit::ValidBlockWord(*record, FwGetTagData(record), wordBytes) : std::nullopt;
    if (!valid) {
      // The word the bit goes into is read first.
      if (!BuildReadRequest()) {
        FailWrite();
        return Taken::ServedLocally;
      }
      return Start(record, Kind::ReadForWrite);
    }
    if (!BuildWriteRequest(*valid)) {
      FailWrite();
      return Taken::ServedLocally;
    }
    return Start(record, Kind::Write);
  }
  // The tag covers everything it writes, so no earlier contents are passed.
  if (!BuildWriteRequest(std::nullopt)) {
    FailWrite();
    return Taken::ServedLocally;
  }
  return Start(record, Kind::Write);
}

kit::SerialClient::Taken CTiwayChannel::StartRead(CScanTag* record) {
  Hold(*record);
  RefreshDeviceSettings(record->device);
  const TiwayTagFields& fields = FieldsOf(*record);
  if (fields.macroTag) return StartMacroRead(record);
  if (fields.IsSystem()) {
    // A query is one command byte to the adapter itself and carries no secondary address, hence
    // the short frame.
    const std::uint8_t query = fields.systemItem;
    m_deviceFrame = FormatShortFrame(std::span(&query, 1));
    return Start(record, Kind::Query);
  }
  if (!BuildReadRequest()) {
    // Nothing was sent, so the failure is not counted as a device error.
    FailRead(false);
    return Taken::ServedLocally;
  }
  return Start(record, Kind::Read);
}

// Expects the request's own frame to be ready in m_deviceFrame, except where AdvanceSetup needs
// none yet: setup steps may go out first and the frame waits in that member.
kit::SerialClient::Taken CTiwayChannel::Start(CScanTag* record, Kind kind) {
  m_kind = kind;
  // Each request may reset the adapter once by itself; ResetOnceInRequest uses this up.
  m_resetInRequest = false;
  m_operation = Operation::Device;
  // With a request time-out of 6000 ms or more the resend delay is 3000 ms; with 5999 ms it is
  // zero.
  const std::uint32_t resendDelay = m_requestTimeoutMs >= kLongTimeoutMs ? kLongTimeoutResendDelayMs : 0;
  // The wait left by a written reset is spent by the first request started after it; the exchange
  // sets it to zero for those that follow.
  Master().Begin({.device = record->device,
                  .attempts = m_attempts,
                  .timeoutMs = m_requestTimeoutMs,
                  .delayMs = std::exchange(m_delayBeforeNextMs, 0),
                  .resendDelayMs = resendDelay});
  AdvanceSetup();
  return Taken::Started;
}

void CTiwayChannel::RefreshDeviceSettings(CDevice* device) {
  m_secondary = device->GetIntId();
  m_attempts = kit::RequestAttempts::Of(*device).Allowed();
  // Both time-outs are raised to at least one unit. The request time-out is in milliseconds, the
  // connect time-out in seconds: 3 gives 3000 ms and 0 gives 1000 ms.
  m_requestTimeoutMs = static_cast<std::uint32_t>(std::max(1, device->GetRequestTimeout()));
  m_connectTimeoutMs = static_cast<std::uint32_t>(std::max(1, device->GetConnectTimeout())) * kMsPerSecond;
  CTiwayChannelProp* prop = PropOf(Channel());
  // Without a settings object the values derived last stay in use.
  if (prop == nullptr) return;
  const TiwayAdapterSettings adapter = prop->Adapter().Get();
  const TiwayChannelSettings channelA = prop->ChannelA().Get();
  const TiwayChannelSettings channelB = prop->ChannelB().Get();
  const TiwayNetworkManagerSettings manager = prop->NetworkManager().Get();
  const TiwayHiuSettings hiu = prop->Hiu().Get();
  // The stored copies tell whether the derived forms are still current. They are derived again
  // when a setting differs, and also while the host configuration has not been confirmed.
  const bool differs = !(adapter == m_adapterSettings && channelA == m_channelA && channelB == m_channelB &&
                         manager == m_managerSettings && hiu == m_hiuSettings);
  if (m_hostConfigured && !differs) return;
  m_adapterSettings = adapter;
  m_channelA = channelA;
  m_channelB = channelB;
  m_managerSettings = manager;
  m_hiuSettings = hiu;
  DeriveAdapterSettings();
}

void CTiwayChannel::DeriveAdapterSettings() {
  // Unusable macro memory is only logged; the remaining settings are still derived and the request
  // goes on.
  if (!DeriveHostSettings(m_adapterSettings, m_host)) FwLogText(u"TIWAY: Invalid macro storage memory\n", 0);
  if (m_host.mhiu) DeriveNetworkManagerSettings(m_managerSettings, m_channelA, m_channelB, m_manager);
  DeriveHiuSettings(m_hiuSettings, m_hiu);
}

std::string CTiwayChannel::LongFrame(std::uint8_t primitive, std::uint8_t code,
                                     std::span<const std::uint8_t> data) const {
  // The address is cut to one byte. Callers take an empty string as a frame that could not be
  // built.
  return FormatLongFrame({kTiwayRequestStatus, static_cast<std::uint8_t>(m_secondary), primitive, code}, data);
}

// Builds the read frame for the held tag or its block and notes what the reply must look like: its
// primitive, its byte count and its first element. False means that no frame can be sent.
bool CTiwayChannel::BuildReadRequest() {
  CScanTag& record = *Record();
  const TiwayTagFields& fields = FieldsOf(record);
  const TiwayMemoryType& type = MemoryTypeOf(fields);
  const TiwayElementKind kind = ElementKindOf(type);
  const std::uint32_t size = static_cast<std::uint32_t>(std::max(0, record.dataSize));
  if (IsTaskForm(type)) {
    // The task form names a task number and a type code, not a range, so the number of bytes
    // expected is the tag's own size.
    const std::uint8_t data[] = {static_cast<std::uint8_t>(fields.number), type.code};
    m_deviceFrame = LongFrame(kTiwayTaskPrimitive, type.family, data);
    m_replyPrimitive = kTiwayTaskPrimitive;
    m_replyBytes = size;
    m_firstElement = fields.number;
    return !m_deviceFrame.empty();
  }
  std::uint32_t first = fields.number;
  std::uint32_t count = 0;
  if (type.group == TiwayGroup::DrumPreset) {
    // All presets of the drum, whichever steps the tags name.
    first = record.flags.blockRecord ? record.blockKey1 & 0xFFFF : fields.number;
    count = kTiwayDrumSteps;
  } else if (record.flags.blockRecord) {
    const auto offset = static_cast<std::uint32_t>(std::max(0, record.offset));
    const std::uint32_t base = record.blockKey1 & 0xFFFF;
    switch (kind) {
      case TiwayElementKind::Discrete:
        // Eight points to a byte: for base 1, offset 2 and size 4, count is 32 and first is 17.
        count = 8 * size;
        first = base + 8 * offset;
        break;
      case TiwayElementKind::Byte:
        count = size;
        first = base + offset;
        break;
      default:
        // Sizes and offsets are in bytes, the request in elements. With two-byte elements, base
        // 100, offset 6 and size 20 give count 10 and first 103.
        count = size / ElementBytesOf(kind);
        first = base + offset / ElementBytesOf(kind);
        break;
    }
  } else if (kind == TiwayElementKind::Discrete) {
    // A point on its own: the word that holds it.
    count = 16;
    // Points are numbered from 1, so words start at 1, 17, 33 and so on. Point 37 gives 37 - 36 %
    // 16 = 33, and the read covers 33 to 48.
    first = fields.number - (fields.number - 1) % 16;
  } else {
    // Rounds up, so that a size that is no multiple of the element is still covered: 3 bytes of
    // two-byte elements read 2 elements.
    count = (size + ElementBytesOf(kind) - 1) / ElementBytesOf(kind);
  }
  m_replyBytes = kind == TiwayElementKind::Discrete ? count / 8 : count * ElementBytesOf(kind);
  // Count and first element each travel as 16 bits, high byte first. A larger value would lose its
  // upper bits and read other memory, so it is refused.
  if (count == 0 || count > 0xFFFF || first > 0xFFFF) return false;
  const std::uint8_t data[] = {static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count),
                               static_cast<std::uint8_t>(first >> 8), static_cast<std::uint8_t>(first)};
  m_deviceFrame = LongFrame(kTiwayReadPrimitive, type.code, data);
  m_replyPrimitive = kTiwayReadPrimitive;
  m_firstElement = first;
  return !m_deviceFrame.empty();
}

// Encodes the held tag's write value, merged into `word` where the tag is only a part of it, and
// builds the frame. The caller must have `word` at hand for bits and drum presets.
bool CTiwayChannel::BuildWriteRequest(std::optional<std::span<const std::uint8_t>> word) {
  CScanTag& record = *Record();
  const TiwayTagFields& fields = FieldsOf(record);
  const TiwayMemoryType& type = MemoryTypeOf(fields);
  const auto value = EncodeTiwayWrite(record, word);
  if (!value) return false;
  std::vector<std::uint8_t> data;
  if (IsTaskForm(type)) {
    data = {static_cast<std::uint8_t>(fields.number), type.code};
    data.insert(data.end(), value->begin(), value->end());
    // The write form takes its code from type.offset, where the read form takes type.family; the
    // two leading data bytes are the same.
    m_deviceFrame = LongFrame(kTiwayTaskPrimitive, type.offset, data);
  } else {
    // X, Y and C are written through their other code.
    const std::uint8_t code = type.otherCode != kNoTiwayCode ? type.otherCode : type.code;
    data = {static_cast<std::uint8_t>(fields.number >> 8), static_cast<std::uint8_t>(fields.number)};
    data.insert(data.end(), value->begin(), value->end());
    m_deviceFrame = LongFrame(kTiwayWritePrimitive, code, data);
  }
  // m_written is what CompleteWrite hands on as the written data. A drum preset goes out with its
  // whole drum, so only the tag's own two bytes are kept: with dataOffset 6, bytes 6 and 7.
  // Points, drum bytes and arrays hand on nothing.
  if (type.group == TiwayGroup::DrumPreset)
    m_written.assign(value->begin() + fields.dataOffset, value->begin() + fields.dataOffset + 2);
  else if (type.group == TiwayGroup::Discrete || type.group == TiwayGroup::DrumByte || record.flags.isArray)
    m_written.clear();
  else
    m_written = *value;
  return !m_deviceFrame.empty();
}

// ---- the steps of a request ----

int CTiwayChannel::CurrentSecondary() const { return m_connectTarget >= 0 ? m_connectTarget : m_secondary; }

// The next step the request needs: a reset owed, the adapter's configuration, the connect of
// the secondary, then the request's own frame.
void CTiwayChannel::AdvanceSetup() {
  const int secondary = m_secondary;
  // Queries and enables concern the adapter and not a secondary, so they need its configuration
  // but no connect.
  const bool adapterLevel = m_kind == Kind::Query || m_kind == Kind::Enable;
  // An owed reset goes before everything else, because it would undo any step taken earlier.
  if (m_resetOwed) {
    ResetAdapter(false);
    return;
  }
  // A connected secondary implies a configured adapter, since ResetAdapter clears both states
  // together. That is why the configuration checks can be skipped here.
  if (Connected(secondary) && !adapterLevel) {
    AdvanceMacroSetup();
    return;
  }
  if (!m_host.tiway1) {
    if (!m_hostConfigured) {
      // Configuring anew lets a connect failure of this secondary be logged once more. The mask
      // keeps the index within 0 to 255.
      m_secondaryStatus[secondary & 0xFF] &= static_cast<std::uint8_t>(~kConnectFailureReported);
      // The configuration is read first and written only if that read showed the need. An adapter
      // that is already set up therefore takes one command here, a blank one two.
      if (m_hostToWrite)
        SetCommand(Operation::HostWrite, HostConfigurationWrite(m_host));
      else
        SetCommand(Operation::HostRead, std::vector<std::uint8_t>{command::kReadHostConfiguration});
      return;
    }
    // The order is host, network manager, HIU. Each confirmed step sets its flag, so the next call
    // falls through to the one after it.
    if (m_host.mhiu && !m_host.eha && !m_managerConfigured) {
      if (m_managerToWrite)
        SetCommand(Operation::ManagerWrite, NetworkManagerConfigurationWrite(m_manager));
      else
        SetCommand(Operation::ManagerRead, std::vector<std::uint8_t>{command::kReadNetworkManagerConfiguration});
      return;
    }
    if (!m_host.eha && !m_hiuConfigured) {
      if (m_hiuToWrite)
        SetCommand(Operation::HiuWrite, HiuConfigurationWrite(m_hiu));
      else
        SetCommand(Operation::HiuRead, std::vector<std::uint8_t>{command::kReadHiuConfiguration});
      return;
    }
  }
  if (!adapterLevel) {
    // A negative target means the request's own secondary; zero and above is a secondary that a
    // macro needs.
    m_connectTarget = -1;
    const std::uint8_t connect[] = {command::kConnectSecondary, static_cast<std::uint8_t>(m_secondary)};
    SetCommand(Operation::Connect, connect);
    return;
  }
  SetDeviceFrame();
}

void CTiwayChannel::SetCommand(Operation operation, std::span<const std::uint8_t> bytes) {
  m_operation = operation;
  // Resets wait for the connect time-out, other commands for the request time-out.
  const bool reset = operation == Operation::SoftReset || operation == Operation::HardReset;
  const std::string frame = FormatShortFrame(bytes);
  // The step delay applies to one frame only and is cleared as it is used.
  Master().SetFrame(BytesOf(frame), {.timeoutMs = reset ? m_connectTimeoutMs : m_requestTimeoutMs,
                                     .delayMs = std::exchange(m_stepDelayMs, 0),
                                     .attempts = m_attempts});
  Listen();
}

void CTiwayChannel::SetDeviceFrame() {
  // Set before sending, because OnFrame uses it to tell this reply from a setup step's reply.
  m_operation = Operation::Device;
  Master().SetFrame(
      BytesOf(m_deviceFrame),
      {.timeoutMs = m_requestTimeoutMs, .delayMs = std::exchange(m_stepDelayMs, 0), .attempts = m_attempts});
  Listen();
}

// The adapter forgets its configuration and connections: every step is taken again.
void CTiwayChannel::ResetAdapter(bool hard) {
  // Cleared first, so that the next AdvanceSetup does not reset the adapter again.
  m_resetOwed = false;
  if (TiwayMacroList* macros = Macros(); macros != nullptr && !macros->Lists().reads.empty())
    RestartMacroSetup(*macros);
  m_hostConfigured = m_managerConfigured = m_hiuConfigured = false;
  // With the write flags cleared as well, each configuration is read back before anything is
  // written.
  m_hostToWrite = m_managerToWrite = m_hiuToWrite = false;
  // Only the connected bit goes; the marks for failures already reported or seen remain.
  for (std::uint8_t& status : m_secondaryStatus) status &= static_cast<std::uint8_t>(~kConnected);
  const std::uint8_t reset = hard ? command::kHardReset : command::kSoftReset;
  SetCommand(hard ? Operation::HardReset : Operation::SoftReset, std::span(&reset, 1));
}

// ---- the receive path ----

kit::SerialReceiver::Result CTiwayChannel::Feed(std::uint8_t byte, std::size_t) {
  // Bytes are collected in m_reply, and the frame is handed on once it is whole.
  return m_reply.Take(byte) == ReplyFeed::Whole ? Result::Frame : Result::Progress;
}

kit::SerialClient::Verdict CTiwayChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  // With no request held there is nothing the frame could answer.
  if (Record() == nullptr) return Verdict::Foreign;
  // Any whole frame shows that the adapter is there, even one that reports an error or cannot be
  // parsed.
  SetAdapterNotResponding(false);
  // The text is copied so that it stays unchanged while a handler prepares the next frame. An
  // overflowed reply becomes an empty text, so its truncated contents are not taken for an answer.
  const std::string text(m_reply.Overflowed() ? std::string_view{} : m_reply.Text());
  if (m_operation != Operation::Device) return OnCommandReply(text);
  switch (m_kind) {
    case Kind::Write:
      return OnWriteReply(text);
    case Kind::MacroRead:
      return OnMacroReadReply(text);
    case Kind::Enable:
      return OnEnableReply(text);
    case Kind::Query:
      return OnQueryReply(text);
    // Plain reads and the reads made ahead of a write share one handler.
    default:
      return OnReadReply(text);
  }
}

void CTiwayChannel::OnTimedOut(kit::SerialMaster&) {
  if (m_kind == Kind::Read || m_kind == Kind::Query || m_kind == Kind::MacroRead)
    FwReadFailed(Record(), true, true);
  else
    kit::FailRequest(Record());
  // The old state is tested before it is set, so the message appears once for each outage. The
  // next frame received clears the state and allows it again.
  if (!m_notResponding) FwLogMessage(strings::kAdapterNotResponding);
  SetAdapterNotResponding(true);
  EndRequest();
}

kit::SerialClient::Verdict CTiwayChannel::OnCommandReply(std::string_view text) {
  // The parser is told whether a connect was sent, as it treats that reply as a case of its own.
  const bool connect = m_operation == Operation::Connect;
  const auto reply = ParseCommandReply(text, connect);
  switch (m_operation) {
    case Operation::Connect:
      return OnConnectReply(reply);
    case Operation::SourceId:
    case Operation::Buffers:
    case Operation::DefineMacro:
    case Operation::LinkMacros:
      return OnMacroStepReply(reply);
    case Operation::SoftReset:
    case Operation::HardReset:
      return OnResetReply();
    default:
      return OnConfigurationReply(reply);
  }
}

kit::SerialClient::Verdict CTiwayChannel::OnConfigurationReply(const std::optional<TiwayCommandReply>& reply) {
  // An unreadable reply is asked for again while attempts last; after that the request fails
  // without marking the device in error.
  if (!reply) {
    if (!Master().LastAttempt()) return Verdict::Resend;
    FailRead(false);
    return Verdict::Done;
  }
  const TiwayCommandReply& p = *reply;
  // The echo must name the command sent, and the length must match unless zero is passed for it.
  const auto expect = [&](std::uint8_t echo, std::size_t bytes) {
    return p.Echo() == echo && (bytes == 0 || p.payload.size() == bytes);
  };
  switch (m_operation) {
    case Operation::HostWrite:
      // A refused host configuration leads to the one reset allowed in a request.
      if (!expect(command::kWriteHostConfiguration, 1)) return ResetOnceInRequest();
      m_hostConfigured = true;
      m_hostToWrite = false;
      AdvanceSetup();
      return Verdict::Done;
    case Operation::HostRead:
      if (!expect(command::kReadHostConfiguration, 18)) break;
      // Three ways on: a configuration that differs needs a reset before it can be replaced, a
      // matching one is done, and otherwise the next AdvanceSetup writes it.
      switch (JudgeHostConfigurationRead(m_host, p)) {
        case TiwayConfigurationRead::Differs:
          return ResetOnceInRequest();
        case TiwayConfigurationRead::Configured:
          m_hostConfigured = true;
          break;
        default:
          m_hostConfigured = false;
          break;
      }
      m_hostToWrite = !m_hostConfigured;
      AdvanceSetup();
      return Verdict::Done;
    case Operation::HiuWrite:
    case Operation::ManagerWrite: {
      const bool hiu = m_operation == Operation::HiuWrite;
      // Unlike the host configuration, a refusal here does not reset at once; it drops to the
      // adapter error handling below the switch.
      if (!expect(hiu ? command::kWriteHiuConfiguration : command::kWriteNetworkManagerConfiguration, 1)) break;
      (hiu ? m_hiuConfigured : m_managerConfigured) = true;
      (hiu ? m_hiuToWrite : m_managerToWrite) = false;
      AdvanceSetup();
      return Verdict::Done;
    }
    case Operation::HiuRead:
    case Operation::ManagerRead: {
      const bool hiu = m_operation == Operation::HiuRead;
      const std::uint8_t read = hiu ? command::kReadHiuConfiguration : command::kReadNetworkManagerConfiguration;
      const TiwayConfigurationRead judged = JudgeConfigurationRead(read, p);
      // A reply that is neither verdict may be an adapter error, which is looked at below the
      // switch.
      if (judged == TiwayConfigurationRead::Other) break;
      const bool configured = judged == TiwayConfigurationRead::Configured;
      (hiu ? m_hiuConfigured : m_managerConfigured) = configured;
      (hiu ? m_hiuToWrite : m_managerToWrite) = !configured;
      AdvanceSetup();
      return Verdict::Done;
    }
    default:
      break;
  }
  // An adapter's error is sent again while attempts last.
  if (const auto code = p.AdapterErrorCode(); code && HandleAdapterError(*code) == Outcome::Retry)
    return Verdict::Resend;
  // Reached by a reply that fits no expectation and by an adapter error that is not to be retried.
  FailRead(false);
  return Verdict::Done;
}

// An adapter that does not take its configuration is reset; when it still does not after the
// reset, the request fails rather than resetting it again and again.
kit::SerialClient::Verdict CTiwayChannel::ResetOnceInRequest() {
  // The exchange returns false the first time and leaves true behind, so a second refusal in the
  // same request ends it.
  if (std::exchange(m_resetInRequest, true)) {
    FailRead(true);
    return Verdict::Done;
  }
  ResetAdapter(false);
  return Verdict::Done;
}

// 2516 once for the secondary until it connects.
void CTiwayChannel::ReportConnectFailure(std::uint8_t& status, CDevice& device) {
  if ((status & kConnectFailureReported) != 0) return;
  CString name;
  device.GetQualifiedName(name);
  FwLogMessage(strings::kConnectFailed, static_cast<const WCHAR*>(name));
  status |= kConnectFailureReported;
}

// The channel's device whose ID is the secondary's address; null when none is.
CDevice* CTiwayChannel::DeviceOfSecondary(int secondary) const {
  if (Channel() == nullptr) return nullptr;
  for (int i = 0;; ++i) {
    // The devices are walked by index until the first null; of several with the same ID the first
    // is taken.
    CDevice* device = Channel()->GetDevice(i);
    if (device == nullptr) return nullptr;
    if (device->GetIntId() == secondary) return device;
  }
}

kit::SerialClient::Verdict CTiwayChannel::OnConnectReply(const std::optional<TiwayCommandReply>& reply) {
  // The secondary being connected may be the request's own or one that a macro reads from, and the
  // two fail differently below.
  const int secondary = CurrentSecondary();
  std::uint8_t& status = m_secondaryStatus[secondary & 0xFF];
  // The byte after the echo repeats the address on success and is 0 when the secondary was not
  // reached: for secondary 5, 5 means connected.
  const bool connected = reply && reply->Echo() == command::kConnectSecondary && reply->Byte(1) == secondary;
  if (!connected && m_connectTarget >= 0) {
    // Only an unreadable reply or an adapter error is worth another attempt; a plain refusal is
    // not.
    if (!Master().LastAttempt() && (!reply || reply->AdapterErrorCode())) return Verdict::Resend;
    CDevice* device = DeviceOfSecondary(secondary);
    if (device != nullptr && reply && reply->Echo() == command::kConnectSecondary && reply->Byte(1) == 0) {
      // The adapter could not reach a macro's secondary: that device is in error and the
      // request goes back; the walk goes on with the next secondary on the next request.
      ReportConnectFailure(status, *device);
      // The error state is raised only on a change, so a device already in error is not reported
      // again.
      if (!FwGetDeviceErrorState(device)) FwUpdateDeviceErrorState(device, true, false);
      // The request's own device is not at fault, so a read is released instead of failed. A write
      // is completed as failed.
      if (m_kind == Kind::Read || m_kind == Kind::MacroRead || m_kind == Kind::Query) {
        FwReleaseRequest(Record());
        EndRequest();
      } else {
        FailWrite();
      }
      return Verdict::Done;
    }
    // A macro's secondary that no device of the channel stands for is passed over (tried again
    // on a later walk); the request it went before goes on.
    m_connectTarget = -1;
    AdvanceSetup();
    return Verdict::Done;
  }
  // From here on either the connect succeeded or the request's own secondary failed, which fails
  // the request itself.
  if (!reply) {
    if (!Master().LastAttempt()) return Verdict::Resend;
    FailRead(true);
    return Verdict::Done;
  }
  const TiwayCommandReply& p = *reply;
  if (connected) {
    // Success also clears the reported mark, so a later failure of this secondary is logged again.
    status = static_cast<std::uint8_t>((status | kConnected) & ~kConnectFailureReported);
    // A macro left out for want of this secondary can now be defined.
    if (TiwayMacroList* macros = Macros(); macros != nullptr && m_connectTarget >= 0 && macros->RunState() != 0)
      RestartMacroSetup(*macros);
    AdvanceSetup();
    return Verdict::Done;
  }
  // The adapter works but cannot reach the secondary, so there is no resend: the failure is logged
  // once and the device goes into error.
  if (p.Echo() == command::kConnectSecondary && p.Byte(1) == 0) {
    if (Record()->device != nullptr) ReportConnectFailure(status, *Record()->device);
    FailRead(true);
    return Verdict::Done;
  }
  const auto code = p.AdapterErrorCode();
  if (!code) {
    FailRead(true);
    return Verdict::Done;
  }
  // The mark is kept for each secondary and toggles: the first such error sets it, the second
  // clears it and calls the error handling, and a third starts over.
  if (*code == error::kHiuNotInitialized) {
    // The first time only the read fails; the second time the adapter is reconfigured.
    if ((status & kHiuNotInitializedSeen) == 0) {
      status |= kHiuNotInitializedSeen;
    } else {
      status &= static_cast<std::uint8_t>(~kHiuNotInitializedSeen);
      HandleAdapterError(*code);
    }
    FailRead(true);
    return Verdict::Done;
  }
  if (HandleAdapterError(*code) == Outcome::Retry) return Verdict::Resend;
  FailRead(true);
  return Verdict::Done;
}

// Any reply ends a reset. A written reset tag reads 0 again; the next step waits five seconds.
kit::SerialClient::Verdict CTiwayChannel::OnResetReply() {
  if (m_kind == Kind::Reset) {
    Record()->value.SetBool(FALSE);
    FwTagUpdate(Record(), false, nullptr, nullptr);
    // CompleteWrite ends the request, so the tag's value is updated through Record() before it.
    CompleteWrite();
    m_delayBeforeNextMs = kAfterResetDelayMs;
    return Verdict::Done;
  }
  // This wait belongs to the next frame of the same request, while m_delayBeforeNextMs above
  // carries over to the next request.
  m_stepDelayMs = kAfterResetDelayMs;
  AdvanceSetup();
  return Verdict::Done;
}

// ---- ending a request ----

void CTiwayChannel::FailRead(bool deviceError) {
  // Despite the name it also ends writes: a setup step or a preliminary read can fail while a
  // write is held, and that must be completed as a failed write and not as a failed read.
  if (Record() != nullptr) {
    if (Record()->flags.writeRequest || m_kind == Kind::ReadForWrite || m_kind == Kind::Write)
      FwCompleteWrite(Record(), false, true, kOwnWriteHandles, deviceError);
    else
      FwReadFailed(Record(), deviceError, deviceError);
  }
  EndRequest();
}

// Used where the write itself cannot be carried out; the device is not marked in error.
void CTiwayChannel::FailWrite() {
  if (Record() != nullptr) FwCompleteWrite(Record(), false, true, kOwnWriteHandles, false);
  EndRequest();
}

void CTiwayChannel::CompleteWrite() {
  // The written bytes are handed on before EndRequest clears them.
  kit::CompleteWriteWith(Record(), m_written);
  EndRequest();
}

void CTiwayChannel::EndRequest() {
  // Clears what belongs to one request, so that the next starts with its own secondary as the
  // connect target and without old written data. End comes last, after the receiver is ready
  // again, and callers must finish with Record() before coming here.
  m_connectTarget = -1;
  m_written.clear();
  Listen();
  End();
}

void CTiwayChannel::SetAdapterNotResponding(bool notResponding) { m_notResponding = notResponding; }

}  // namespace nx::ti505

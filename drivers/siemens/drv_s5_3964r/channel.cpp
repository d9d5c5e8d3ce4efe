#include "drivers/siemens/drv_s5_3964r/channel.h"

#include <array>
#include <utility>

#include "common/contract/device.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::s5_3964r {
namespace {

namespace proto = protocols::s5;

// The cycle of a 3964R line: `attempts` counts the STX sent; a tick of over 100 ms counts 10.
// The STX is the only frame the master sends, and the controller answers it at once or not.
constexpr kit::SerialMasterRules kRules{
    .stalledTickMs = 100,
    .stalledTickCountsMs = 10,
    .attempts = kit::AttemptsMeaning::Sends,
    .interFrameGapCharacters = 0,
    .quietTimeouts = 0,
    .lateReplyTimeouts = 0,
};

constexpr std::array<std::uint8_t, 1> kStxByte{proto::kStx};
constexpr std::array<std::uint8_t, 1> kDleByte{protocols::kDle};
constexpr std::array<std::uint8_t, 1> kNakByte{proto::kNak};

}  // namespace

C3964Channel::C3964Channel(kit::ChannelSlot slot) : SerialChannel(std::move(slot), *this, kRules) {}

// A job of the controller's while no request runs makes no progress for too long: dropped.
bool C3964Channel::EveryTick(DWORD elapsedMs) {
  if (Master().Busy() || !m_passive) return true;
  m_passiveMs += elapsedMs;
  if (m_passiveMs > kPassiveLimitMs) m_passive = false;
  return false;
}

bool C3964Channel::TakeOwnByte(BYTE byte, DWORD) {
  if (Master().Busy()) return false;
  ReceiveIdle(byte);
  return true;
}

void C3964Channel::DecodeTagValue(CScanTag* record) {
  if (record == nullptr || record->device == nullptr) return;
  s5_3964r::DecodeTagValue(*record, DeviceSettingsOf(record->device->GetCustomProp()));
}

proto::BlockCheck C3964Channel::Check() const {
  return m_settings.useBcc != 0 ? proto::BlockCheck::Bcc : proto::BlockCheck::None;
}

// ---- the request cycle ----

kit::SerialClient::Taken C3964Channel::Serve(CScanTag& record) {
  if (record.flags.writeRequest || kit::ReadsFromDevice(record)) return Start(record);
  // A block member: its value from the block's last read.
  const S5DeviceSettings settings = DeviceSettingsOf(record.device->GetCustomProp());
  if (record.flags.lastReadGood && s5_3964r::DecodeTagValue(record, settings)) {
    FwTagUpdate(&record, false, nullptr, nullptr);
  } else {
    FwTagInvalidate(&record, nullptr, nullptr);
  }
  return Taken::ServedFromData;
}

kit::SerialClient::Taken C3964Channel::Start(CScanTag& record) {
  m_settings = DeviceSettingsOf(record.device->GetCustomProp());
  m_request = PrepareRequest(record, m_settings);
  if (!m_request) {
    kit::FailRequest(&record);
    return Taken::ServedLocally;
  }
  m_telegram = proto::FrameTelegram(m_request->payload, Check());
  m_reply = proto::TelegramReceiver(Check(), kMaxReplyBytes);
  Hold(record);
  return Begin(kStxByte);
}

// The last attempt is used: the request fails and DLE closes the line.
void C3964Channel::OnTimedOut(kit::SerialMaster&) {
  SendLink(kDleByte);
  Fail();
}

// ---- the receive path of a request ----

void C3964Channel::Listen() {
  m_stage = Stage::StartAck;
  m_telegramSent = false;
}

// The time-out ran out: unanswered, the STX is taken back with NAK.
void C3964Channel::ListenAgain() {
  if (m_stage == Stage::StartAck) SendLink(kNakByte);
  m_stage = Stage::Spoilt;
}

void C3964Channel::SendLink(std::span<const std::uint8_t> bytes) { Master().SendLinkBytes(bytes); }

kit::SerialReceiver::Result C3964Channel::Finish(Outcome outcome) {
  m_outcome = outcome;
  if (outcome != Outcome::AwaitReply) m_stage = Stage::Spoilt;
  return Result::Frame;
}

kit::SerialReceiver::Result C3964Channel::RetryWithNak() {
  SendLink(kNakByte);
  return Finish(Outcome::Retry);
}

kit::SerialReceiver::Result C3964Channel::Feed(std::uint8_t byte, std::size_t) {
  switch (m_stage) {
    case Stage::StartAck:
      if (byte == protocols::kDle) {
        m_stage = Stage::TelegramAck;
        m_telegramSent = true;
        SendLink(m_telegram);
        return Result::Pending;
      }
      if (byte != proto::kStx) return RetryWithNak();
      // The controller's own job first (initialization conflict); the request waits.
      m_stage = Stage::Partner;
      m_partner.Receive(Check(), [this](auto bytes) { SendLink(bytes); });
      return Result::Pending;
    case Stage::TelegramAck:
      if (byte != protocols::kDle) return RetryWithNak();
      m_stage = Stage::ReplyStart;
      return Result::Pending;
    case Stage::ReplyStart:
      if (byte != proto::kStx) return RetryWithNak();
      m_reply.Restart();
      m_stage = Stage::Reply;
      SendLink(kDleByte);
      return Result::Pending;
    case Stage::Reply:
      return FeedReply(byte);
    case Stage::WaitNak:
      return byte == proto::kNak ? Finish(Outcome::Retry) : Result::Pending;
    case Stage::Partner:
      return FeedPartner(byte);
    case Stage::Spoilt:
      return Result::Pending;
  }
  return Result::Pending;
}

kit::SerialReceiver::Result C3964Channel::FeedReply(std::uint8_t byte) {
  switch (m_reply.Feed(byte)) {
    case proto::TelegramReceiver::Progress::More:
      return Result::Pending;
    case proto::TelegramReceiver::Progress::Bad:
      return RetryWithNak();
    case proto::TelegramReceiver::Progress::Ended:
      break;
  }
  SendLink(kDleByte);
  m_evaluated = proto::EvaluateReply(m_reply.payload(), m_request->expectedData);
  if (m_evaluated.kind == proto::ReplyTelegram::Kind::OwnJob) {
    m_stage = Stage::Partner;
    m_partner.React(Check(), [this](auto bytes) { SendLink(bytes); });
    return Result::Pending;
  }
  if (m_evaluated.kind == proto::ReplyTelegram::Kind::Error && m_evaluated.errorCode == proto::kNakFollowsError) {
    LogRefusal(Record(), *m_request, m_evaluated.errorCode);
    m_stage = Stage::WaitNak;
    return Result::Pending;
  }
  return Finish(Outcome::Reply);
}

// After the controller's job the reply is awaited again once the telegram went, else the
// request starts again with STX; an aborted job starts it again too.
kit::SerialReceiver::Result C3964Channel::FeedPartner(std::uint8_t byte) {
  switch (m_partner.Feed(byte, [this](auto bytes) { SendLink(bytes); })) {
    case PartnerJob::Progress::More:
      return Result::Pending;
    case PartnerJob::Progress::Done:
      if (m_telegramSent) {
        m_stage = Stage::ReplyStart;
        return Finish(Outcome::AwaitReply);
      }
      return Finish(Outcome::Restart);
    case PartnerJob::Progress::Aborted:
      return Finish(Outcome::Restart);
  }
  return Result::Pending;
}

kit::SerialClient::Verdict C3964Channel::OnFrame(kit::SerialMaster& master, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  switch (m_outcome) {
    case Outcome::Retry:
      return Verdict::TimeOutNow;
    case Outcome::AwaitReply:
      return Verdict::Awaiting;
    case Outcome::Restart:
      master.SetFrame(kStxByte);
      return Verdict::Done;
    case Outcome::Reply:
      break;
  }
  CompleteRequest(Record(), *m_request, m_evaluated, m_settings);
  EndRequest();
  return Verdict::Done;
}

void C3964Channel::Fail() {
  kit::FailRequest(Record());
  EndRequest();
}

void C3964Channel::EndRequest() {
  m_request.reset();
  m_stage = Stage::Spoilt;
  End();
}

// ---- a job of the controller's while no request runs ----

void C3964Channel::SendIdle(std::span<const std::uint8_t> bytes) { Port().Send(bytes, true, nullptr); }

void C3964Channel::ReceiveIdle(std::uint8_t byte) {
  const auto send = [this](auto bytes) { SendIdle(bytes); };
  if (!m_passive) {
    if (byte != proto::kStx) return;
    m_passive = true;
    m_passiveMs = 0;
    m_partner.Receive(Check(), send);
    return;
  }
  if (m_partner.Feed(byte, send) != PartnerJob::Progress::More) m_passive = false;
}

}  // namespace nx::s5_3964r

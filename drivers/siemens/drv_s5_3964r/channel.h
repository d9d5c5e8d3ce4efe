// The 3964R driver's object for one channel: the client of the kit's serial master, which
// runs the request cycle (the time-out counted in ticks from the request's STX to the end of
// the reply, attempts, stalled ticks counted as 10 ms). The master's frame is the request's
// STX; everything after it goes from the receive path: the telegram once the controller
// answered with DLE, DLE to the reply's STX and after its DLE ETX (3964R: after a matching
// block check), NAK to a byte out of place (one attempt). An STX of the controller in place
// of its DLE is its own job (initialization conflict): it is received and answered with the
// empty reaction (partner_job.h), then the request starts again. So is a reply that turns out
// to be the controller's job, after which the reply is awaited again. After error 0x36 the
// controller's NAK retries. A job the controller starts while no request runs is answered the
// same way, and dropped after 5000 ms.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/protocols/s5/link_3964.h"
#include "drivers/siemens/drv_s5_3964r/device_prop.h"
#include "drivers/siemens/drv_s5_3964r/partner_job.h"
#include "drivers/siemens/drv_s5_3964r/telegrams.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::s5_3964r {

// A job of the controller's that makes no progress for this long is dropped.
inline constexpr std::uint32_t kPassiveLimitMs = 5000;
// The largest telegram the driver evaluates.
inline constexpr std::size_t kMaxReplyBytes = 512;

class C3964Channel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  explicit C3964Channel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;

 private:
  // What the controller's next bytes answer.
  enum class Stage : std::uint8_t {
    StartAck,     // DLE to the request's STX
    TelegramAck,  // DLE to the request telegram
    ReplyStart,   // STX of the reply
    Reply,        // the reply telegram
    WaitNak,      // the NAK after error 0x36
    Partner,      // a job of the controller's, during the request
    Spoilt,       // nothing more of use in this attempt
  };
  // What a whole "frame" handed to the master means.
  enum class Outcome : std::uint8_t { Reply, Retry, Restart, AwaitReply };

  // The serial channel's hooks.
  Taken Serve(CScanTag& record) override;
  bool EveryTick(DWORD elapsedMs) override;
  bool TakeOwnByte(BYTE byte, DWORD pending) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void Listen() override;
  void ListenAgain() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  Taken Start(CScanTag& record);
  Result FeedReply(std::uint8_t byte);
  Result FeedPartner(std::uint8_t byte);
  Result Finish(Outcome outcome);
  Result RetryWithNak();
  void ReceiveIdle(std::uint8_t byte);
  void SendLink(std::span<const std::uint8_t> bytes);
  void SendIdle(std::span<const std::uint8_t> bytes);
  protocols::s5::BlockCheck Check() const;
  void Fail();
  void EndRequest();

  S5DeviceSettings m_settings;  // of the current (or last) request's device
  std::optional<S5Request> m_request;
  std::vector<std::uint8_t> m_telegram;  // framed, after STX
  Stage m_stage = Stage::StartAck;
  Outcome m_outcome = Outcome::Reply;
  bool m_telegramSent = false;
  protocols::s5::TelegramReceiver m_reply{protocols::s5::BlockCheck::Bcc, kMaxReplyBytes};
  protocols::s5::ReplyTelegram m_evaluated;
  PartnerJob m_partner;

  // A job of the controller's while no request runs.
  bool m_passive = false;
  std::uint32_t m_passiveMs = 0;
};

}  // namespace nx::s5_3964r

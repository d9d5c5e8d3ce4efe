/*
 * Answers a controller's own job as a state machine fed one byte at a time; what it sends goes out
 * through the caller's send function. Receive starts at the telegram, React at the reaction, and
 * Feed then reports More until Done or Aborted. Neither end resets the step, so the next job must
 * begin with Receive or React again.
 */
#include "drivers/siemens/drv_s5_3964r/partner_job.h"

#include <array>

namespace nx::s5_3964r {
namespace {

namespace proto = protocols::s5;

constexpr std::array<std::uint8_t, 1> kDleByte{protocols::kDle};
constexpr std::array<std::uint8_t, 1> kStxByte{proto::kStx};
constexpr std::array<std::uint8_t, 1> kNakByte{proto::kNak};

}  // namespace

void PartnerJob::Receive(proto::BlockCheck check, const Sender& send) {
  m_check = check;
  // A new receiver drops whatever an earlier, broken telegram left behind.
  m_telegram = proto::TelegramReceiver(check, 0);
  m_step = Step::Telegram;
  send(kDleByte);
}

void PartnerJob::React(proto::BlockCheck check, const Sender& send) {
  m_check = check;
  m_step = Step::ReactionStart;
  send(kStxByte);
}

PartnerJob::Progress PartnerJob::Abort(const Sender& send) {
  send(kNakByte);
  return Progress::Aborted;
}

PartnerJob::Progress PartnerJob::Feed(std::uint8_t byte, const Sender& send) {
  switch (m_step) {
    case Step::Telegram:
      switch (m_telegram.Feed(byte)) {
        case proto::TelegramReceiver::Progress::More:
          return Progress::More;
        case proto::TelegramReceiver::Progress::Bad:
          return Abort(send);
        case proto::TelegramReceiver::Progress::Ended:
          break;
      }
      // Two bytes go out in this order: DLE closes the controller's telegram, then React's STX
      // asks to send the reaction.
      send(kDleByte);
      React(m_check, send);
      return Progress::More;
    case Step::ReactionStart:
      if (byte != protocols::kDle) return Abort(send);
      // The reaction must wait for the DLE tested above, the controller's consent to receive.
      send(proto::EmptyReaction(m_check));
      m_step = Step::ReactionAck;
      return Progress::More;
    case Step::ReactionAck:
      return byte == protocols::kDle ? Progress::Done : Abort(send);
  }
  return Abort(send);
}

}  // namespace nx::s5_3964r

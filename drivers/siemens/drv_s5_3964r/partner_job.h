// A telegram the controller sends on its own, received and answered as the 3964R driver
// answers every such job: its bytes are checked (DLEs, block check) but not kept, the driver
// acknowledges with DLE and opens its reaction with STX, and once the controller takes it
// (DLE) sends the empty positive reaction, which the controller's DLE closes. A byte out of
// place aborts the job with NAK.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "drivers/protocols/s5/link_3964.h"

namespace nx::s5_3964r {

class PartnerJob {
 public:
  enum class Progress : std::uint8_t { More, Done, Aborted };
  using Sender = std::function<void(std::span<const std::uint8_t>)>;

  // The controller's STX came: DLE goes, its telegram follows.
  void Receive(protocols::s5::BlockCheck check, const Sender& send);
  // A telegram already received was the controller's job: STX goes, the reaction follows.
  void React(protocols::s5::BlockCheck check, const Sender& send);
  Progress Feed(std::uint8_t byte, const Sender& send);

 private:
  enum class Step : std::uint8_t { Telegram, ReactionStart, ReactionAck };

  Progress Abort(const Sender& send);

  protocols::s5::BlockCheck m_check = protocols::s5::BlockCheck::Bcc;
  protocols::s5::TelegramReceiver m_telegram{protocols::s5::BlockCheck::Bcc, 0};
  Step m_step = Step::Telegram;
};

}  // namespace nx::s5_3964r

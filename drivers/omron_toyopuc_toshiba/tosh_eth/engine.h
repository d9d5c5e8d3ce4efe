// The Toshiba Ethernet driver's object for one channel: the kit's link channel, one request in
// flight for the channel, each device on a UDP link of its own (its driver number's), station 1
// in every frame.
//
// - Reads: a block as the read of its 32-register window part, a string or a value that crosses
//   its window by itself. Writes: the tag's value; a D bit after the read of its register.
// - An answer that is garbled (start, station, checksum, end), too short or answers another
//   command, and a write the controller refuses (status 0300), use an attempt; spent attempts
//   fail the request with the device's error.
// - An error answer to a read fails it without the device's error: code 0115 deactivates the
//   block (message 2502 each time), any other is logged once a tag until it reads again (2500).
//   An error answer to a write fails it.
//
// Threads: those of kit::LinkChannel.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/toshiba_link.h"

class CScanTag;

namespace nx::toshiba::eth {

struct ToshibaExchange {
  enum class Step : std::uint8_t { Read, ReadFirst, Write };

  CScanTag* record = nullptr;
  kit::LinkTarget target;
  Step step = Step::Read;
  std::uint16_t current = 0;  // the register a D bit's write changes, as read first

  void ReleaseRequests() const;
};

// drv_DecodeTagValue: a member's value from its block's data, a failure marking it not good.
void DecodeToshibaTag(CScanTag* record);

class CToshibaUdpChannel final : public kit::LinkChannel<ToshibaExchange, ToshibaLink> {
 public:
  explicit CToshibaUdpChannel(kit::ChannelSlot slot) : LinkChannel(std::move(slot)) {}

  void DecodeTagValue(CScanTag* record) override { DecodeToshibaTag(record); }

 private:
  using Step = ToshibaExchange::Step;

  void Serve(CScanTag& record) override;
  bool SendAttempt(ToshibaExchange& exchange, ToshibaLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(ToshibaExchange done) override;

  void CompleteRead(std::string_view data);
  void CompleteDeviceError(std::uint16_t code);
  void CompleteBadAddress();
  void LogBadAddress(const CScanTag& record) const;
};

}  // namespace nx::toshiba::eth

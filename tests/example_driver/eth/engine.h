// The Ethernet example driver's object for one channel: the kit's link channel, one exchange
// in flight for the channel, each station on a link of its own (UDP, or TCP where the driver's
// registry says so). A read goes out for a block (or a tag read on its own); a write as its
// registers, a bit after the read of its register where the block does not hold it. A reply
// that fails the check uses an attempt; a refusal deactivates a read's address and fails a
// write; spent attempts fail the request with the device's error.
//
// Threads: those of kit::LinkChannel.
#pragma once

#include <span>

#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "tests/example_driver/common/register_tags.h"
#include "tests/example_driver/eth/register_link.h"

namespace nx::example {

struct RegisterExchange {
  CScanTag* record = nullptr;
  kit::LinkTarget target;
  RegisterTransfer transfer;

  void ReleaseRequests() const;
};

class CRegisterEthChannel final : public kit::LinkChannel<RegisterExchange, RegisterLink> {
 public:
  CRegisterEthChannel(kit::ChannelSlot slot, bool tcp) : LinkChannel(std::move(slot)), m_tcp(tcp) {}

  void DecodeTagValue(CScanTag* record) override { DecodeRegisterTag(record); }

 private:
  void Serve(CScanTag& record) override;
  bool SendAttempt(RegisterExchange& exchange, RegisterLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(RegisterExchange done) override;

  const bool m_tcp;
};

}  // namespace nx::example

// The serial example driver's object for one channel: the kit's serial channel, whose master
// runs the cycle on the line; its receiver cuts replies with the same framer as the Ethernet
// driver's links. Another station's reply, or a late reply to an earlier request, is passed
// over while this one's is awaited; a reply that fails the check uses an attempt; a refusal
// deactivates a read's address and fails a write.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/kit/transport/framed_receiver.h"
#include "drivers/kit/transport/framing.h"
#include "tests/example_driver/common/register_tags.h"

namespace nx::example {

class CRegisterSerialChannel final : public kit::SerialChannel {
 public:
  explicit CRegisterSerialChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override { DecodeRegisterTag(record); }

 private:
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;

  Taken Send();

  const kit::LengthFieldFramer m_framer;
  kit::FramedReceiver m_receiver;
  RegisterTransfer m_transfer;
  std::uint8_t m_sequence = 0;
};

}  // namespace nx::example

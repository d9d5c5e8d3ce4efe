// The Toshiba serial driver's object for one channel: the client of the kit's serial master,
// which runs the request cycle on the framework's port (the send, the time-out counted in
// ticks, a tick of more than 100 ms counted as 10, attempts as sends). A request is one
// computer-link command and its answer, read one character at a time (answer_receiver.h), in the
// frames of the device's model (the EX series' narrow forms).
//
// - Reads: a block as the read of its 32-register window part, a string or a value that crosses
//   its window by itself. Writes: the tag's value.
// - An answer that is garbled (start, station, checksum, end) is passed over until the time-out,
//   which uses an attempt; so is a read answer with another data length or command.
// - A write fails unless the answer is "ST" with a status that has not both bits of 0300 set.
// - An error answer to a read: code 0115 (09 on the EX200 and EX500) deactivates the block
//   (message 2500), any other fails the read with the device's error.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/omron_toyopuc_toshiba/tosh_ser/answer_receiver.h"

class CScanTag;

namespace nx::toshiba::serial {

// drv_DecodeTagValue: a member's value from its block's data, a failure marking it not good.
void DecodeToshibaTag(CScanTag* record);

class CToshibaSerialChannel final : public kit::SerialChannel {
 public:
  explicit CToshibaSerialChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override { DecodeToshibaTag(record); }

 private:
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;

  Verdict CompleteWrite(const Judgement& judged);
  Verdict CompleteRead(const Judgement& judged, std::string_view data);
  void LogBadAddress(const CScanTag& record) const;

  AnswerReceiver m_receiver;
  const Dialect* m_dialect = &kTSeries;
};

}  // namespace nx::toshiba::serial

// The Toyopuc serial driver's object for one channel: the client of the kit's serial master,
// which runs the request cycle on the framework's port (the send, the time-out counted in
// ticks, attempts as sends). A request is one ASCII command and its response, taken one
// character at a time by the protocol library's ResponseReader.
//
// - Reads: a block as the block read of its 48-word window part, a tag outside any block by
//   itself, the device's "#" tags as the multi-point register ("RDA") and read ("RDM") of up to
//   128 words each (multi_point.h); a time-out starts the pair over from "RDA".
// - Writes: a Boolean as a bit write, a byte as a byte write, a 16-bit value as a word write, a
//   32-bit value as the write of two words.
// - A response that is garbled (start, station, length, checksum, end) or answers another
//   command, and error codes 0x0A and 0x0D, send the request again 30 ms later while attempts
//   remain. Error code 0x0E to a write sends the write enable ("EWR5") and then the write again.
//   Error code 0x3F deactivates a block (message 1502) or fails a write; any other code fails
//   the request at once.
// - The statistics tags are answered from the channel's counters, one device record for each
//   device ID 0-31 (statistics.h).
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/omron_toyopuc_toshiba/common/toyopuc/statistics.h"
#include "drivers/omron_toyopuc_toshiba/common/toyopuc/timing_reference.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/models.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/multi_point.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/reply_receiver.h"

class CScanTag;

namespace nx::toyopuc::serial {

struct SerialOptions {
  // The response time every request asks for: the registry value "ResponseTime", read once as
  // the driver starts, sent as one digit (clamped to 0-15).
  unsigned responseTime = 0;
};

// drv_DecodeTagValue: a member's value from its block's data, a failure marking it not good.
void DecodeSerialTag(CScanTag* record);

class CToyopucSerialChannel final : public kit::SerialChannel {
 public:
  CToyopucSerialChannel(kit::ChannelSlot slot, const SerialOptions& options);

  void DecodeTagValue(CScanTag* record) override { DecodeSerialTag(record); }

 private:
  // What the frame awaiting its response is.
  enum class Kind : std::uint8_t { BlockRead, Write, WriteEnable, MultiPointRegister, MultiPointRead };

  // The serial master's hooks.
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnRetry(kit::SerialMaster& master) override;
  void OnTimedOut(kit::SerialMaster& master) override;

  Taken StartRead(CScanTag& record);
  Taken StartWrite(CScanTag& record);
  // The transaction's first frame, and its next one.
  Taken Send(Kind kind, std::string_view command, std::size_t dataLength);
  void SetFrame(Kind kind, std::string_view command, std::size_t dataLength, std::uint32_t delayMs = 0);

  // The response was of no use: the request goes again shortly, while attempts remain.
  Verdict Resend();
  Verdict OnData(const std::string& data);
  Verdict OnDeviceError(std::uint8_t code);
  Verdict TakeBlockRead(const std::string& data);
  Verdict TakeMultiPointRead(const std::string& data);
  void CompleteWrite();
  void CountRead(bool whole);
  void LogBadAddress(const CScanTag& record) const;

  const SerialOptions m_options;
  ReplyReceiver m_receiver;
  Statistics m_statistics{kMaxDevices};
  TimingReference m_reference;
  Kind m_kind = Kind::BlockRead;
  int m_station = 0;
  std::size_t m_device = 0;  // the request's device ID: its statistics record
  char m_area = 0;
  // The write's command and the data length of its response, sent again after a write enable.
  std::string m_write;
  std::size_t m_writeLength = 0;
  std::optional<MultiPointRead> m_multiPoint;
  DWORD m_readStart = 0;
  bool m_resendDue = false;
};

}  // namespace nx::toyopuc::serial

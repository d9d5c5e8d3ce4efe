// The Toyopuc Ethernet driver's object for one channel: the framework's requests become binary
// commands on the channel's one TCP link (toyopuc_link.h), sent to each request's device through
// its relay hops, one command in flight for the channel at a time.
//
// - Reads: a block as the read of its window, an array or a tag read on its own by itself, the
//   device's "#" tags in multi-point frames (multi_point.h).
// - Writes: as requests.h says; a bit of a word or a Boolean array that is read first goes on as
//   the write of what was read, in the same request.
// - A device set to N attempts sends a request up to N + 1 times: an unanswered attempt goes
//   again 250 ms after its time-out, one whose connect or send failed once its time-out and those
//   250 ms have run from its start, and a response that cannot be the request's, once the device
//   fell silent (the link hears it out) and the event logged, once, until the device answers.
//   Spent attempts fail a read with the device's error, a write with message 2012.
// - A device's error code fails a read without the device's error: a block refused with code
//   0x40 or 0x41 is deactivated (message 2501), any other code is logged (2500); a write (or its
//   read first) fails. A write answered with another command's echo fails.
// - A device ID that is no address of a device (255.255.255.255, 0.0.0.0) fails its requests
//   without a connect.
// - The statistics tags are answered from the channel's counters (statistics.h).
//
// Threads: every call runs under the driver's channel table (kit::LinkChannel).
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/omron_toyopuc_toshiba/common/toyopuc/statistics.h"
#include "drivers/omron_toyopuc_toshiba/common/toyopuc/timing_reference.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/device_id.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/models.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/multi_point.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/requests.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/toyopuc_link.h"

class CDevice;
class CScanTag;

namespace nx::toyopuc::eth {

// One request in flight.
struct ToyopucExchange {
  CScanTag* record = nullptr;
  std::size_t device = 0;  // the device's number: its statistics
  kit::LinkTarget target;
  DeviceTarget route;
  ToyopucTransfer transfer;
  std::optional<MultiPointRead> multiPoint;
  DWORD attemptStart = 0;  // the tick the attempt went at
  DWORD readStart = 0;     // the tick the read went at (a multi-point read's first frame)
  bool readTimed = false;

  void ReleaseRequests() const;
};

class CToyopucEthChannel final : public kit::LinkChannel<ToyopucExchange, ToyopucLink> {
 public:
  explicit CToyopucEthChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override { DecodeToyopucTag(record); }

 private:
  using Exchange = ToyopucExchange;

  // The channel's hooks.
  void Serve(CScanTag& record) override;
  bool SendAttempt(Exchange& exchange, ToyopucLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(Exchange done) override;
  void OnLinkFailure(kit::LinkFailure why, ToyopucLink& link) override;

  // The channel's one link, whichever device the request is for.
  ToyopucLink& TheLink() { return LinkOf(0); }
  // The read of a block, an array or a multi-point block: false when it has nothing to read.
  bool PrepareRead(Exchange& exchange);

  void TakeData(std::span<const std::uint8_t> data);
  void TakeMultiPointData(std::span<const std::uint8_t> data);
  void TakeDeviceError(std::uint8_t code);
  void CompleteWrite();
  // A read's frame completed: counted, and the read's timing once it is whole.
  void CountRead(Exchange& exchange, bool whole);
  void LogBadResponse(const Exchange& exchange);

  Statistics m_statistics{kMaxDevices};
  TimingReference m_reference;
  std::bitset<kMaxDevices> m_badResponseLogged;
};

}  // namespace nx::toyopuc::eth

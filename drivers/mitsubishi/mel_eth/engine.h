// The MELSEC Ethernet driver's object for one channel: the framework's requests become MC
// protocol batch reads and writes (3E frames to "Q Series" devices, 1E frames to the others) on
// a link of each device, UDP or TCP as the device's settings say. One request is in flight
// for the channel at a time, the next taken when it ends.
//
// - A 3E reply's end is known from its head's data length; a 1E reply's from the request's
//   length, or sooner from a non-zero end code. A reply with another subheader (or, in 3E,
//   another route), a short one or one of another length than the request's uses an attempt.
// - End codes: 0x55 (writes refused in RUN mode) fails the request with its message; 0x60
//   uses an attempt; the PC number error (3E 0x4B00, 1E 0x5B with abnormal code 10) is told
//   once per device until its PC number changes and fails the request as the device's error;
//   any other refuses the range: the block or array is deactivated, as is a text, with the
//   range's devices in the message.
// - With the wireless fix on, a UDP read that expects the length of the request before it
//   asks for one word more, so that two reads in a row never look the same.
// - Before each request the next device of the channel is looked at for its clock: a "Q Series"
//   device that is due gets its four clock writes in a row, on its link, before other requests.
//
// Threads: every call runs under the driver's channel table (kit::LinkChannel).
#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/mitsubishi/mel_eth/clock_sync.h"
#include "drivers/mitsubishi/mel_eth/mc_link.h"
#include "drivers/mitsubishi/mel_eth/tag_requests.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::mitsubishi::mel_eth {

struct DriverOptions {
  std::uint16_t monitoringTimer = 0;  // of 1E requests
  bool wirelessFix = false;
};

// One MC frame in flight: a request of the framework, or a step of a clock synchronisation.
struct McExchange {
  MelsecRequest request;
  MelEthTarget target;
  CScanTag* record = nullptr;
  CDevice* device = nullptr;
  int number = 0;  // the device's number in the channel
  kit::LinkTarget link;
  bool udp = true;
  std::uint32_t extraWords = 0;  // asked for by the wireless fix, not kept
  melsec::McExpectation expect;
  int syncStep = -1;  // of a clock synchronisation (no record), -1 for a request

  void ReleaseRequests() const;
};

class CMelEthChannel final : public kit::LinkChannel<McExchange, McLink> {
 public:
  CMelEthChannel(kit::ChannelSlot slot, const DriverOptions& options);

  void DecodeTagValue(CScanTag* record) override;

 private:
  using Exchange = McExchange;

  // What the channel keeps of a device number's PC number.
  struct PcNumberState {
    std::uint8_t pc = 254;
    bool errorReported = false;
  };

  // The channel's hooks.
  void Serve(CScanTag& record) override;
  bool StartOwnWork() override { return StartClockSync(); }
  bool SendAttempt(Exchange& exchange, McLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(Exchange done) override;

  // Fills the exchange's device, target and link target; false when the device ID is no address.
  bool Prepare(Exchange& exchange, CDevice& device);
  // Starts the clock writes of the next device when it is due; whether they started.
  bool StartClockSync();
  SyncSchedule& ScheduleOf(CDevice& device);
  void EndClockSync(const Exchange& done, bool succeeded);
  void OnSyncReply(const melsec::McResponse& response);
  void Start(Exchange exchange);

  void Complete(std::span<const std::uint8_t> data);
  void OnEndCode(const melsec::McResponse& response);

  const DriverOptions m_options;
  std::map<int, PcNumberState> m_pcNumbers;
  std::map<int, SyncSchedule> m_schedules;  // by device number
  int m_syncIndex = 0;                      // the device looked at next for its clock
};

}  // namespace nx::mitsubishi::mel_eth

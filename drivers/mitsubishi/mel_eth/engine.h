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
// Threads: every call runs under the driver's channel table: the tick's, and the links'
// outcomes, which the loop's thread hands over through `underTable`. The destructor waits for
// the loop and must run outside the table's lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/length_framers.h"
#include "drivers/kit/transport/protocol_link.h"
#include "drivers/kit/transport/request_cycle.h"
#include "drivers/mitsubishi/mel_eth/clock_sync.h"
#include "drivers/mitsubishi/mel_eth/tag_requests.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::mitsubishi::mel_eth {

struct DriverOptions {
  std::uint16_t monitoringTimer = 0;  // of 1E requests
  bool wirelessFix = false;
};

// A reply answers the request in flight when its subheader is the request's response's and,
// in 3E frames, it comes from the request's network and PC numbers.
class McMatcher final : public kit::Matcher {
 public:
  void OnRequest(std::span<const std::uint8_t> request) override;
  Verdict Judge(std::span<const std::uint8_t> frame) override;

 private:
  bool m_is3e = false;
  std::uint8_t m_subheader = 0;
  std::pair<std::uint8_t, std::uint8_t> m_route;
};

class CMelEthChannel final : private kit::RequestCycleClient<std::span<const std::uint8_t>>,
                             private kit::RequestResend {
 public:
  using Operation = std::function<void(CMelEthChannel&)>;
  using UnderTable = std::function<void(const Operation&)>;

  CMelEthChannel(CChannelContext* context, CChannel* channel, const DriverOptions& options, UnderTable underTable);
  ~CMelEthChannel();
  CMelEthChannel(const CMelEthChannel&) = delete;
  CMelEthChannel& operator=(const CMelEthChannel&) = delete;

  void Tick(DWORD elapsedMs) { m_cycle.Tick(elapsedMs); }
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag* record);
  void AutoGenerateTagDatabase(CDevice*) {}

 private:
  struct Exchange {
    MelsecRequest request;
    MelEthTarget target;
    CScanTag* record = nullptr;
    CDevice* device = nullptr;
    int number = 0;  // the device's number in the channel
    kit::LinkPeer peer;
    bool udp = true;
    DWORD timeoutMs = 0;
    DWORD connectTimeoutMs = 0;
    std::uint32_t extraWords = 0;  // asked for by the wireless fix, not kept
    melsec::McExpectation expect;
    int syncStep = -1;  // of a clock synchronisation (no record), -1 for a request
  };

  // The link of one device number, made at its first request; the channel's until it goes.
  class DeviceLink final : public kit::LinkOwner {
   public:
    DeviceLink(CMelEthChannel& channel, int number);
    void OnReply(std::span<const std::uint8_t> frame) override;
    void OnNoReply(kit::LinkFailure why) override;
    void OnTxFrame(std::span<const std::uint8_t> frame) override;
    void OnRxFrame(std::span<const std::uint8_t> frame) override;
    void OnBindFailed() override;

    void Expect(std::size_t length);
    kit::ProtocolLink& Link() { return m_link; }
    std::size_t lastExpected = 0;  // the length the last request sent expected

   private:
    CMelEthChannel& m_channel;
    const int m_number;
    kit::LengthCallbackFramer m_framer3e;
    kit::RequestLengthFramer m_framer1e;
    kit::FramerByFirstByte m_framer;
    McMatcher m_matcher;
    kit::ProtocolLink m_link;
  };

  // What the channel keeps of a device number's PC number.
  struct PcNumberState {
    std::uint8_t pc = 254;
    bool errorReported = false;
  };

  // The cycle's hooks.
  void OnIdle() override;
  void OnFinishedByReply() override { OnIdle(); }
  void OnAttemptsSpent() override;
  void OnReply(std::span<const std::uint8_t> frame) override;
  void Resend() override;

  void Serve(CScanTag& record);
  // Fills the exchange's device, target and peer; false when the device ID is no address.
  bool Prepare(Exchange& exchange, CDevice& device);
  // Starts the clock writes of the next device when it is due; whether they started.
  bool StartClockSync();
  SyncSchedule& ScheduleOf(CDevice& device);
  void EndClockSync(const Exchange& done, bool succeeded);
  void OnSyncReply(const melsec::McResponse& response);
  void Start(Exchange exchange);
  DeviceLink& LinkOf(int number);
  Exchange Finish();

  void Complete(std::span<const std::uint8_t> data);
  void OnEndCode(const melsec::McResponse& response);

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const DriverOptions m_options;
  const UnderTable m_underTable;
  const std::uint64_t m_serial;  // tells this channel from a later one in the same slot

  kit::EventLoop m_loop;
  std::map<int, std::unique_ptr<DeviceLink>> m_links;
  std::map<int, PcNumberState> m_pcNumbers;
  std::map<int, SyncSchedule> m_schedules;  // by device number
  int m_syncIndex = 0;                      // the device looked at next for its clock
  kit::RequestCycle<std::span<const std::uint8_t>> m_cycle;
  std::optional<Exchange> m_exchange;
};

}  // namespace nx::mitsubishi::mel_eth

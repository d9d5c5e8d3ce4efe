// The CNC Ethernet driver's object for one channel: the framework's requests become CNC batch
// reads, word writes and one-bit writes on a UDP link of each device, each with the channel's
// next 8-bit transaction ID. One request is in flight for the channel at a time, the next taken
// when it ends.
//
// - A response from another route, or cut short, is a framing error; another request's
//   response is skipped and the wait goes on (a wait that then runs out was answered with the
//   wrong transaction ID); a non-zero error code is the device's error. A device error and a
//   link that cannot be opened or sent on end the request at once; the others use an attempt.
// - A read that fails for want of a response is the device's not responding; one that fails
//   otherwise is told by the driver, once per tag until it reads again, and sets the device's
//   error. A write that fails for want of a response fails with the framework's message; one
//   that fails otherwise is told each time by the driver.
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

#include "drivers/kit/transport/channel_link_owner.h"
#include "drivers/kit/transport/datagram_client.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/request_cycle.h"
#include "drivers/mitsubishi/common/melsec_requests.h"
#include "drivers/mitsubishi/mel_cnc_eth/cnc_link.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::mitsubishi::mel_cnc_eth {

// How a request to the CNC ended.
enum class CncStatus : std::uint8_t { Success, Timeout, Framing, WrongTransaction, DeviceError, Connection };

class CMelCncChannel final : private kit::RequestCycleClient<std::span<const std::uint8_t>>,
                             private kit::RequestResend {
 public:
  using Operation = std::function<void(CMelCncChannel&)>;
  using UnderTable = std::function<void(const Operation&)>;

  CMelCncChannel(CChannelContext* context, CChannel* channel, UnderTable underTable);
  ~CMelCncChannel();
  CMelCncChannel(const CMelCncChannel&) = delete;
  CMelCncChannel& operator=(const CMelCncChannel&) = delete;

  std::uint64_t SlotSerial() const { return m_serial; }

  void Tick(DWORD elapsedMs) { m_cycle.Tick(elapsedMs); }
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag* record);
  void AutoGenerateTagDatabase(CDevice*) {}

 private:
  struct Exchange {
    MelsecRequest request;
    CScanTag* record = nullptr;
    int number = 0;  // the device's number in the channel
    kit::LinkPeer peer;
    DWORD timeoutMs = 0;
    DWORD connectTimeoutMs = 0;
    melsec::CncRoute route;
    bool firstWordLow = true;
    std::uint8_t transaction = 0;
    melsec::CncExpectation expect;
    CncStatus failure = CncStatus::Timeout;  // of the last attempt that failed
    std::uint16_t errorCode = 0;
  };

  // The link of one device number, made at its first request; the channel's until it goes. Its
  // outcomes reach the channel under the table, with the number.
  class DeviceLink final {
   public:
    DeviceLink(CMelCncChannel& channel, int number);
    // Sends the request's frame; false when it could not go.
    bool Request(const Exchange& exchange, const melsec::CncRequest& frame);
    void Close() { m_link.Close(); }

   private:
    DWORD m_connectTimeoutMs = 0;
    CncMatcher m_matcher;
    kit::ChannelLinkOwner m_owner;
    kit::DatagramClient m_link;
  };

  // The cycle's hooks.
  void OnIdle() override;
  void OnFinishedByReply() override { OnIdle(); }
  void OnAttemptsSpent() override;
  void OnReply(std::span<const std::uint8_t> frame) override;
  void Resend() override;

  void Serve(CScanTag& record);
  // Fills the exchange's device, route and peer; false when the device ID is no address.
  bool Prepare(Exchange& exchange, CDevice& device);
  void Start(Exchange exchange);
  // The request (or its write after the word read) goes with the channel's next transaction ID.
  void HandOver();
  DeviceLink& LinkOf(int number);
  Exchange Finish();
  // A link's outcomes, on the table.
  void OnLinkReply(int number, std::span<const std::uint8_t> frame);
  void OnLinkFailure(int number, CncStatus status, std::uint16_t errorCode, bool retry);
  void Complete(const Exchange& done, CncStatus status);

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const UnderTable m_underTable;
  const std::uint64_t m_serial;  // tells this channel from a later one in the same slot

  kit::EventLoop m_loop;
  std::map<int, std::unique_ptr<DeviceLink>> m_links;
  std::uint8_t m_transaction = 0;
  kit::RequestCycle<std::span<const std::uint8_t>> m_cycle;
  std::optional<Exchange> m_exchange;
};

}  // namespace nx::mitsubishi::mel_cnc_eth

// The FINS Ethernet driver's object for one channel: the framework's requests become FINS
// commands on the channel's one link (UDP by default, TCP by the device's protocol: bare frames,
// or, with protocol 2, FINS/TCP), bound to the channel's port on the adapter and sent to the
// same port on each request's device; the link follows the request's device. One command is in
// flight for the channel at a time.
//
// - Reads: a block or an array as a memory area read, a string as the read of its words, a
//   single item of the CV family as a multiple memory area read of one item.
// - Writes: values, arrays and strings as memory area writes; a bit of a bit area as a forced
//   set/reset; a bit of an area with bit access as a write of the bit; a bit of an area
//   without (bit code 0x80 or more) as its whole word: read first, or, with ReadOnceModifyWrite
//   and the word read once, from the word the tag holds.
// - A device whose address a device of another channel on the same local address and port has
//   too is in conflict (message 2516): its requests fail at once while its address stays.
// - Each attempt sends the remaining attempts as its service ID, in the low four bits, with the
//   request's turn (counting to 16) above them: a late response to an earlier request then
//   carries another service ID and is not taken for this one's. A response that
//   fails the check (another service ID, route or command, a non-zero end code, another length)
//   uses an attempt; spent attempts report the last end code once per tag, or, with none, fail
//   with the device's error. A write refused in RUN mode fails at once with its own message.
//
// Threads: every call runs under the driver's channel table: the tick's, and the link outcomes,
// which the loop's thread hands over through `underTable`. The destructor waits for the loop and
// must run outside the table's lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "drivers/kit/transport/channel_link_owner.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/length_framers.h"
#include "drivers/kit/transport/protocol_link.h"
#include "drivers/kit/transport/request_cycle.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_requests.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/fins_tcp_session.h"
#include "drivers/protocols/omron/fins_frames.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::omron::fins_eth {

using DriverOptions = FinsOptions;

// A response answers the command in flight when it is a response with the command's route
// swapped, its service ID and its command code; one to node 0xFF is no one's and is passed
// over; anything else fails the try, and a FINS/TCP header that carries no frame closes the
// connection too.
class FinsMatcher final : public kit::Matcher {
 public:
  // The command as it went (its FINS/TCP header, if any, aside).
  void OnRequest(std::span<const std::uint8_t> request) override;
  Verdict Judge(std::span<const std::uint8_t> frame) override;
  // The check of a response `expectedLength` long against the command as it went; on the
  // loop's thread, as OnRequest.
  FinsResponse Check(std::span<const std::uint8_t> frame, std::size_t expectedLength) const;

 private:
  std::vector<std::uint8_t> m_request;
};

class CFinsEthChannel final : private kit::RequestCycleClient<std::span<const std::uint8_t>>,
                              private kit::RequestResend {
 public:
  using Operation = std::function<void(CFinsEthChannel&)>;
  using UnderTable = std::function<void(const Operation&)>;

  CFinsEthChannel(CChannelContext* context, CChannel* channel, const DriverOptions& options, UnderTable underTable);
  ~CFinsEthChannel();
  CFinsEthChannel(const CFinsEthChannel&) = delete;
  CFinsEthChannel& operator=(const CFinsEthChannel&) = delete;
  // Tells this channel object from a later one in the same slot.
  std::uint64_t SlotSerial() const { return m_serial; }

  void Tick(DWORD elapsedMs) { m_cycle.Tick(elapsedMs); }
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag* record);
  void AutoGenerateTagDatabase(CDevice*) {}

 private:
  struct Exchange {
    FinsRequest request;
    CScanTag* record = nullptr;
    CDevice* device = nullptr;
    kit::LinkPeer peer;
    bool udp = true;
    bool finsTcp = false;
    DWORD timeoutMs = 0;
    DWORD connectTimeoutMs = 0;
    FinsRoute route;
    std::uint8_t serviceId = 0;
    bool sentOnce = false;
    // The last response's end codes that reached the check.
    std::uint8_t main = 0;
    std::uint8_t sub = 0;
    bool answered = false;
  };

  // The cycle's hooks.
  void OnIdle() override;
  void OnFinishedByReply() override { OnIdle(); }
  void OnAttemptsSpent() override;
  void OnReply(std::span<const std::uint8_t> frame) override;
  void Resend() override;

  // The link's outcomes, handed from the loop's thread to the channel under the table.
  void OnLinkReply(std::span<const std::uint8_t> frame) { m_cycle.Reply(frame); }
  void OnLinkFailure(kit::LinkFailure why);

  void Serve(CScanTag& record);
  // Fills the exchange's device, route and peer; false when the device ID is no address.
  bool Prepare(Exchange& exchange, CScanTag& record);
  // Whether the exchange's device conflicts with a device of another channel; checked again
  // whenever its address changes.
  bool Conflicts(const Exchange& exchange);
  void Start(Exchange exchange);
  static FinsBytes FrameOf(const Exchange& exchange);
  Exchange Finish();

  void Complete(const FinsResponse& response);
  void Fail(const Exchange& done, std::uint8_t main, std::uint8_t sub, bool deviceError);
  // Logs the error code with which the controller refused the FINS/TCP node exchange, once
  // until a response passes.
  void ReportRefusal(const Exchange& done);

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const DriverOptions m_options;
  const UnderTable m_underTable;
  const std::uint64_t m_serial;

  kit::EventLoop m_loop;
  kit::ChannelLinkOwner m_owner;
  kit::RequestLengthFramer m_framer;
  kit::LengthFieldFramer m_tcpFramer;
  kit::FramerByFirstByte m_framers;  // a FINS/TCP header by its "F", else a bare response
  FinsMatcher m_matcher;
  FinsTcpSession m_session;
  bool m_sessionSet = false;          // on the stream client
  std::uint32_t m_refusalLogged = 0;  // until a response passes
  kit::ProtocolLink m_link;
  kit::RequestCycle<std::span<const std::uint8_t>> m_cycle;
  std::optional<Exchange> m_exchange;
  std::uint32_t m_turn = 0;  // requests started
  struct Conflict {
    std::uint32_t address = 0;
    bool conflicts = false;
  };
  std::map<CDevice*, Conflict> m_conflicts;
};

}  // namespace nx::omron::fins_eth

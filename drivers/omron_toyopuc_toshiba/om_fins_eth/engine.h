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
// Threads: every call runs under the driver's channel table (kit::LinkChannel).
#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_requests.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/fins_link.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::omron::fins_eth {

using DriverOptions = FinsOptions;

// One command in flight, its service ID counting down its attempts.
struct FinsExchange {
  FinsRequest request;
  CScanTag* record = nullptr;
  CDevice* device = nullptr;
  kit::LinkTarget link;
  bool udp = true;
  bool finsTcp = false;
  FinsRoute route;
  std::uint8_t serviceId = 0;
  bool sentOnce = false;
  // The last response's end codes that reached the check.
  std::uint8_t main = 0;
  std::uint8_t sub = 0;
  bool answered = false;

  void ReleaseRequests() const;
};

class CFinsEthChannel final : public kit::LinkChannel<FinsExchange, FinsLink> {
 public:
  CFinsEthChannel(kit::ChannelSlot slot, const DriverOptions& options);

  void DecodeTagValue(CScanTag* record) override;

 private:
  using Exchange = FinsExchange;

  // The channel's hooks.
  void Serve(CScanTag& record) override;
  bool SendAttempt(Exchange& exchange, FinsLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(Exchange done) override;
  void OnLinkFailure(kit::LinkFailure why, FinsLink& link) override;

  // Fills the exchange's device, route and link target; false when the device ID is no address.
  bool Prepare(Exchange& exchange, CScanTag& record);
  // Whether the exchange's device conflicts with a device of another channel; checked again
  // whenever its address changes.
  bool Conflicts(const Exchange& exchange);
  static FinsBytes FrameOf(const Exchange& exchange);
  // The channel's one link, whichever device the command is for.
  FinsLink& TheLink() { return LinkOf(0); }

  void Complete(const FinsResponse& response);
  void Fail(const Exchange& done, std::uint8_t main, std::uint8_t sub, bool deviceError);
  // Logs the error code with which the controller refused the FINS/TCP node exchange, once
  // until a response passes.
  void ReportRefusal(const Exchange& done);

  const DriverOptions m_options;
  std::uint32_t m_refusalLogged = 0;  // until a response passes
  std::uint32_t m_turn = 0;           // requests started
  struct Conflict {
    std::uint32_t address = 0;
    bool conflicts = false;
  };
  std::map<CDevice*, Conflict> m_conflicts;
};

}  // namespace nx::omron::fins_eth

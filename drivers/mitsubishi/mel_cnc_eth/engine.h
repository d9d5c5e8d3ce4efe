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
// Threads: every call runs under the driver's channel table (kit::LinkChannel).
#pragma once

#include <cstdint>
#include <span>

#include "drivers/kit/channel/link_channel.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/mitsubishi/common/melsec_requests.h"
#include "drivers/mitsubishi/mel_cnc_eth/cnc_link.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::mitsubishi::mel_cnc_eth {

// How a request to the CNC ended.
enum class CncStatus : std::uint8_t { Success, Timeout, Framing, WrongTransaction, DeviceError, Connection };

// One request of the framework in flight, with the channel's transaction ID of its frame.
struct CncExchange {
  MelsecRequest request;
  CScanTag* record = nullptr;
  int number = 0;  // the device's number in the channel
  kit::LinkTarget link;
  melsec::CncRoute route;
  bool firstWordLow = true;
  std::uint8_t transaction = 0;
  melsec::CncExpectation expect;
  CncStatus failure = CncStatus::Timeout;  // of the last attempt that failed
  std::uint16_t errorCode = 0;

  void ReleaseRequests() const;
};

class CMelCncChannel final : public kit::LinkChannel<CncExchange, CncLink> {
 public:
  explicit CMelCncChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;

 private:
  using Exchange = CncExchange;

  // The channel's hooks.
  void Serve(CScanTag& record) override;
  bool SendAttempt(Exchange& exchange, CncLink& link) override;
  void JudgeReply(std::span<const std::uint8_t> frame) override;
  void OnSpent(Exchange done) override;
  void OnLinkFailure(kit::LinkFailure why, CncLink& link) override;

  // Fills the exchange's device, route and link target; false when the device ID is no address.
  bool Prepare(Exchange& exchange, CDevice& device);
  // The exchange's request (or its write after the word read) takes the channel's next
  // transaction ID.
  void NextTransaction(Exchange& exchange) { exchange.transaction = ++m_transaction; }
  void Complete(const Exchange& done, CncStatus status);

  std::uint8_t m_transaction = 0;
};

}  // namespace nx::mitsubishi::mel_cnc_eth

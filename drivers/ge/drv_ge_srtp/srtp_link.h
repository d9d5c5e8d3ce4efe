// One GE Ethernet device's connection on its channel's event loop: a TCP client (port 18245 by
// default) that opens each connection with the two start-up exchanges (the second's message
// form, classic or new, chosen for each connect), drops what waits before each request, cuts
// replies at their 56-byte header and the data bytes 4-5 count behind a 0x94 header (at most
// 4096), and takes a reply as the request's when its byte 0 is 0x03 and its sequence number
// (bytes 2-3) is the attempt's: any other fails the try. Each attempt gets a sequence number of
// its own. A changed connect time-out closes the connection first. Outcomes go to the channel's
// handlers on the loop's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "drivers/ge/drv_ge_srtp/strings.h"
#include "drivers/kit/channel/device_link.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/link.h"
#include "drivers/kit/transport/matchers.h"

namespace nx::ge::srtp {

class SrtpFramer final : public kit::Framer {
 public:
  Result Scan(std::span<const std::uint8_t> bytes) const override;
};

// The two start-up exchanges after every connect: 56 zero bytes answered with byte 0 = 0x01,
// then the start-up frame answered with byte 0 = 0x03. Any other answer fails the request
// without retries and closes the connection.
class SrtpSession final : public kit::LinkSession {
 public:
  // The message form of the next connect's start-up frame; from any thread.
  void SetStartUpType(std::uint8_t type) { m_type.store(type); }
  std::vector<std::uint8_t> SetUpFrame(std::size_t step) override;
  kit::Matcher::Verdict JudgeSetUp(std::size_t step, std::span<const std::uint8_t> frame) override;

 private:
  std::atomic<std::uint8_t> m_type{0x02};
};

// A reply of the request's sequence number with byte 0 = 0x03.
class SrtpMatcher final : public kit::Matcher {
 public:
  SrtpMatcher();
  // The sequence number of the next attempt, written into its frame (bytes 2-3).
  std::uint16_t NewSequence() { return static_cast<std::uint16_t>(m_numbers.NewNumber()); }
  void OnRequest(std::span<const std::uint8_t> request) override { m_numbers.OnRequest(request); }
  Verdict Judge(std::span<const std::uint8_t> frame) override;

 private:
  kit::SequenceMatcher m_numbers;
};

kit::LinkRules SrtpLinkRules(DWORD connectTimeoutMs);

// A device's SRTP connection: TCP alone (kit::DeviceLink::For with udp false), the start-up's
// message form set on its session before each request.
struct SrtpParts {
  static constexpr kit::BindFailedMessage kBindFailed{.id = strings::kBindFailed};
  static constexpr bool kClosesOnNewTimeOut = true;
  static kit::LinkRules Rules(bool udp);

  SrtpFramer framer;
  SrtpMatcher matcher;
  SrtpSession session;
};

using SrtpLink = kit::DeviceLink<SrtpParts>;

}  // namespace nx::ge::srtp

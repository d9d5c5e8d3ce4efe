// A device's two links on the Opto22 channel, the memory map's (TCP or UDP) and the control
// engine's (TCP), each a kit device link whose parts serve the one protocol it is told before
// each request. Memory-map responses are cut at the length their request asks for (one that
// carries an error code: 12 bytes, a read's 16 where the unit sends them) and matched by their transaction label: a
// response of another label is dropped, so that the wait runs on into the time-out. Engine replies end where the engine
// ends them: after the status of a write, after a batch's closing echo, at the zero byte of a refusal.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "drivers/kit/channel/device_link.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/length_framers.h"
#include "drivers/plc_protocols/drv_opto22_tcp/strings.h"
#include "drivers/protocols/opto22_engine/replies.h"

namespace nx::opto22 {

enum class LinkProtocol : std::uint8_t { MemoryMap, Engine };

// What the link's next reply is: a memory-map response of `responseBytes`, or an engine reply
// of `kind` (a batch numbered `batchNumber`).
struct ReplyExpected {
  LinkProtocol protocol = LinkProtocol::MemoryMap;
  std::size_t responseBytes = 0;
  bool datagram = false;  // each reply a datagram of its own
  protocols::opto22_engine::ReplyKind kind = protocols::opto22_engine::ReplyKind::Status;
  int batchNumber = 0;
};

class OptoFramer final : public kit::Framer {
 public:
  // From the channel's side before the request goes; read on the link's.
  void Expect(const ReplyExpected& expected);
  Result Scan(std::span<const std::uint8_t> bytes) const override;
  // A refused read of 12 bytes is whole once no more come for a moment.
  Result AtEnd(std::span<const std::uint8_t> bytes, End why) const override;
  std::uint32_t QuietGapMs() const override;

 private:
  kit::RequestLengthFramer m_mmp;
  std::atomic<bool> m_engine{false};
  std::atomic<bool> m_datagram{false};
  std::atomic<int> m_kind{0};
  std::atomic<int> m_batchNumber{0};
};

class OptoMatcher final : public kit::Matcher {
 public:
  void Expect(LinkProtocol protocol) { m_engine.store(protocol == LinkProtocol::Engine); }
  void OnRequest(std::span<const std::uint8_t> request) override;
  Verdict Judge(std::span<const std::uint8_t> frame) override;

 private:
  std::atomic<bool> m_engine{false};
  std::uint8_t m_label = 0;
};

struct OptoLinkParts {
  static constexpr kit::BindFailedMessage kBindFailed{.id = strings::kBindFailed};
  static kit::LinkRules Rules(bool udp);

  void Expect(const ReplyExpected& expected) {
    framer.Expect(expected);
    matcher.Expect(expected.protocol);
  }

  OptoFramer framer;
  OptoMatcher matcher;
  std::uint8_t label = 0;  // the memory map's transaction label, or the engine's batch number
};

using OptoLink = kit::DeviceLink<OptoLinkParts>;

// The key of a device's link of `protocol`.
inline int LinkKeyOf(int deviceNumber, LinkProtocol protocol) {
  return 2 * deviceNumber + (protocol == LinkProtocol::Engine ? 1 : 0);
}

}  // namespace nx::opto22

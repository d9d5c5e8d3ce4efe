// The Toyopuc Ethernet channel's one TCP link on its event loop, which follows each request's
// device (another address, port or adapter: the connection is closed and another opened). A
// response is cut where the protocol says it is whole, judged against the shape of the request
// as it went (binary_frames.h); one that cannot belong to it has the peer heard out until it has
// been silent for two reply time-outs, the connection kept. The link's rules are the socket's of
// the controllers' link modules: no keep-alive, Nagle off, a reset on close; input waiting
// before a request is dropped; a time-out keeps the connection, and more than ten time-outs with
// fewer than six good responses in a row between them close it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "drivers/kit/channel/link_target.h"
#include "drivers/kit/transport/channel_link_owner.h"
#include "drivers/kit/transport/stream_client.h"
#include "drivers/protocols/toyopuc/binary_frames.h"

class CChannel;

namespace nx::toyopuc::eth {

// Where a response ends, from the shape of the request it answers (the matcher's).
class ResponseFramer final : public kit::Framer {
 public:
  explicit ResponseFramer(const std::optional<ResponseShape>& shape) : m_shape(shape) {}
  Result Scan(std::span<const std::uint8_t> bytes) const override;

 private:
  const std::optional<ResponseShape>& m_shape;
};

// Learns the shape of each request as it goes; a whole response is the request's.
class ResponseMatcher final : public kit::Matcher {
 public:
  void OnRequest(std::span<const std::uint8_t> request) override { shape = ShapeOf(request); }
  Verdict Judge(std::span<const std::uint8_t>) override { return Verdict::Accept; }

  std::optional<ResponseShape> shape;
};

kit::LinkRules ToyopucLinkRules(DWORD connectTimeoutMs);

class ToyopucLink final {
 public:
  ToyopucLink(kit::EventLoop& loop, CChannel* channel, kit::LinkHandlers handlers);
  ToyopucLink(const ToyopucLink&) = delete;
  ToyopucLink& operator=(const ToyopucLink&) = delete;

  // Sends the frame to the target's device, awaiting its response `replyTimeoutMs`.
  bool Request(const kit::LinkTarget& target, std::span<const std::uint8_t> frame, DWORD replyTimeoutMs);
  // The shape of the request that went last, on the loop's thread (the link's outcomes).
  const std::optional<ResponseShape>& Shape() const { return m_matcher.shape; }
  bool IsConnected() const { return m_client.IsConnected(); }
  void Close() { m_client.Close(); }

 private:
  kit::ChannelLinkOwner m_owner;
  ResponseMatcher m_matcher;
  ResponseFramer m_framer{m_matcher.shape};
  DWORD m_connectTimeoutMs;
  kit::StreamClient m_client;
};

}  // namespace nx::toyopuc::eth

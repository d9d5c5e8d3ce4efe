// The ADS library's one AMS/TCP connection to a target computer, shared by every thread that
// calls the library for a Net ID it serves: one request at a time, each with an invoke ID of
// its own, its reply awaited within the time-out. A reply is taken only with the invoke ID of
// the request in progress; one with another invoke ID fails the call and is never handed to
// another. A time-out or a bad reply closes the connection, so that a late reply is never
// taken for the next call. Every length in a reply is checked against the request and the
// bytes received before use.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/sync_link.h"
#include "drivers/protocols/ads/ams_frames.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

namespace nx::tcads {

// Errors of the library itself.
inline constexpr LONG kErrorInvalidParameter = 0x741;  // 1857: a null address or buffer
inline constexpr LONG kErrorInvalidTimeout = 0x747;    // 1863
inline constexpr LONG kErrorPortNotOpen = 0x748;       // 1864
inline constexpr LONG kErrorConnectionReset = 10054;   // the target closed the connection

// The library's result of a request that got no reply: the time-out 1861 (also for a reply
// that cannot be one, which the target's router would drop); for a connect that failed, 10060
// when it was not answered in time, 10065 when the host or its network is unreachable, else
// 10061 (refused); 10054 for a connection the target closed.
LONG TransportError(nx::kit::LinkFailure why, int connectError);

// One request's bytes: the header without its invoke ID, the command's data, the most bytes
// it reads, and where they go.
struct AdsCall {
  nx::ads::AmsHeader header;
  std::span<const std::uint8_t> data;
  std::span<std::uint8_t> into;
};

// A connection's receive path: frames cut by the AMS/TCP length (at most `room` bytes) and
// taken by the invoke ID of the request in progress.
struct AmsReplyPath {
  explicit AmsReplyPath(std::size_t room);

  const std::size_t room;
  nx::kit::LengthFieldFramer framer;
  nx::kit::NumberMatcher matcher;
};

// A reply frame to `request` (its invoke ID matched) taken into `into`: 0 with its data there
// (`*read` bytes), the target's AMS or ADS error, or -1 for a frame that is no answer to it.
LONG TakeReply(const nx::ads::AmsHeader& request, std::span<const std::uint8_t> frame, std::span<std::uint8_t> into,
               std::uint32_t* read);

class AdsConnection {
 public:
  explicit AdsConnection(const net::Endpoint& host);
  ~AdsConnection();
  AdsConnection(const AdsConnection&) = delete;
  AdsConnection& operator=(const AdsConnection&) = delete;

  // 0 with `into` filled (a read-write: its first `*read` bytes), the target's AMS or ADS
  // error, or the library's error of a request that got no reply.
  LONG Exchange(const AdsCall& call, DWORD timeoutMs, std::uint32_t* read = nullptr);
  // Closes the connection; the next request connects again.
  void Close();

 private:
  struct Link;
  // The link, with room for a reply of `replyBytes` (a link made again when it has too
  // little), its connect bounded by the call's time-out.
  Link& LinkFor(std::size_t replyBytes, DWORD timeoutMs);

  const net::Endpoint m_host;
  sync::OrderedMutex m_mutex{sync::LockLevel::kDriverLibrary};
  std::unique_ptr<Link> m_link;  // under m_mutex
  std::uint32_t m_invokeId = 0;  // under m_mutex: the last one used
};

}  // namespace nx::tcads

#include "drivers/mitsubishi/mel_eth/mc_link.h"

#include <vector>

#include "drivers/protocols/melsec/melsec_frames.h"

namespace nx::mitsubishi::mel_eth {
namespace {

constexpr std::uint8_t k3eRequestSubheader = 0x50;
constexpr std::uint8_t k3eResponseSubheader = 0xD0;
constexpr std::uint8_t k1eResponseBit = 0x80;
constexpr std::size_t k3eNetworkAt = 2;
constexpr std::size_t k3ePcAt = 3;

// A 3E reply says its length (an error reply with its error information); a 1E reply has the
// length its request asks for, or ends after its end code when that is not 0, and after the
// abnormal code that follows 0x5B.
kit::Framer::Result Frame3e(std::span<const std::uint8_t> bytes) {
  const auto length = melsec::Mc3eResponseLength(bytes);
  if (!length) return {};
  return {.status = kit::Framer::Status::Frame, .length = *length};
}

const std::vector<kit::ErrorReply> k1eErrors{
    {.offset = 1, .value = melsec::kMc1eAbnormal, .length = melsec::kMc1eResponseHead + 2},
    {.offset = 1, .value = 0, .length = melsec::kMc1eResponseHead, .unlike = true}};

}  // namespace

void McMatcher::OnRequest(std::span<const std::uint8_t> request) {
  if (request.empty()) return;
  m_is3e = request[0] == k3eRequestSubheader;
  m_subheader = m_is3e ? k3eResponseSubheader : static_cast<std::uint8_t>(request[0] | k1eResponseBit);
  if (m_is3e && request.size() > k3ePcAt) m_route = {request[k3eNetworkAt], request[k3ePcAt]};
}

kit::Matcher::Verdict McMatcher::Judge(std::span<const std::uint8_t> frame) {
  if (frame.empty() || frame[0] != m_subheader) return Verdict::FailTry;
  // A 3E response comes back with the request's network and PC numbers.
  if (m_is3e && (frame.size() <= k3ePcAt || frame[k3eNetworkAt] != m_route.first || frame[k3ePcAt] != m_route.second)) {
    return Verdict::FailTry;
  }
  return Verdict::Accept;
}

McParts::McParts()
    : framer3e(Frame3e, melsec::kMcMaxFrame),
      framer1e(k1eErrors),
      framer({{.value = k3eResponseSubheader, .framer = &framer3e},
              {.value = k1eResponseBit, .mask = k1eResponseBit, .framer = &framer1e}}) {}

kit::LinkRules McParts::Rules(bool udp) {
  kit::LinkRules rules = udp ? kit::DatagramRules() : kit::LinkRules{};
  rules.receiveCapacity = melsec::kMcMaxFrame;
  rules.drainBeforeSend = true;
  rules.closeOnTimeOut = true;
  rules.maxBadReplies = 0;
  return rules;
}

}  // namespace nx::mitsubishi::mel_eth

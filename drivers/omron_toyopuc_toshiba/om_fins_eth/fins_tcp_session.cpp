/*
 * Holds the state that lets one TCP link carry either bare FINS frames or FINS/TCP. Use picks the
 * mode, SetUpFrame and JudgeSetUp run the node exchange, and FillRequest then patches and wraps
 * each request with the nodes obtained. OnClosed drops those nodes, so each connection needs its
 * own exchange.
 */
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/fins_tcp_session.h"

namespace nx::omron::fins_eth {
namespace {

constexpr std::size_t kDestinationNetworkAt = 3;
constexpr std::size_t kDestinationNodeAt = 4;
constexpr std::size_t kSourceNodeAt = 7;

}  // namespace

bool FinsTcpSession::Use(bool on, std::uint8_t clientNode) {
  const bool wasOn = m_on.exchange(on);
  const std::uint8_t asked = m_asked.exchange(clientNode);
  // A changed node matters only with FINS/TCP on: from 10 to 12 gives true when on, false when
  // off.
  return wasOn != on || (on && asked != clientNode);
}

std::vector<std::uint8_t> FinsTcpSession::SetUpFrame(std::size_t step) {
  if (step > 0 || !m_on.load()) return {};
  m_refusal.store(0);
  return FinsTcpNodeRequest(m_asked.load());
}

kit::Matcher::Verdict FinsTcpSession::JudgeSetUp(std::size_t, std::span<const std::uint8_t> frame) {
  const FinsTcpRead read = ReadFinsTcp(frame);
  m_refusal.store(read.cause == FinsTcpCause::Error ? read.error : 0);
  m_nodes = FinsTcpNodesOf(read);
  return m_nodes ? kit::Matcher::Verdict::Accept : kit::Matcher::Verdict::FailNoRetry;
}

bool FinsTcpSession::FillRequest(std::vector<std::uint8_t>& request) {
  if (!m_on.load()) return false;
  // A size above 7 also covers the lower offsets 3 and 4.
  if (m_nodes && request.size() > kSourceNodeAt) {
    request[kSourceNodeAt] = m_nodes->client;
    if (request[kDestinationNetworkAt] == 0) request[kDestinationNodeAt] = m_nodes->server;
  }
  // Wrapping comes last, since the offsets above count from the start of the bare frame.
  request = FinsTcpFrame(request);
  return true;
}

std::optional<std::span<const std::uint8_t>> FinsPartOf(std::span<const std::uint8_t> frame) {
  if (!IsFinsTcp(frame)) return frame;
  const FinsTcpRead read = ReadFinsTcp(frame);
  if (read.cause != FinsTcpCause::Ok || read.command != kFinsTcpFrameSend) return std::nullopt;
  return read.body;
}

}  // namespace nx::omron::fins_eth

#include "drivers/plc_protocols/drv_opto22_tcp/opto_link.h"

#include "drivers/kit/transport/datagram_client.h"
#include "drivers/protocols/optommp/packets.h"

namespace nx::opto22 {
namespace {

namespace engine = protocols::opto22_engine;
namespace mmp = protocols::optommp;

// A response whose code (the high nibble of byte 6) is not 0: its 12-byte header alone.
constexpr kit::ErrorReply kCodedResponse{
    .offset = 6, .mask = 0xF0, .value = 0, .length = mmp::kWriteResponseBytes, .unlike = true};

}  // namespace

OptoFramer::OptoFramer() : m_mmp(kCodedResponse) {}

void OptoFramer::Expect(const ReplyExpected& expected) {
  m_engine.store(expected.protocol == LinkProtocol::Engine);
  m_mmp.Expect(expected.responseBytes);
  m_kind.store(static_cast<int>(expected.kind));
  m_batchNumber.store(expected.batchNumber);
}

kit::Framer::Result OptoFramer::Scan(std::span<const std::uint8_t> bytes) const {
  if (!m_engine.load()) return m_mmp.Scan(bytes);
  const auto kind = static_cast<engine::ReplyKind>(m_kind.load());
  const std::size_t length = engine::ReplyLength(kind, m_batchNumber.load(), bytes);
  if (length != 0) return {Status::Frame, length};
  if (bytes.size() >= engine::kMaxReplyBytes) return {Status::Bad, 0};
  return {Status::NeedMore, 0};
}

void OptoMatcher::OnRequest(std::span<const std::uint8_t> request) {
  if (request.size() > 2) m_label = request[2] >> 2;
}

kit::Matcher::Verdict OptoMatcher::Judge(std::span<const std::uint8_t> frame) {
  if (m_engine.load()) return Verdict::Accept;
  const mmp::Request asked{.label = m_label, .data = {}};
  const mmp::Response response = mmp::CheckResponse(asked, frame);
  return response.cause == mmp::ResponseCause::Foreign ? Verdict::Drop : Verdict::Accept;
}

kit::LinkRules OptoLinkParts::Rules(bool udp) {
  kit::LinkRules rules = udp ? kit::DatagramRules() : kit::LinkRules{};
  rules.drainBeforeSend = true;
  rules.receiveCapacity = engine::kMaxReplyBytes;
  rules.maxBadReplies = 0;
  return rules;
}

}  // namespace nx::opto22

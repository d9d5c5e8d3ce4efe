#include "drivers/plc_protocols/drv_opto22_tcp/opto_link.h"

#include "drivers/kit/transport/datagram_client.h"
#include "drivers/protocols/optommp/packets.h"

namespace nx::opto22 {
namespace {

namespace engine = protocols::opto22_engine;
namespace mmp = protocols::optommp;

constexpr std::uint8_t kReadResponseCode = 0x7;
// How long a refused read's 12 bytes wait for the four more of a 16-byte header.
constexpr std::uint32_t kRefusalGapMs = 20;

// A response whose code (the high nibble of byte 6) is not 0 carries no data: 12 bytes, or for
// a read 16 where the unit sends the length field too.
bool Refused(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= mmp::kWriteResponseBytes && (bytes[6] & 0xF0) != 0;
}
bool RefusedRead(std::span<const std::uint8_t> bytes) { return Refused(bytes) && bytes[3] >> 4 == kReadResponseCode; }

}  // namespace

void OptoFramer::Expect(const ReplyExpected& expected) {
  m_engine.store(expected.protocol == LinkProtocol::Engine);
  m_datagram.store(expected.datagram);
  m_mmp.Expect(expected.responseBytes);
  m_kind.store(static_cast<int>(expected.kind));
  m_batchNumber.store(expected.batchNumber);
}

kit::Framer::Result OptoFramer::Scan(std::span<const std::uint8_t> bytes) const {
  if (!m_engine.load()) {
    if (RefusedRead(bytes)) {
      if (bytes.size() >= mmp::kHeaderBytes) return {Status::Frame, mmp::kHeaderBytes};
      return m_datagram.load() ? Result{Status::Frame, mmp::kWriteResponseBytes} : Result{};
    }
    if (Refused(bytes)) return {Status::Frame, mmp::kWriteResponseBytes};
    return m_mmp.Scan(bytes);
  }
  const auto kind = static_cast<engine::ReplyKind>(m_kind.load());
  const std::size_t length = engine::ReplyLength(kind, m_batchNumber.load(), bytes);
  if (length != 0) return {Status::Frame, length};
  if (bytes.size() >= engine::kMaxReplyBytes) return {Status::Bad, 0};
  return {Status::NeedMore, 0};
}

kit::Framer::Result OptoFramer::AtEnd(std::span<const std::uint8_t> bytes, End) const {
  if (!m_engine.load() && RefusedRead(bytes)) return {Status::Frame, mmp::kWriteResponseBytes};
  return {};
}

std::uint32_t OptoFramer::QuietGapMs() const { return m_engine.load() ? 0 : kRefusalGapMs; }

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

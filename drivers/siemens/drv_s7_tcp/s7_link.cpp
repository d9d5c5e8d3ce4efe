#include "drivers/siemens/drv_s7_tcp/s7_link.h"

#include "drivers/protocols/s7/iso_transport.h"
#include "drivers/protocols/s7/netlink_frames.h"
#include "drivers/siemens/drv_s7_tcp/models.h"

namespace nx::s7tcp {
namespace {

namespace s7 = nx::protocols::s7;

constexpr std::size_t kJobFunctionAt = 17;
constexpr std::size_t kJobItemsAt = 18;
constexpr std::uint16_t kLastNetLinkReference = 255;

// The TPKT length counts the whole packet; one shorter than a data TPDU or longer than the
// receive buffer is no packet of this connection.
const kit::LengthFieldFramer kTpkt{{.headerLength = s7::kTpktHeaderBytes,
                                    .offset = 2,
                                    .width = 2,
                                    .adjust = -static_cast<std::ptrdiff_t>(s7::kTpktHeaderBytes),
                                    .minFrame = s7::kShortestTpkt,
                                    .maxFrame = s7::kLongestTpkt}};
// The length byte counts what follows the 8-byte header; every reply has 16 bytes at least.
const kit::LengthFieldFramer kNetLink{{.headerLength = s7::kNetLinkHeaderBytes,
                                       .offset = 2,
                                       .width = 1,
                                       .minFrame = s7::kNetLinkRequestBytes,
                                       .maxFrame = s7::kNetLinkHeaderBytes + 255}};

}  // namespace

const kit::Framer& TpktFramer() { return kTpkt; }
const kit::Framer& NetLinkFramer() { return kNetLink; }

kit::LinkRules S7LinkRules(DWORD connectTimeoutMs, DWORD socketTimeoutMs) {
  return {.connectTimeoutMs = connectTimeoutMs,
          .idleCloseMs = socketTimeoutMs,
          .drainBeforeSend = true,
          .receiveCapacity = s7::kLongestTpkt};
}

std::uint16_t PduReferences::Next() {
  m_current = m_netLink && m_current == kLastNetLinkReference ? 0 : static_cast<std::uint16_t>(m_current + 1);
  return m_current;
}

void S7ReplyMatcher::OnRequest(std::span<const std::uint8_t> request) {
  if (m_netLink) {
    m_reference = request.size() > 3 ? request[3] : 0;
    m_function = request.size() > 6 ? request[6] : 0;
    return;
  }
  m_reference = request.size() > 12 ? static_cast<std::uint16_t>(request[11] << 8 | request[12]) : 0;
  m_function = request.size() > kJobFunctionAt ? request[kJobFunctionAt] : 0;
  m_items = request.size() > kJobItemsAt ? request[kJobItemsAt] : 0;
}

kit::Matcher::Verdict S7ReplyMatcher::Judge(std::span<const std::uint8_t> frame) {
  if (m_netLink) {
    const s7::NetLinkReply reply = s7::CheckNetLinkReply(frame, static_cast<std::uint8_t>(m_reference),
                                                         static_cast<s7::NetLinkFunction>(m_function), false);
    if (reply.verdict == s7::NetLinkVerdict::Ignore) return Verdict::Drop;
    return frame.size() > 3 && frame[3] == m_reference ? Verdict::Accept : Verdict::FailTry;
  }
  switch (s7::CheckJobReply(frame, kCotpSourceReference, m_reference, m_function, m_items).verdict) {
    case s7::ReplyVerdict::Ignore:
      return Verdict::Drop;
    case s7::ReplyVerdict::LaterReference:
    case s7::ReplyVerdict::Malformed:
      return Verdict::FailTry;
    default:
      // Good, refused or with an error class: the job's end, for the transaction to tell.
      return Verdict::Accept;
  }
}

S7Partner PartnerOf(int model, std::uint16_t localTsap, std::uint16_t remoteTsap, std::uint32_t linkType,
                    std::uint8_t rack, std::uint8_t slot) {
  if (IsNetLinkModel(model)) return {.netLink = true};
  if (model == kS7200) return {.callingTsap = localTsap, .calledTsap = remoteTsap};
  return {.callingTsap = s7::kCpuCallingTsap, .calledTsap = s7::CpuCalledTsap(linkType, rack, slot)};
}

std::vector<std::uint8_t> S7Session::SetUpFrame(std::size_t step) {
  if (m_partner.netLink) return {};
  if (step == 0) {
    m_fault.reset();
    return s7::ConnectionRequest(kCotpSourceReference, m_partner.callingTsap, m_partner.calledTsap);
  }
  if (step == 1) return s7::SetupCommunication(m_references.Next());
  return {};
}

kit::Matcher::Verdict S7Session::JudgeSetUp(std::size_t step, std::span<const std::uint8_t> frame) {
  SetUpFault fault{.step = step};
  if (step == 0) {
    const s7::ConnectionConfirm confirm = s7::CheckConnectionConfirm(frame, kCotpSourceReference);
    if (confirm.verdict == s7::TransportVerdict::Good) return kit::Matcher::Verdict::Accept;
    fault.transportCause = confirm.cause;
    m_fault = fault;
    return kit::Matcher::Verdict::FailNoRetry;
  }
  const s7::JobReply reply =
      s7::CheckJobReply(frame, kCotpSourceReference, m_references.Current(), s7::kFunctionSetup, 0);
  if (reply.verdict == s7::ReplyVerdict::Good) return kit::Matcher::Verdict::Accept;
  if (reply.verdict == s7::ReplyVerdict::Ignore) return kit::Matcher::Verdict::Drop;
  fault.transportCause = reply.transportCause;
  fault.errorClass = reply.errorClass;
  fault.errorCode = reply.errorCode;
  m_fault = fault;
  return kit::Matcher::Verdict::FailNoRetry;
}

std::vector<std::uint8_t> S7Session::ReleaseFrame() {
  if (!m_partner.netLink || !m_release) return {};
  const std::uint8_t station = *m_release;
  m_release.reset();
  return s7::NetLinkRelease(static_cast<std::uint8_t>(m_references.Next()), station);
}

}  // namespace nx::s7tcp

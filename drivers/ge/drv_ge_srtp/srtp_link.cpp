#include "drivers/ge/drv_ge_srtp/srtp_link.h"

#include "drivers/ge/drv_ge_srtp/strings.h"
#include "drivers/protocols/ge/srtp_frames.h"

namespace nx::ge::srtp {

namespace ge = nx::protocols::ge;

kit::Framer::Result SrtpFramer::Scan(std::span<const std::uint8_t> bytes) const {
  const ge::SrtpFrameLength length = ge::MeasureSrtpReply(bytes);
  switch (length.status) {
    case ge::SrtpLength::NeedMore:
      return {};
    case ge::SrtpLength::TooLong:
      return {Status::Bad, length.length};
    case ge::SrtpLength::Whole:
      break;
  }
  if (bytes.size() < length.length) return {};
  return {Status::Frame, length.length};
}

std::vector<std::uint8_t> SrtpSession::SetUpFrame(std::size_t step) {
  if (step == 0) {
    const ge::SrtpHeader hello = ge::BuildSrtpHello();
    return {hello.begin(), hello.end()};
  }
  if (step == 1) {
    const ge::SrtpHeader startUp = ge::BuildSrtpStartUp(m_type.load());
    return {startUp.begin(), startUp.end()};
  }
  return {};
}

kit::Matcher::Verdict SrtpSession::JudgeSetUp(std::size_t step, std::span<const std::uint8_t> frame) {
  const bool good = step == 0 ? ge::IsSrtpHelloReply(frame) : ge::IsSrtpStartUpReply(frame);
  return good ? kit::Matcher::Verdict::Accept : kit::Matcher::Verdict::FailNoRetry;
}

SrtpMatcher::SrtpMatcher()
    : m_numbers(
          {.field = {.offset = 2, .width = 2, .bigEndian = false}, .staleWindow = 1, .mismatch = Verdict::FailTry}) {}

kit::Matcher::Verdict SrtpMatcher::Judge(std::span<const std::uint8_t> frame) {
  if (frame.size() < ge::kSrtpHeaderBytes || frame[0] != 0x03) return Verdict::FailTry;
  return m_numbers.Judge(frame);
}

kit::LinkRules SrtpLinkRules(DWORD connectTimeoutMs) {
  kit::LinkRules rules;
  rules.connectTimeoutMs = connectTimeoutMs;
  rules.receiveCapacity = ge::kSrtpHeaderBytes + ge::kSrtpMaxReplyData;
  rules.drainBeforeSend = true;
  rules.closeOnTimeOut = true;
  rules.maxBadReplies = 0;
  return rules;
}

SrtpLink::SrtpLink(kit::EventLoop& loop, CChannel* channel, kit::LinkHandlers handlers)
    : m_owner(channel, {.id = strings::kBindFailed}, std::move(handlers)),
      m_client(loop, m_owner, m_framer, m_matcher, SrtpLinkRules(3000)) {
  m_client.SetSession(&m_session);
}

SrtpLink::~SrtpLink() = default;

kit::Link& SrtpLink::For(DWORD connectTimeoutMs, std::uint8_t startUpType) {
  if (m_connectTimeoutMs != connectTimeoutMs) {
    if (m_connectTimeoutMs != 0) m_client.CloseSoon();
    m_client.SetRules(SrtpLinkRules(connectTimeoutMs));
    m_connectTimeoutMs = connectTimeoutMs;
  }
  m_session.SetStartUpType(startUpType);
  return m_client;
}

}  // namespace nx::ge::srtp

/*
 * Supplies the GE rules that the shared link code is built on: where a reply ends, which two
 * frames open a connection and what answers they need, and which reply belongs to an attempt. The
 * start-up type is the state other threads may set, hence atomic; the rest works on the bytes it
 * is handed.
 */
#include "drivers/ge/drv_ge_srtp/srtp_link.h"

#include "drivers/protocols/ge/srtp_frames.h"

namespace nx::ge::srtp {

namespace ge = nx::protocols::ge;

// An empty result asks for more bytes, both while the length cannot be told and while the frame is
// incomplete: a header announcing 100 data bytes makes 156, so 120 received bytes still wait.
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
    // The type is read when the frame is built, so one set later counts from the next connect.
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
  // The size is checked first, as byte 0 and the sequence number are read from the frame.
  if (frame.size() < ge::kSrtpHeaderBytes || frame[0] != 0x03) return Verdict::FailTry;
  return m_numbers.Judge(frame);
}

kit::LinkRules SrtpLinkRules(DWORD connectTimeoutMs) {
  kit::LinkRules rules;
  rules.connectTimeoutMs = connectTimeoutMs;
  // Room for the largest reply: 56 + 4096 = 4152 bytes.
  rules.receiveCapacity = ge::kSrtpHeaderBytes + ge::kSrtpMaxReplyData;
  rules.drainBeforeSend = true;
  rules.closeOnTimeOut = true;
  rules.maxBadReplies = 0;
  return rules;
}

kit::LinkRules SrtpParts::Rules(bool) { return SrtpLinkRules(kit::LinkRules{}.connectTimeoutMs); }

}  // namespace nx::ge::srtp

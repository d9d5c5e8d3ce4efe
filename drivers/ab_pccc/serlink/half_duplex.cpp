// The half-duplex turns of the serial driver's channel (Half Duplex Master and KF2/KF3): the
// message goes until the slave acknowledges it, then the slave is polled for its reply. A
// slave with nothing to send yet answers DLE EOT and is polled again after the channel's slave
// poll delay; when its polls run out the request is built again with a new transaction number,
// while attempts last. A master whose message is never acknowledged polls anyway.
#include <algorithm>

#include "drivers/ab_pccc/serlink/engine.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::serlink {

using Heard = Df1LinkReceiver::Heard;

// While the message waits for its acknowledgement only DLE ACK counts; after a poll, the
// slave's reply or its DLE EOT.
kit::SerialReceiver::Result CDf1Channel::FeedHalfDuplex() const {
  switch (m_heard) {
    case Heard::Ack:
      return m_polling ? Result::Pending : Result::Frame;
    case Heard::Eot:
    case Heard::Message:
      return m_polling ? Result::Frame : Result::Pending;
    default:
      return Result::Pending;
  }
}

kit::SerialClient::Verdict CDf1Channel::OnHalfDuplexUnit() {
  switch (m_heard) {
    case Heard::Ack:
      m_ackReceived = true;
      m_checkErrorSeen = false;
      StartPolls();
      return Verdict::Done;
    case Heard::Eot:
      return OnEndOfTransmission();
    default:
      break;
  }
  if (!m_receiver.CheckOk()) {
    // The slave keeps its reply until it is acknowledged: the next poll brings it again.
    if (Master().SpendAttempt()) {
      m_checkErrorSeen = true;
      Poll(0);
    } else {
      Fail(Df1Failure::Checksum);
    }
    return Verdict::Done;
  }
  const Verdict verdict = OnMessage();
  Master().SendLinkBytes(pccc::kDleAck);
  return verdict;
}

kit::SerialClient::Verdict CDf1Channel::OnEndOfTransmission() {
  if (m_polls.Spend()) {
    Poll(static_cast<std::uint32_t>(std::max(0, m_settings.slavePollDelayMs)));
  } else if (Master().SpendAttempt()) {
    BuildRequest(Record());
  } else if (m_ackReceived) {
    Fail(m_checkErrorSeen ? Df1Failure::Checksum : Df1Failure::SourceEmpty);
  } else {
    FailUnanswered();
  }
  Master().SendLinkBytes(pccc::kDleAck);
  return Verdict::Done;
}

// The message's attempts are used up without an acknowledgement: the slave may have taken it
// all the same, so it is polled, with the attempts afresh.
void CDf1Channel::PollForReply() {
  BeginTransaction();
  m_ackReceived = false;
  m_checkErrorSeen = false;
  StartPolls();
}

// The first poll of the message taken, its polls afresh: as many as the device has attempts.
void CDf1Channel::StartPolls() {
  m_polls = kit::RequestAttempts::Of(*Record()->device);
  Poll(0);
}

void CDf1Channel::Poll(std::uint32_t delayMs) {
  m_polling = true;
  const std::size_t length = pccc::BuildPoll(m_lineStation, m_poll);
  Master().SetFrame(std::span<const std::uint8_t>(m_poll.data(), length), {.delayMs = delayMs});
}

// A slave that never took the message and has nothing to send: the framework's own failure.
void CDf1Channel::FailUnanswered() {
  CScanTag* const record = Record();
  if (m_isWrite) {
    FailWriteByFramework();
    return;
  }
  if (record->dataType == DATATYPE_STRING) {
    FwTagInvalidate(record, nullptr, nullptr);
  } else {
    FwReadFailed(record, false, false);
  }
  End();
}

}  // namespace nx::serlink

#include "drivers/ge/drv_ge_snp/engine.h"

#include <algorithm>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/ge/common/serial/invalid_tag.h"
#include "drivers/ge/common/serial/read_completion.h"
#include "drivers/ge/common/serial/serial_requests.h"
#include "drivers/ge/common/serial/tag_fields.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::ge {
namespace {

namespace snp = protocols::ge;

// After a time-out the request starts over at once (the attach), with no wait for a late reply
// to the frame that timed out: the attach puts the controller back in step.
constexpr kit::SerialMasterRules kRules{.quietTimeouts = 0, .lateReplyTimeouts = 1};

constexpr std::uint32_t kBreakCharacters = 10;
constexpr std::uint32_t kAttachWaitMs = 150;
constexpr std::uint32_t kModemAttachWaitMs = 250;
// The port refuses a send while the break is still pending: the third refusal in a row fails
// the request.
constexpr int kAttachRefusals = 3;
constexpr std::size_t kAckBytes = 2;
constexpr std::size_t kReceiveCapacity = 1024;
constexpr std::uint8_t kAckFrame[] = {snp::kSnpAck, 0x00};
constexpr std::uint8_t kWriteLevel = 2;
constexpr std::uint8_t kReadLevel = 1;

std::u16string IdOf(CDevice* device) {
  const WCHAR* id = device != nullptr ? device->GetStringId() : nullptr;
  return id != nullptr ? std::u16string(id) : std::u16string();
}

}  // namespace

CSnpChannel::CSnpChannel(kit::ChannelSlot slot)
    : SerialChannel(std::move(slot), *this, kRules), m_generation(Context()) {}

void CSnpChannel::DecodeTagValue(CScanTag* record) { DecodeGeSerialMember(*record); }

// ---- requests ----

kit::SerialClient::Taken CSnpChannel::Serve(CScanTag& record) {
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) return ServeFromBlock(record);
  Hold(record);
  m_completed = false;
  if (!BuildRequest(&record)) {
    Fail();
    return Taken::ServedLocally;
  }
  CDevice* device = record.device;
  Open();
  if (!m_attached || IdOf(device) != m_attachedId) {
    SetAttach();
  } else if (record.flags.writeRequest && m_level != kWriteLevel) {
    m_wantedLevel = kWriteLevel;
    SetPrivilege();
  } else {
    SetRequest(0);
  }
  return Taken::Started;
}

// The request mailbox's contents, and a write's text buffer; false for a write without an
// encoding or a text longer than a text buffer holds.
bool CSnpChannel::BuildRequest(CScanTag* record) {
  m_text.clear();
  if (!record->flags.writeRequest) {
    const GeSerialSpan span = GeSerialReadSpan(*record);
    m_request = {
        .service = snp::kSnpReadMemory, .selector = span.selector, .offset = span.offset, .length = span.length};
    m_shortData.clear();
    return true;
  }
  const auto write = GeSerialWriteOf(*record);
  if (!write || write->data.size() > snp::kSnpMaxTextData) return false;
  m_request = {.service = snp::kSnpWriteMemory,
               .selector = write->span.selector,
               .offset = write->span.offset,
               .length = write->span.length};
  if (write->block) {
    m_text = snp::BuildSnpTextBuffer(write->data);
    m_shortData.clear();
  } else {
    m_shortData = write->data;
  }
  return true;
}

void CSnpChannel::SetStep(Step step, std::span<const std::uint8_t> frame, std::size_t expected, std::uint32_t delayMs,
                          bool noReply) {
  m_step = step;
  m_expected = expected;
  m_ackSeen = false;
  Master().SetFrame(frame, {.delayMs = delayMs, .noReply = noReply});
}

// A break of 10 character times, then the attach once the break and the attach wait are over.
void CSnpChannel::SetAttach() {
  m_attached = false;
  m_level = 0;
  m_attachedId = IdOf(Record()->device);
  const snp::SnpAttachFrame attach = snp::BuildSnpAttach(m_attachedId);
  m_step = Step::Attach;
  m_expected = snp::kSnpAttachBytes;
  const bool modem = Channel() != nullptr && Channel()->IsUsingModem();
  Master().SetFrame(attach, {.delayMs = modem ? kModemAttachWaitMs : kAttachWaitMs,
                             .breakCharacters = kBreakCharacters,
                             .delayAfterBreak = true,
                             .refusedSends = kAttachRefusals});
}

void CSnpChannel::SetPrivilege() {
  m_mailbox = snp::BuildSnpPrivilegeRequest(m_sequence++, m_wantedLevel);
  SetStep(Step::Privilege, m_mailbox, kAckBytes, m_turnaroundMs);
}

void CSnpChannel::SetRequest(std::uint32_t delayMs) {
  m_request.sequence = m_sequence++;
  m_mailbox = m_text.empty() ? snp::BuildSnpMailboxRequest(m_request, m_shortData)
                             : snp::BuildSnpTextRequest(
                                   m_request, static_cast<std::uint16_t>(m_text.size() - snp::kSnpTextOverhead));
  SetStep(Step::Request, m_mailbox, kAckBytes, delayMs);
}

// The channel's acknowledge of a reply, after the turnaround delay; then the text buffer the
// reply announced, or the end of the request.
void CSnpChannel::SetAck(Step step, std::size_t textBytes) {
  SetStep(step, kAckFrame, textBytes, m_turnaroundMs, textBytes == 0);
}

// ---- replies ----

kit::SerialReceiver::Result CSnpChannel::Feed(std::uint8_t byte, std::size_t) {
  if (m_received.size() < kReceiveCapacity) m_received.push_back(byte);
  return m_received.size() >= m_expected && m_expected > 0 ? Result::Frame : Result::Progress;
}

kit::SerialClient::Verdict CSnpChannel::Awaiting(std::size_t bytes) {
  m_ackSeen = true;
  m_expected = bytes;
  m_received.clear();
  return Verdict::Awaiting;
}

kit::SerialClient::Verdict CSnpChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  switch (m_step) {
    case Step::Attach:
      return OnAttachResponse();
    case Step::Privilege:
    case Step::Request:
    case Step::Text:
      if (m_ackSeen) return m_step == Step::Privilege ? OnPrivilegeReply() : OnReplyMailbox();
      // Anything but an acknowledge leaves the request to its time-out.
      if (m_received[0] != snp::kSnpAck) return Verdict::Foreign;
      if (m_step == Step::Request && !m_text.empty()) {
        SetStep(Step::Text, m_text, kAckBytes, m_turnaroundMs);
        return Verdict::Done;
      }
      return Awaiting(snp::kSnpMailboxBytes);
    case Step::ReplyAck:
      return OnTextBuffer();
    case Step::PrivilegeAck:
    case Step::TextAck:
      break;
  }
  return Verdict::Foreign;
}

kit::SerialClient::Verdict CSnpChannel::OnAttachResponse() {
  const auto reply = snp::ParseSnpAttachReply(std::span(m_received).first<snp::kSnpAttachBytes>());
  // A refusal or a bad check code waits for the time-out, which attaches again.
  if (reply.outcome != snp::SnpAttachOutcome::Attached) return Verdict::Foreign;
  m_attached = true;
  m_turnaroundMs = static_cast<std::uint32_t>(reply.turnaroundMs);
  const bool privileged = FieldsOf(*Record()).privilegeForReads;
  m_level = privileged ? 0 : kReadLevel;
  if (Record()->flags.writeRequest || privileged) {
    m_wantedLevel = Record()->flags.writeRequest ? kWriteLevel : kReadLevel;
    SetPrivilege();
  } else {
    SetRequest(m_turnaroundMs);
  }
  return Verdict::Done;
}

// A refused change fails the request at once; the attachment stays.
kit::SerialClient::Verdict CSnpChannel::OnPrivilegeReply() {
  const auto reply = snp::ParseSnpMailboxReply(std::span(m_received).first<snp::kSnpMailboxBytes>(), kReceiveCapacity);
  if (reply.kind != snp::SnpReplyKind::DataInMailbox) {
    Fail();
    return Verdict::Done;
  }
  m_level = m_wantedLevel;
  SetStep(Step::PrivilegeAck, kAckFrame, 0, m_turnaroundMs, true);
  return Verdict::Done;
}

kit::SerialClient::Verdict CSnpChannel::OnReplyMailbox() {
  const auto reply = snp::ParseSnpMailboxReply(std::span(m_received).first<snp::kSnpMailboxBytes>(), kReceiveCapacity);
  CScanTag& record = *Record();
  switch (reply.kind) {
    case snp::SnpReplyKind::BadFrame:
      Fail();
      return Verdict::Done;
    case snp::SnpReplyKind::BadLength:
      return Verdict::TimeOutNow;
    case snp::SnpReplyKind::DataInMailbox:
      FieldsOf(record).errorReported = false;
      if (record.flags.writeRequest) {
        kit::CompleteWriteWith(&record, {});
        m_completed = true;
      } else {
        CompleteWithData(std::span(reply.data)
                             .first(std::min<std::size_t>(reply.data.size(),
                                                          static_cast<std::size_t>(std::max(0, record.dataSize)))));
      }
      break;
    case snp::SnpReplyKind::DataInText:
      break;
    case snp::SnpReplyKind::Error:
      if (record.flags.writeRequest) {
        kit::FailRequest(&record);
      } else {
        FailGeSerialInvalidTag(record);
      }
      m_completed = true;
      break;
  }
  SetAck(Step::ReplyAck, reply.textBytes);
  return Verdict::Done;
}

// The text buffer the reply announced: the data of a read of more than 6 bytes, or what an
// error reply still sent, which is acknowledged and dropped.
kit::SerialClient::Verdict CSnpChannel::OnTextBuffer() {
  if (!m_completed) {
    const auto data = snp::ParseSnpTextBuffer(m_received);
    if (data && data->size() == static_cast<std::size_t>(std::max(0, Record()->dataSize)) && !data->empty()) {
      FieldsOf(*Record()).errorReported = false;
      CompleteWithData(*data);
    } else {
      kit::FailRequest(Record());
      m_completed = true;
    }
  }
  SetStep(Step::TextAck, kAckFrame, 0, m_turnaroundMs, true);
  return Verdict::Done;
}

// A read's data into the record; a text buffer may still follow an error reply.
void CSnpChannel::CompleteWithData(std::span<const std::uint8_t> data) {
  m_completed = true;
  CompleteGeSerialRead(*Record(), data);
}

void CSnpChannel::OnSentWithoutReply(kit::SerialMaster&) {
  if (m_step == Step::PrivilegeAck) {
    SetRequest(0);
    return;
  }
  EndRequest();
}

// Every time-out (and a bad announcement) starts the request over with a break and an attach.
// A request already reported (an error reply whose text buffer never came) just ends.
void CSnpChannel::OnRetry(kit::SerialMaster&) {
  if (Record() == nullptr) return;
  if (m_completed) {
    EndRequest();
    return;
  }
  SetAttach();
}

// The last attempt ran out: the request fails and the attachment is forgotten.
void CSnpChannel::OnTimedOut(kit::SerialMaster&) {
  Detach();
  if (!m_completed) kit::FailRequest(Record());
  EndRequest();
}

void CSnpChannel::Detach() {
  m_attached = false;
  m_level = 0;
}

void CSnpChannel::Fail() {
  kit::FailRequest(Record());
  EndRequest();
}

void CSnpChannel::EndRequest() {
  m_completed = false;
  End();
}

}  // namespace nx::ge

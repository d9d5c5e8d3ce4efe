#include "drivers/ge/drv_ge_snpx/engine.h"

#include <algorithm>
#include <cmath>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/ge/common/addressing/memory_types.h"
#include "drivers/ge/common/serial/invalid_tag.h"
#include "drivers/ge/common/serial/read_completion.h"
#include "drivers/ge/common/serial/serial_requests.h"
#include "drivers/ge/common/serial/tag_fields.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/protocols/ge/snp_frames.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::ge {
namespace {

namespace ge = protocols::ge;

// A bad or unexpected reply waits for a quiet line of one time-out, three at the most on a
// line that keeps chattering; a time-out's retry follows no late reply.
constexpr kit::SerialMasterRules kRules{.quietTimeouts = 1, .maxQuietPeriods = 3, .lateReplyTimeouts = 1};

constexpr std::uint32_t kBreakCharacters = 10;
constexpr std::uint32_t kAttachWaitMs = 50;
constexpr std::uint32_t kModemAttachWaitMs = 250;
constexpr std::uint32_t kBroadcastDelayMs = 50;
constexpr std::uint32_t kModemBroadcastDelayMs = 100;
// The port refuses a send while the break is still pending: the third refusal in a row fails
// the request.
constexpr int kAttachRefusals = 3;
constexpr std::size_t kGoAheadBytes = 15;
constexpr std::size_t kReceiveCapacity = 512;
constexpr std::uint8_t kReadReply = 0x81;
constexpr std::uint8_t kWriteReply = 0x82;
constexpr std::size_t kShortWriteBytes = 2;

const WCHAR* IdOf(CDevice* device) {
  const WCHAR* id = device != nullptr ? device->GetStringId() : nullptr;
  return id != nullptr ? id : u"";
}

}  // namespace

CSnpxChannel::CSnpxChannel(kit::ChannelSlot slot, const SnpxRadioModem& radio)
    : SerialChannel(std::move(slot), *this, kRules), m_radio(radio), m_generation(Context()) {}

void CSnpxChannel::DecodeTagValue(CScanTag* record) { DecodeGeSerialMember(*record); }

bool CSnpxChannel::OnModem() const { return Channel() != nullptr && Channel()->IsUsingModem(); }

// Radio-modem mode holds on channels that do not use a modem of the server.
bool CSnpxChannel::RadioMode() const { return m_radio.on && !OnModem(); }

// ---- requests ----

kit::SerialClient::Taken CSnpxChannel::Serve(CScanTag& record) {
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) return ServeFromBlock(record);
  Hold(record);
  if (!BuildRequest(&record)) {
    Fail();
    return Taken::ServedLocally;
  }
  Open();
  if (m_attached) {
    SetRequest(0);
  } else {
    SetAttach();
  }
  return Taken::Started;
}

// The X message, and a write's text buffer; false for a write without an encoding or a text
// longer than a text buffer holds.
bool CSnpxChannel::BuildRequest(CScanTag* record) {
  m_text.clear();
  ge::SnpxRequest request;
  if (!record->flags.writeRequest) {
    const GeSerialSpan span = GeSerialReadSpan(*record);
    request = {.code = ge::kSnpxRead, .selector = span.selector, .offset = span.offset, .length = span.length};
  } else {
    const auto write = GeSerialWriteOf(*record);
    if (!write || write->data.size() > ge::kSnpxMaxTextData) return false;
    request = {.code = ge::kSnpxWrite,
               .selector = write->span.selector,
               .offset = write->span.offset,
               .length = write->span.length};
    if (record->flags.isArray || write->data.size() > kShortWriteBytes) {
      m_text = ge::BuildSnpTextBuffer(write->data);
      request.textData = static_cast<std::uint16_t>(write->data.size());
    } else {
      std::copy(write->data.begin(), write->data.end(), request.shortData.begin());
    }
  }
  m_message = ge::BuildSnpxRequest(IdOf(record->device), request);
  return true;
}

// The break (a long one in radio-modem mode), the attach wait, then the broadcast attach.
void CSnpxChannel::SetAttach() {
  m_attached = false;
  m_step = Step::Attach;
  std::uint32_t characters = kBreakCharacters;
  std::uint32_t waitMs = OnModem() ? kModemAttachWaitMs : kAttachWaitMs;
  if (RadioMode()) {
    const double characterMs = Port().CharacterTimeMs();
    characters = characterMs > 0 ? static_cast<std::uint32_t>(std::floor(m_radio.breakMs / characterMs)) : 0;
    waitMs = m_radio.afterBreakMs;
  }
  const ge::SnpxMessage attach = ge::BuildSnpxBroadcastAttach();
  Master().SetFrame(attach, {.delayMs = waitMs,
                             .breakCharacters = characters,
                             .delayAfterBreak = true,
                             .noReply = true,
                             .refusedSends = kAttachRefusals});
}

void CSnpxChannel::SetRequest(std::uint32_t delayMs) {
  m_step = Step::Request;
  Master().SetFrame(m_message, {.delayMs = delayMs});
}

// The broadcast attach has gone: the X message after the broadcast delay.
void CSnpxChannel::OnSentWithoutReply(kit::SerialMaster&) {
  if (Record() == nullptr || m_step != Step::Attach) return;
  SetRequest(RadioMode() ? m_radio.broadcastDelayMs : OnModem() ? kModemBroadcastDelayMs : kBroadcastDelayMs);
}

// ---- replies ----

void CSnpxChannel::Listen() {
  m_received.clear();
  m_expected = m_step == Step::Request && !m_text.empty() ? kGoAheadBytes : 0;
}

// A final reply says its length in its 8th and 9th bytes; one longer than the receive buffer
// is whole at once, to be judged bad.
kit::SerialReceiver::Result CSnpxChannel::Feed(std::uint8_t byte, std::size_t) {
  m_received.push_back(byte);
  if (m_expected == 0 && m_received.size() == ge::kSnpxReplyHeadBytes) {
    const auto length = ge::SnpxReplyLength(m_received, kReceiveCapacity);
    if (!length) return Result::Frame;
    m_expected = *length;
  }
  return m_expected != 0 && m_received.size() >= m_expected ? Result::Frame : Result::Progress;
}

kit::SerialClient::Verdict CSnpxChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  if (m_step == Step::Request && !m_text.empty()) return OnGoAhead();
  return OnFinalReply();
}

kit::SerialClient::Verdict CSnpxChannel::OnGoAhead() {
  const ge::SnpxReply reply = ge::ParseSnpxReply(m_received);
  if (reply.kind != ge::SnpxReplyKind::GoAhead || reply.code != kWriteReply) return Verdict::TimeOutNow;
  m_step = Step::Text;
  Master().SetFrame(m_text);
  return Verdict::Done;
}

kit::SerialClient::Verdict CSnpxChannel::OnFinalReply() {
  const ge::SnpxReply reply = ge::ParseSnpxReply(m_received);
  if (reply.kind != ge::SnpxReplyKind::Final) return Verdict::TimeOutNow;
  CScanTag& record = *Record();
  const bool invalid = m_received.size() > 6 && reply.status == ge::kSnpxInvalidRequest;
  if (record.flags.writeRequest) {
    if (invalid) {
      Fail();
      return Verdict::Done;
    }
    if (reply.code != kWriteReply) return Verdict::TimeOutNow;
    FieldsOf(record).errorReported = false;
    m_attached = true;
    kit::CompleteWriteWith(&record, {});
    End();
    return Verdict::Done;
  }
  if (invalid) {
    FailGeSerialInvalidTag(record);
    End();
    return Verdict::Done;
  }
  if (reply.code != kReadReply || reply.data.size() != static_cast<std::size_t>(std::max(0, record.dataSize)))
    return Verdict::TimeOutNow;
  FieldsOf(record).errorReported = false;
  if (FieldsOf(record).memoryType != kGeRString) m_attached = true;
  CompleteGeSerialRead(record, reply.data);
  End();
  return Verdict::Done;
}

// In radio-modem mode, and while not attached, a retry breaks and attaches again.
void CSnpxChannel::OnRetry(kit::SerialMaster&) {
  if (Record() == nullptr) return;
  if (RadioMode()) m_attached = false;
  if (m_attached) {
    SetRequest(0);
  } else {
    SetAttach();
  }
}

void CSnpxChannel::OnTimedOut(kit::SerialMaster&) {
  m_attached = false;
  Fail();
}

void CSnpxChannel::Fail() {
  kit::FailRequest(Record());
  End();
}

}  // namespace nx::ge

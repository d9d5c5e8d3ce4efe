/*
 * Carries one tag's request at a time over the peripheral port and hands the outcome back to the
 * tag. Serve keeps the request and puts either the start-up bytes or the request's own frame on
 * the line; Feed collects the answer byte by byte, and OnFrame judges it once whole. m_kind links
 * them: it must be set before an answer is awaited, because Listen and Feed choose by it what to
 * expect. OnFrame may go straight on to SendRequest, after a start-up or between the steps of one
 * request. Failures other than a RUN mode refusal set m_startUpNeeded, which the next Serve acts
 * on.
 */
#include "drivers/omron_toyopuc_toshiba/om_toolbus_ser/engine.h"

#include <algorithm>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_end_codes.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_tag_fields.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/serial_requests.h"
#include "drivers/omron_toyopuc_toshiba/om_toolbus_ser/strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::omron::toolbus {
namespace {

// After a response the next request goes at once, without waiting for the timer.
constexpr kit::SerialMasterRules kRules{.nextRequestAtOnce = true};
constexpr std::uint8_t kStartUpAnswer = 0x01;

// The address goes before the device because the texts read "%s for device %s". A record without a
// tag is logged with an empty address.
void LogWithTag(UINT message, const CScanTag& record) {
  CString device;
  record.GetDeviceName(device);
  FwLogMessage(message, record.tag != nullptr ? record.tag->GetAddress() : u"", static_cast<const WCHAR*>(device));
}

}  // namespace

// SerialChannel is built before the receiver base, so at this point it may keep the reference to
// *this but must not call through it.
CToolbusChannel::CToolbusChannel(kit::ChannelSlot slot, const FinsOptions& options)
    : SerialChannel(std::move(slot), *this, kRules), m_options(options) {}

void CToolbusChannel::DecodeTagValue(CScanTag* record) { DecodeFinsTag(record); }

// ---- the request cycle ----

kit::SerialClient::Taken CToolbusChannel::Serve(CScanTag& record) {
  auto taken = TakeSerialRequest(record, m_options);
  if (!taken) return Taken::ServedLocally;
  Hold(record);
  m_request = std::move(taken->request);
  m_route = {.unit = taken->id.unit, .network = taken->id.network, .node = taken->id.node};
  Open(SerialTransactionOf(Channel()));
  // The flag is only ever raised here, so a start-up still owed after a failure isn't lost when
  // the IDs are unchanged.
  if (m_lastIds.Changed(record.device->GetDriverNum(), taken->id)) m_startUpNeeded = true;
  if (m_startUpNeeded) {
    // m_request stays as it is while the start-up runs; OnFrame sends it when the answer has come.
    m_kind = Kind::StartUp;
    m_frame.assign(std::begin(kToolbusStartUp), std::end(kToolbusStartUp));
    Master().SetFrame(m_frame);
    return Taken::Started;
  }
  SendRequest();
  // SendRequest returns Done even when the frame couldn't be set. The failure shows in the record,
  // which Fail has already let go.
  return Record() != nullptr ? Taken::Started : Taken::ServedLocally;
}

CToolbusChannel::Kind CToolbusChannel::KindOfRequest() const {
  switch (m_request.step) {
    case FinsRequest::Step::Write:
      return Kind::Write;
    case FinsRequest::Step::ReadWord:
      return Kind::ReadWord;
    case FinsRequest::Step::Read:
      break;
  }
  return Kind::Read;
}

kit::SerialClient::Verdict CToolbusChannel::SendRequest() {
  m_kind = KindOfRequest();
  // The frame carries the counter's value before the increment, so the first request has ID 0 and
  // 255 is followed by 0.
  m_frame = ToolbusFrame(m_route, m_serviceId++, m_request.command, m_request.parameters);
  if (!Master().SetFrame(m_frame)) {
    Fail();
    return Verdict::Done;
  }
  // Clears what was gathered for the step before, since this frame may follow a start-up or a word
  // read within the same request.
  Listen();
  return Verdict::Done;
}

void CToolbusChannel::OnTimedOut(kit::SerialMaster&) { Fail(); }

// ---- the receive path ----

void CToolbusChannel::Listen() {
  m_startUpAnswerBegun = false;
  m_response.Listen(m_kind == Kind::Read || m_kind == Kind::ReadWord);
}

kit::SerialReceiver::Result CToolbusChannel::Feed(std::uint8_t byte, std::size_t) {
  if (m_kind == Kind::StartUp) {
    // Other bytes are passed over while the answer is awaited.
    if (m_startUpAnswerBegun && byte == kStartUpAnswer) return Result::Frame;
    // A repeated first byte keeps the match open: AC AC 01 is accepted, but in AC 55 01 the 55
    // clears the flag and the 01 is passed over.
    m_startUpAnswerBegun = byte == kToolbusStartUp[0];
    return Result::Pending;
  }
  switch (m_response.Take(byte)) {
    case ToolbusResponseAssembler::Feed::Whole:
      return Result::Frame;
    case ToolbusResponseAssembler::Feed::Noise:
      // No response starts here: the line is left to fall quiet and the request to time out.
      return Result::Pending;
    case ToolbusResponseAssembler::Feed::Pending:
      break;
  }
  return Result::Progress;
}

kit::SerialClient::Verdict CToolbusChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  if (m_kind == Kind::StartUp) {
    // Cleared by the answer and not by the sending, so a start-up that got no answer is still
    // owed.
    m_startUpNeeded = false;
    return SendRequest();
  }
  // The sum comes before the end code, whose bytes mean nothing in a garbled response.
  if (!m_response.SumMatches()) return OnChecksumError();
  if (m_response.Main() != 0) return OnEndCode(m_response.Main(), m_response.Sub());
  // False means the request has a further step, such as the write that follows a word read; it
  // goes out under the same record.
  if (!CompletePassing(*Record(), m_request, m_response.Data(), m_options)) return SendRequest();
  End();
  return Verdict::Done;
}

// Retried while attempts remain; at the last the request fails with its own message.
kit::SerialClient::Verdict CToolbusChannel::OnChecksumError() {
  // Handing this to the master as a time-out lets its own count of attempts decide on the repeat.
  if (!Master().LastAttempt()) return Verdict::TimeOutNow;
  CScanTag& record = *Record();
  if (record.flags.writeRequest) {
    LogWithTag(strings::kWriteChecksum, record);
    FailFinsWrite(record, false, true);
  } else {
    FinsTagFields& fields = FinsFieldsOf(record);
    // A scanned tag would log this at every poll, so the tag's flag holds back the repeats; failed
    // writes are logged each time.
    if (!fields.errorReported) LogWithTag(strings::kReadChecksum, record);
    fields.errorReported = true;
    FwReadFailed(&record, true, true);
  }
  m_startUpNeeded = true;
  End();
  return Verdict::Done;
}

kit::SerialClient::Verdict CToolbusChannel::OnEndCode(std::uint8_t main, std::uint8_t sub) {
  CScanTag& record = *Record();
  // The controller has answered properly here, so the link isn't marked for a new start-up.
  if (record.flags.writeRequest && main == kRunModeMain && sub == kRunModeSub) {
    LogWithTag(strings::kRunMode, record);
    FailFinsWrite(record, false, false);
    End();
    return Verdict::Done;
  }
  LogEndCodeOnce(record, main, sub, EndCodeText::WithoutCodes);
  FailFinsRequest(record, true);
  m_startUpNeeded = true;
  End();
  return Verdict::Done;
}

// The request has failed: a write with message 2012, a read with the device's error; the link
// starts up again before the next request.
void CToolbusChannel::Fail() {
  // Must come before End, after which Record() no longer gives the request.
  kit::FailRequest(Record());
  m_startUpNeeded = true;
  End();
}

}  // namespace nx::omron::toolbus

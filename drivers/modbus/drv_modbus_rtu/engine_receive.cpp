// Answers: bytes go to the protocol library's RTU reply assembler (echo, leading and trailing
// bytes, the answer sized by the request), then the whole answer is checked before anything
// of it is used.
#include "drivers/modbus/drv_modbus_rtu/engine.h"
#include "drivers/protocols/modbus/mbap_framing.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_rtu {

// The answer is awaited as the line brings it: the echo of the request with its leading and
// trailing bytes (repeated-message rejection), leading bytes, the frame, trailing bytes. Omni
// text transfers have none of them.
void CModbusChannel::Listen() {
  if (ServingOmniText()) {
    m_reply.Expect(OmniReplySizer(), {.mbapHead = m_tcpFraming});
    return;
  }
  const std::size_t echo = m_rejectRepeated ? m_frameLength + m_trailingBytes + m_leadingBytes : 0;
  m_reply.Expect(
      nx::modbus::PduSizer::ForTransaction(*m_request),
      {.echoBytes = echo, .leadingBytes = m_leadingBytes, .trailingBytes = m_trailingBytes, .mbapHead = m_tcpFraming});
}

void CModbusChannel::ListenAgain() { m_reply.Restart(); }

nx::kit::SerialReceiver::Result CModbusChannel::Feed(std::uint8_t byte, std::size_t pending) {
  return m_reply.Feed(byte, pending) == nx::modbus::RtuReplyAssembler::Result::Reply ? Result::Frame : Result::Pending;
}

nx::kit::SerialClient::Verdict CModbusChannel::OnFrame(nx::kit::SerialMaster&, std::size_t) {
  return ServingOmniText() ? ProcessOmniResponse() : ProcessResponse();
}

// With Modbus TCP framing: the unit and PDU of an answer that carries the transaction sent
// last; nothing for any other answer. Without: the frame as it came.
std::optional<std::span<const BYTE>> CModbusChannel::WithoutTcpHeader(std::span<const BYTE> frame) const {
  if (!m_tcpFraming) return frame;
  const std::optional<nx::modbus::MbapHeader> header = nx::modbus::ReadMbapHeader(frame);
  if (!header || header->transaction != m_transactionId) return std::nullopt;
  return frame.subspan(nx::modbus::kMbapHeaderLength - 1);
}

nx::kit::SerialClient::Verdict CModbusChannel::ProcessResponse() {
  const std::optional<std::span<const BYTE>> frame = WithoutTcpHeader(m_reply.Frame());
  // Another transaction's or station's answer: the wait goes on.
  if (!frame || frame->empty() || (*frame)[0] != m_unit) return Verdict::Foreign;
  if (!m_tcpFraming && nx::modbus::Crc16(*frame) != m_reply.ReceivedCrc()) return BadFrame(true);
  const nx::modbus::Verdict verdict = nx::modbus::CheckPdu(*m_request, frame->subspan(1));
  if (verdict.cause == nx::modbus::Cause::Exception) {
    HandleException(verdict.exceptionCode);
    return Verdict::Done;
  }
  if (verdict.cause != nx::modbus::Cause::Ok) return BadFrame(false);
  if (m_rmwPending) return ContinueReadModifyWrite(verdict.data);
  if (m_isWrite) {
    CompleteWrite();
  } else {
    DeliverReadData(verdict.data);
  }
  return Verdict::Done;
}

nx::kit::SerialClient::Verdict CModbusChannel::ContinueReadModifyWrite(std::span<const BYTE> data) {
  if (data.size() < 2) return BadFrame(false);
  const std::uint16_t value = nx::modbus::GetU16(data.first<2>(), DataOrder(TagFields(*Record())));
  m_rmwPending = false;
  m_isWrite = true;
  if (!SetFrame(BuildWriteRequest(*Record(), value))) FailWrite(true, false);
  return Verdict::Done;
}

// A frame with a bad CRC, function code or byte count uses an attempt; the last one fails the
// request without counting against the device.
nx::kit::SerialClient::Verdict CModbusChannel::BadFrame(bool badCrc) {
  if (!Master().LastAttempt()) return Verdict::TimeOutNow;
  if (m_isWrite || m_rmwPending) {
    ReportUnexpectedResponse();
    FailWrite(false, false);
    return Verdict::Done;
  }
  ModbusTagFields& f = TagFields(*Record());
  if ((f.options & option::kReportUnexpected) != 0) ReportUnexpectedResponse();
  if (badCrc) {
    f.options &= ~option::kReportUnexpected;
  } else {
    f.options |= option::kReportException | option::kReportUnexpected;
  }
  if (ServingOmniText()) EndOmniTransfer();
  FwReadFailed(Record(), false, false);
  EndTransaction();
  return Verdict::Done;
}

}  // namespace nx::modbus_rtu

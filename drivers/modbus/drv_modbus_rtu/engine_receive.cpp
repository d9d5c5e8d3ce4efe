// Answers: bytes go to the protocol library's RTU reply assembler (echo, leading and trailing
// bytes, the answer sized by the request), then the whole answer is checked before anything
// of it is used.
#include "drivers/modbus/drv_modbus_rtu/engine.h"
#include "drivers/protocols/modbus/mbap_framing.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace modbus_rtu {

void CModbusChannel::ReceiveByte(BYTE byte, DWORD pending) {
  if (m_quietLeft > 0) {
    LineNotQuiet();  // a late answer: dropped
    return;
  }
  if (!m_busy) return;
  switch (m_reply.Feed(byte, pending)) {
    case nx::modbus::RtuReplyAssembler::Result::Reply:
      if (ServingOmniText()) {
        ProcessOmniResponse(pending);
      } else {
        ProcessResponse(pending);
      }
      return;
    case nx::modbus::RtuReplyAssembler::Result::Drained:
      FinishAnswer(0);
      return;
    case nx::modbus::RtuReplyAssembler::Result::Pending:
      return;
  }
}

// With Modbus TCP framing: the unit and PDU of an answer that carries the transaction sent
// last; nothing for any other answer. Without: the frame as it came.
std::optional<std::span<const BYTE>> CModbusChannel::WithoutTcpHeader(std::span<const BYTE> frame) const {
  if (!m_tcpFraming) return frame;
  const std::optional<nx::modbus::MbapHeader> header = nx::modbus::ReadMbapHeader(frame);
  if (!header || header->transaction != m_transactionId) return std::nullopt;
  return frame.subspan(nx::modbus::kMbapHeaderLength - 1);
}

void CModbusChannel::ProcessResponse(DWORD pending) {
  const std::optional<std::span<const BYTE>> frame = WithoutTcpHeader(m_reply.Frame());
  if (!frame || frame->empty() || (*frame)[0] != m_unit) {
    m_reply.Restart();  // another transaction's or station's answer: the wait goes on
    return;
  }
  if (!m_tcpFraming && nx::modbus::Crc16(*frame) != m_reply.ReceivedCrc()) {
    BadFrame(true, pending);
    return;
  }
  const nx::modbus::Verdict verdict = nx::modbus::CheckPdu(*m_request, frame->subspan(1));
  if (verdict.cause == nx::modbus::Cause::Exception) {
    HandleException(verdict.exceptionCode);
    FinishAnswer(pending);
    return;
  }
  if (verdict.cause != nx::modbus::Cause::Ok) {
    BadFrame(false, pending);
    return;
  }
  if (m_rmwPending) {
    ContinueReadModifyWrite(verdict.data, pending);
    return;
  }
  if (m_isWrite) {
    CompleteWrite();
  } else {
    DeliverReadData(verdict.data);
  }
  FinishAnswer(pending);
}

void CModbusChannel::ContinueReadModifyWrite(std::span<const BYTE> data, DWORD pending) {
  if (data.size() < 2) {
    BadFrame(false, pending);
    return;
  }
  const std::uint16_t value = nx::modbus::GetU16(data.first<2>(), DataOrder(TagFields(*m_record)));
  m_rmwPending = false;
  m_isWrite = true;
  if (!SetFrame(BuildWriteRequest(*m_record, value))) FailWrite(true, false);
  FinishAnswer(pending);
}

// A frame with a bad CRC, function code or byte count uses an attempt; the last one fails the
// request without counting against the device.
void CModbusChannel::BadFrame(bool badCrc, DWORD pending) {
  if (m_attemptsLeft > 1) {
    m_elapsed = m_requestTimeout;
    m_retryPending = true;
    FinishAnswer(pending);
    return;
  }
  m_attemptsLeft = 0;
  if (m_isWrite || m_rmwPending) {
    ReportUnexpectedResponse();
    FailWrite(false, false);
  } else {
    ModbusTagFields& f = TagFields(*m_record);
    if ((f.options & option::kReportUnexpected) != 0) ReportUnexpectedResponse();
    if (badCrc) {
      f.options &= ~option::kReportUnexpected;
    } else {
      f.options |= option::kReportException | option::kReportUnexpected;
    }
    if (ServingOmniText()) EndOmniTransfer();
    FwReadFailed(m_record, false, false);
    EndTransaction();
  }
  FinishAnswer(pending);
}

// After an answer: bytes still on their way are drained first. Then the next request starts at
// once, the write of a read-modify-write goes on the next tick, or a retry waits out its time.
void CModbusChannel::FinishAnswer(DWORD pending) {
  if (m_rtsManual) FwSetRTS(m_context, false);
  if (pending > 0) {
    m_busy = true;
    m_reply.Drain();
    m_drainElapsed = 0;
    return;
  }
  if (m_record == nullptr) {
    m_reply.Stop();
    m_busy = false;
    Tick(0);
  } else if (m_retryPending) {
    m_reply.Restart();
  } else {
    m_reply.Stop();
  }
}

}  // namespace modbus_rtu

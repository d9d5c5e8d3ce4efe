// Answers: the receive state machine (framing bytes, echo and leading and trailing bytes, the
// answer sized from its function code and byte count), then the check of the whole answer
// before anything of it is used.
#include "drivers/modbus/drv_modbus_rtu/engine.h"
#include "drivers/protocols/modbus/reply_check.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace modbus_rtu {
namespace {

constexpr std::size_t kMbapHeadBeforeUnit = 6;
constexpr std::size_t kMaskWriteEchoBytes = 6;
constexpr std::size_t kWriteEchoBytes = 4;

}  // namespace

void CModbusChannel::ReceiveByte(BYTE byte, DWORD pending) {
  if (m_quietLeft > 0) {
    LineNotQuiet();  // a late answer: dropped
    return;
  }
  if (!m_busy) return;
  if (ServingOmniText()) {
    ReceiveOmniByte(byte, pending);
    return;
  }
  ReceiveModbusByte(byte, pending);
}

void CModbusChannel::AppendRx(BYTE byte) {
  if (m_rxLength < m_rx.size()) m_rx[m_rxLength++] = byte;
}

void CModbusChannel::ReceiveModbusByte(BYTE byte, DWORD pending) {
  switch (m_rxState) {
    case kIdle:
      return;  // nothing asked yet: a stray byte
    case kUnitAfterHeader:
    case kUnit:
      AppendRx(byte);
      m_dataReceived = 0;
      m_rxState = kFunction;
      return;
    case kFunction:
      AppendRx(byte);
      if ((byte & nx::modbus::kExceptionFlag) != 0) {
        m_dataCount = 1;
        m_rxState = kData;
      } else if (m_isWrite) {
        const bool maskWrite = m_request && m_request->Function() == nx::modbus::fc::kMaskWriteRegister;
        m_dataCount = maskWrite ? kMaskWriteEchoBytes : kWriteEchoBytes;
        m_rxState = kData;
      } else {
        m_rxState = kByteCount;
      }
      return;
    case kByteCount:
      AppendRx(byte);
      m_dataCount = byte;
      if (m_dataCount == 0) {
        EndOfData(pending);
      } else {
        m_rxState = kData;
      }
      return;
    case kData:
      AppendRx(byte);
      if (++m_dataReceived >= m_dataCount) EndOfData(pending);
      return;
    case kCrcLow:
      m_receivedCrc = byte;
      m_rxState = kCrcHigh;
      return;
    case kCrcHigh:
      m_receivedCrc = static_cast<std::uint16_t>(m_receivedCrc | byte << 8);
      if (m_trailingBytes > 0) {
        m_rxState = kTrailing;
      } else {
        ProcessResponse(pending);
      }
      return;
    case kLeading:
      if (++m_leadingSeen >= m_leadingBytes) m_rxState = m_tcpFraming ? kTcpHeader : kUnit;
      return;
    case kTrailing:
      if (++m_trailingSeen >= m_trailingBytes) ProcessResponse(pending);
      return;
    case kEcho:
      if (++m_echoSeen >= m_echoLength) m_rxState = FirstReceiveState();
      return;
    case kDrain:
      if (pending == 0) FinishAnswer(0);
      return;
    default:  // the Modbus TCP header before the unit
      AppendRx(byte);
      ++m_rxState;
      return;
  }
}

void CModbusChannel::EndOfData(DWORD pending) {
  if (!m_tcpFraming) {
    m_rxState = kCrcLow;
  } else if (m_trailingBytes > 0) {
    m_rxState = kTrailing;
  } else {
    ProcessResponse(pending);
  }
}

void CModbusChannel::ProcessResponse(DWORD pending) {
  std::span<const BYTE> frame(m_rx.data(), m_rxLength);
  bool crcGood = true;
  if (m_tcpFraming) {
    const bool ours = frame.size() > kMbapHeadBeforeUnit && (frame[0] << 8 | frame[1]) == m_transactionId;
    if (!ours) {
      RestartReceiving();
      return;
    }
    frame = frame.subspan(kMbapHeadBeforeUnit);
  } else {
    crcGood = nx::modbus::Crc16(frame) == m_receivedCrc;
  }
  if (frame.empty() || frame[0] != m_unit) {
    RestartReceiving();  // another station's answer: the wait goes on
    return;
  }
  if (!crcGood) {
    BadFrame(true, pending);
    return;
  }
  const nx::modbus::Verdict verdict = nx::modbus::CheckPdu(*m_request, frame.subspan(1));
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
    m_rxState = kDrain;
    m_drainElapsed = 0;
    return;
  }
  if (m_record == nullptr) {
    m_rxState = kIdle;
    m_busy = false;
    Tick(0);
  } else if (m_retryPending) {
    m_rxLength = 0;
    m_rxState = FirstReceiveState();
  } else {
    m_rxState = kIdle;
  }
}

}  // namespace modbus_rtu

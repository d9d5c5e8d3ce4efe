// The port of a channel context: built on first use, re-applied when the channel's serial
// parameters change, reopened on demand after it was closed for idleness.
#include <cstdint>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/driver_info.h"
#include "drivers/vallib_3/channel_context.h"
#include "platform/bytes/byte_writer.h"

namespace {

constexpr DWORD kNoModemLine = 0xFFFFFFFFu;

bool SameParams(const _tagCOMPARAMS& a, const _tagCOMPARAMS& b) {
  std::vector<std::uint8_t> left;
  std::vector<std::uint8_t> right;
  nx::bytes::ByteWriter leftWriter(left);
  nx::bytes::ByteWriter rightWriter(right);
  WriteComParams(leftWriter, a);
  WriteComParams(rightWriter, b);
  return left == right;
}

bool IsLineHandle(void* handle) { return handle != nullptr && handle != reinterpret_cast<void*>(-1); }

}  // namespace

CChannelPort* CChannelContext::GetPort(bool refresh) {
  if (!FrameworkOwnsPort() || m_portsClosed.load()) return nullptr;
  if (!refresh) {
    if (m_modemPort != nullptr) return m_modemPort.get();
    if (m_serialPort != nullptr) return OpenedOrNull(*m_serialPort);
  }
  _tagCOMPARAMS params;  // port 0, 9600 baud, 8 data bits, parity 'n', 1 stop bit
  m_channel->GetCommParams(params);
  return m_channel->IsUsingModem() ? RefreshModemPort(params) : RefreshSerialPort(params);
}

CChannelPort* CChannelContext::OpenedOrNull(CChannelPort& port) {
  if (port.IsOpen()) return &port;
  return port.Open((m_driverFlags & kDriverFlagOverlappedSerial) != 0, nullptr) ? &port : nullptr;
}

CChannelPort* CChannelContext::RefreshSerialPort(const _tagCOMPARAMS& params) {
  m_modemPort.reset();
  if (m_channel->GetModemLineID() != kNoModemLine) return nullptr;
  if (m_serialPort != nullptr) {
    if (!SameParams(m_serialPort->GetParams(), params)) {
      m_serialPort->Close();
      m_serialPort->SetParams(params);
    } else if (params.nPort == kPortUnsolicitedEncapsulation && !m_serialPort->ListensAsConfigured(m_channel)) {
      m_serialPort->Close();
    }
  } else {
    m_serialPort = CreatePort(PortKind::SerialOrEncapsulation);
    if (m_serialPort == nullptr) return nullptr;
    m_serialPort->SetParams(params);
  }
  return OpenedOrNull(*m_serialPort);
}

CChannelPort* CChannelContext::RefreshModemPort(const _tagCOMPARAMS& params) {
  m_serialPort.reset();
  if (m_modemPort == nullptr) {
    m_modemPort = CreatePort(PortKind::Modem);
    if (m_modemPort == nullptr) return nullptr;
  }
  const bool overlapped = (m_driverFlags & kDriverFlagOverlappedSerial) != 0;
  void* const handle = m_channel->GetModemPort(true);
  if (IsLineHandle(handle)) {
    if (m_modemPort->IsOpen() && m_modemPort->GetOutsideHandle() != handle) m_modemPort->Close();
    if (!m_modemPort->IsOpen()) m_modemPort->Open(overlapped, handle);
  } else if (m_modemPort->IsOpen()) {
    m_modemPort->Close();
  }
  if (!m_modemPort->IsOpen()) return nullptr;
  m_modemPort->SetReportErrors(params.dwReportErrors != 0);
  return m_modemPort.get();
}

std::unique_ptr<CChannelPort> CChannelContext::CreatePort(PortKind kind) {
  CChannelPortFactory* const factory = GetChannelPortFactory();
  if (factory == nullptr) return nullptr;
  return factory->Create(kind, PortBinding{.slot = m_slot, .receiver = this});
}

void CChannelContext::ClosePorts() {
  m_portsClosed.store(true);
  for (auto* port : {&m_serialPort, &m_modemPort}) {
    if (*port != nullptr) (*port)->Close();
    port->reset();
  }
}

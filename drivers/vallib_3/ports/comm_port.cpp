#include "drivers/vallib_3/ports/comm_port.h"

#include <optional>
#include <utility>

#include "common/contract/driver_info.h"
#include "drivers/vallib_3/ports/encapsulation_client.h"
#include "drivers/vallib_3/ports/port_site.h"
#include "drivers/vallib_3/ports/serial_setup.h"
#include "drivers/vallib_3/ports/unsolicited_listener.h"

CCommPort::CCommPort(PortKind kind, std::unique_ptr<CPortSite> site)
    : m_kind(kind),
      m_site(std::move(site)),
      m_bindReport((m_site->DriverFlags() & kDriverFlagEncapsulationBindAdapter) != 0),
      m_sourcePort(m_site->ReadSetting(u"EncapsulationSourcePort", 0)) {
  m_sockets.Bind(m_site->ModuleFolder());
}

CCommPort::~CCommPort() { Close(); }

bool CCommPort::Open(bool, void* outsideHandle) {
  const bool ethernet = m_kind != PortKind::Modem &&
                        (m_params.nPort == kPortEncapsulation || m_params.nPort == kPortUnsolicitedEncapsulation);
  // A listener's address is the channel's, read under the channel's record lock, which comes
  // before the lifecycle lock: it is read first.
  std::optional<ListenerConfig> listener;
  if (ethernet && m_params.nPort == kPortUnsolicitedEncapsulation) listener = ListenerConfigOf(*m_site->Channel());
  std::lock_guard lifecycle(m_lifecycle);
  CloseSession();
  std::shared_ptr<CPortSession> session = ethernet ? OpenEthernet(listener) : OpenSerial(outsideHandle);
  if (session == nullptr) return false;
  std::lock_guard lock(m_sessionMutex);
  m_session = std::move(session);
  return true;
}

std::shared_ptr<CPortSession> CCommPort::OpenSerial(void* outsideHandle) {
  auto session = std::make_shared<CSerialSession>(m_resources, m_params, m_serialFailures);
  return session->Open(static_cast<nx::serial::SerialPort*>(outsideHandle)) ? session : nullptr;
}

std::shared_ptr<CPortSession> CCommPort::OpenEthernet(const std::optional<ListenerConfig>& listenerConfig) {
  if (!m_sockets.IsBound()) {
    if (!std::exchange(m_winsockMissingLogged, true)) m_site->Log().WinsockMissing();
    return nullptr;
  }
  if (!listenerConfig) {
    auto client = std::make_shared<CEncapsulationClient>(m_resources, m_bindReport, m_sourcePort);
    return client->Start() ? client : nullptr;
  }
  auto listener = std::make_shared<CUnsolicitedListener>(m_resources, *listenerConfig);
  return listener->Start() ? listener : nullptr;
}

void CCommPort::Close() {
  std::lock_guard lifecycle(m_lifecycle);
  CloseSession();
}

// Under the lifecycle lock.
void CCommPort::CloseSession() {
  std::shared_ptr<CPortSession> session;
  {
    std::lock_guard lock(m_sessionMutex);
    session = std::exchange(m_session, nullptr);
  }
  if (session != nullptr) session->Close();
}

std::shared_ptr<CPortSession> CCommPort::Session() const {
  std::lock_guard lock(m_sessionMutex);
  return m_session;
}

bool CCommPort::IsOpen() const {
  const auto session = Session();
  return session != nullptr && session->IsOpen();
}

void* CCommPort::GetOutsideHandle() const {
  const auto session = Session();
  return session != nullptr ? session->OutsideHandle() : nullptr;
}

bool CCommPort::IsConnecting() const {
  const auto session = Session();
  return session != nullptr && session->IsConnecting();
}

bool CCommPort::IsSerial() const {
  return m_kind == PortKind::Modem ||
         (m_params.nPort != kPortEncapsulation && m_params.nPort != kPortUnsolicitedEncapsulation);
}

bool CCommPort::ListensAsConfigured(CChannel* channel) const {
  const auto session = Session();
  return session == nullptr || channel == nullptr || session->ListensAsConfigured(*channel);
}

void CCommPort::Disconnect() {
  if (const auto session = Session()) session->Disconnect();
}

DWORD CCommPort::Send(const BYTE* data, DWORD length, bool wait, CDevice* device) {
  const auto session = Session();
  return session != nullptr ? session->Send(data, length, wait, device) : 0;
}

bool CCommPort::SetRts(bool raise) {
  const auto session = Session();
  return session != nullptr && session->SetRts(raise);
}

bool CCommPort::SendChar(BYTE character, CDevice* device) {
  const auto session = Session();
  return session != nullptr && session->SendChar(character, device);
}

bool CCommPort::SetDtr(bool raise) {
  const auto session = Session();
  return session != nullptr && session->SetDtr(raise);
}

void CCommPort::SetReportErrors(bool report) {
  m_params.dwReportErrors = report ? 1 : 0;
  if (const auto session = Session()) session->SetReportErrors(report);
}

DWORD CCommPort::RequestBreak(DWORD characters) {
  const auto session = Session();
  return session != nullptr ? session->RequestBreak(characters) : 0;
}

double CCommPort::GetCharTime() const { return CharTimeMs(m_params); }

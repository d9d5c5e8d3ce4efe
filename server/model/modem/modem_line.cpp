// CChannel: the operations on the channel's modem line, through the line manager. The line
// manager's lock is taken before the channel's modem lock, always.
#include <optional>

#include "common/contract/channel.h"
#include "server/model/modem/tapi_manager.h"
#include "server/model/records/section_lock.h"

using nx::model::SectionLock;

namespace {

// Holds the line manager's lock, when there is a manager, for a scope.
class LineManagerLock {
 public:
  LineManagerLock() : m_manager(CTapiManager::Instance()) {
    if (m_manager != nullptr) m_lock.emplace(m_manager->GetLock());
  }
  CTapiManager* Manager() const { return m_manager; }

 private:
  CTapiManager* m_manager;
  std::optional<SectionLock> m_lock;
};

}  // namespace

void* CChannel::GetModemPort(bool open) {
  if (!IsUsingModem()) return CTapiManager::NoPort();
  LineManagerLock lines;
  if (lines.Manager() == nullptr) return CTapiManager::NoPort();
  SectionLock lock(m_modemLock);
  if (m_modemLineClosing) return CTapiManager::NoPort();
  if (m_modemLine == kNoModemLine && open && lines.Manager()->OpenLine(m_modemConfig.GetLineID(), this)) {
    lines.Manager()->SetDevConfig(m_modemConfig);
  }
  return m_modemLine != kNoModemLine ? lines.Manager()->GetCommHandle(m_modemLine) : CTapiManager::NoPort();
}

bool CChannel::DialModemLine() {
  LineManagerLock lines;
  if (lines.Manager() == nullptr) return false;
  SectionLock lock(m_modemLock);
  return m_modemLine != kNoModemLine && lines.Manager()->MakeCall(m_modemLine, m_phoneNumber);
}

bool CChannel::SetModemLineAnswerMode(LONG mode) {
  LineManagerLock lines;
  if (lines.Manager() == nullptr) return false;
  SectionLock lock(m_modemLock);
  return m_modemLine != kNoModemLine && lines.Manager()->SetAnswerMode(m_modemLine, mode);
}

bool CChannel::HangUpModemLine() {
  LineManagerLock lines;
  if (lines.Manager() == nullptr) return false;
  SectionLock lock(m_modemLock);
  return m_modemLine != kNoModemLine && lines.Manager()->HangUp(m_modemLine);
}

void CChannel::CloseModemLine(DWORD line) {
  LineManagerLock lines;
  if (lines.Manager() != nullptr) lines.Manager()->CloseLine(line);
}

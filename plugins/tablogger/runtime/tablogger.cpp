/*
 * Runs the logger's executive on a thread of its own and steers it from the host's calls. The lock
 * guards the executive pointer and the thread, while the configuration path sits in a location
 * object shared with the executive.
 */
#include "plugins/tablogger/runtime/tablogger.h"

#include <utility>

#include "plugins/tablogger/config/file_configuration_reader.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/thread_stop.h"

namespace nx::tablogger {

CTablogger::CTablogger(std::shared_ptr<ConfigurationReader> reader)
    : m_reader(reader != nullptr ? std::move(reader) : std::make_shared<FileConfigurationReader>()) {}

CTablogger::~CTablogger() { Stop(); }

int CTablogger::HasContent(int* modified) {
  if (modified != nullptr) *modified = 0;
  std::lock_guard lock(m_lock);
  return m_executive != nullptr && m_executive->GetGroupCount() > 0 ? 1 : 0;
}

int CTablogger::Initialize(const WCHAR* configPath, const WCHAR* schemaPath, int) {
  std::lock_guard lock(m_lock);
  if (m_thread.Owned()) return 1;
  m_location->Set(configPath != nullptr ? configPath : u"");
  m_executive = std::make_shared<RuntimeExecutive>(RuntimeCallback(), m_location,
                                                   schemaPath != nullptr ? schemaPath : u"", m_reader);
  // The routine holds its own shared owner, so the executive outlives the reset in Stop if the
  // thread overruns its bound.
  m_thread.Start([executive = m_executive] { executive->Run(); });
  return 1;
}

void CTablogger::Stop() {
  std::lock_guard lock(m_lock);
  if (m_executive == nullptr) return;
  m_executive->RequestQuit();
  StopWithin(m_thread, kExecutiveStopBound, u"Tablogger executive");
  m_executive.reset();
}

void CTablogger::OnConfigFileChange(const WCHAR* configPath, int) {
  // The path is set before the notification, so an executive that reacts at once already finds the
  // new one.
  m_location->Set(configPath != nullptr ? configPath : u"");
  std::lock_guard lock(m_lock);
  if (m_executive != nullptr) m_executive->NotifyConfigChanged();
}

}  // namespace nx::tablogger

#include "server/runtime/app/service_settings.h"

namespace nx::app {

void CServiceSettings::Load() {
  std::lock_guard lock(Lock());
  startAsService = ReadInt(u"Start As NT Service", 0) != 0;
  defaultProject = ReadString(u"Default Project", m_programFolder + u"projects/simdemo.opf");
}

void CServiceSettings::Save() {
  std::lock_guard lock(Lock());
  WriteInt(u"Start As NT Service", startAsService ? 1 : 0);
  WriteString(u"Default Project", defaultProject);
}

}  // namespace nx::app

#include "server/runtime/app/service_settings.h"

namespace nx::app {

void CServiceSettings::LoadKeys() {
  startAsService = ReadInt(u"Start As NT Service", 0) != 0;
  defaultProject = ReadString(u"Default Project", m_programFolder + u"projects/simdemo.opf");
}

void CServiceSettings::SaveKeys() {
  WriteInt(u"Start As NT Service", startAsService ? 1 : 0);
  WriteString(u"Default Project", defaultProject);
}

}  // namespace nx::app

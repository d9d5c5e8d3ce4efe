/*
 * Turns the driver name a project stores into a driver object in two steps. CurrentDriverName maps
 * an old name to the present one, and the caller passes the result to FindInstalledDriver, which
 * does not translate names itself.
 */
#include "server/model/persistence/channel_persistence_drivers.h"

#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/persistence/channel_persistence_texts.h"

namespace nx::model {
namespace {

struct Rename {
  const WCHAR* from;
  const WCHAR* to;
  bool xmlToo;
};
constexpr Rename kRenames[] = {
    {u"PLCDirect EBC", u"AutomationDirect EBC", true},
    {u"PLCDirect ECOM", u"AutomationDirect ECOM", true},
    {u"Mitsubishi A Series", u"Mitsubishi Serial", false},
};

}  // namespace

CString CurrentDriverName(const CString& stored, ProjectForm form) {
  for (const Rename& rename : kRenames) {
    // A row applies to a binary project in any case, to an XML one only if xmlToo is set. The
    // third row's old name therefore comes back unchanged from XML.
    if ((rename.xmlToo || form == ProjectForm::Binary) && stored.CompareNoCase(rename.from) == 0) return rename.to;
  }
  return stored;
}

CDriver* FindInstalledDriver(const CString& name) {
  CDriverTable* drivers = host::App().GetDriverTable();
  CDriver* driver = drivers != nullptr ? drivers->FindDriver(name) : nullptr;
  if (driver == nullptr) {
    LogEventById(kEvtDriverNotInstalled, static_cast<const WCHAR*>(name));
  }
  return driver;
}

}  // namespace nx::model

#include "server/model/driver_host/server_callbacks.h"

#include <vector>

#include "platform/com/guid.h"
#include "server/model/driver_host/channel_directory.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/host_resolver.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"

namespace {

// The identifier's four words laid out in order, little-endian, as one 16-byte value.
GUID IdentifierFromWords(DWORD word0, DWORD word1, DWORD word2, DWORD word3) {
  GUID id{};
  id.Data1 = word0;
  id.Data2 = static_cast<WORD>(word1);
  id.Data3 = static_cast<WORD>(word1 >> 16);
  for (int i = 0; i < 4; ++i) {
    id.Data4[i] = static_cast<BYTE>(word2 >> (8 * i));
    id.Data4[4 + i] = static_cast<BYTE>(word3 >> (8 * i));
  }
  return id;
}

}  // namespace

extern "C" int fnDriverLogMsg(const WCHAR* source, const WCHAR* text, int eventType) {
  LogDriverEvent(eventType, text != nullptr ? text : u"", source);
  return 1;
}

extern "C" CChannel* fnDriverGetChannel(const WCHAR* driverName, int index) {
  const CDriverTable* drivers = nx::model::host::App().GetDriverTable();
  if (drivers == nullptr || driverName == nullptr) return nullptr;
  const CDriver* driver = drivers->FindDriver(driverName);
  if (driver == nullptr) return nullptr;

  int seen = 0;
  for (const nx::model::host::DriverChannel& listed : nx::model::host::ProjectChannels().ListChannels()) {
    // A channel runs on the driver its driver name finds, whatever the name's case.
    if (listed.channel == nullptr || drivers->FindDriver(listed.driverName) != driver) continue;
    if (seen == index) return listed.channel;
    ++seen;
  }
  return nullptr;
}

extern "C" int fnDriverShowHelp(const WCHAR* driverName, UINT command, DWORD data) {
  const CDriverTable* drivers = nx::model::host::App().GetDriverTable();
  CDriver* driver = drivers != nullptr && driverName != nullptr ? drivers->FindDriver(driverName) : nullptr;
  if (driver != nullptr) driver->ShowHelp(command, data);
  return 1;
}

extern "C" int fnResolveHostByName(DWORD value1, DWORD id1, DWORD id2, DWORD id3, DWORD id4, ULONG_PTR hostName,
                                   DWORD value7, DWORD timeoutMs, ULONG_PTR addresses) {
  CHostResolver* resolver = nx::model::host::App().GetHostResolver();
  if (resolver == nullptr) return -1;
  return resolver->ResolveHostByName(value1, IdentifierFromWords(id1, id2, id3, id4),
                                     reinterpret_cast<const WCHAR*>(hostName), value7, timeoutMs,
                                     reinterpret_cast<std::vector<DWORD>*>(addresses));
}

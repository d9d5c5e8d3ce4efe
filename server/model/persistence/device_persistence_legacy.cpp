// The device's record in legacy ".kdp" archives: its name and its own tags.
#include <cstdint>
#include <string>

#include "common/contract/device.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/persistence/channel_persistence_texts.h"
#include "server/model/persistence/legacy_fields.h"
#include "server/model/tags/tag_table.h"

// A version 1 record has no number after the name, so `required` starts at 1 to let it pass the
// test below.
int CDevice::LoadKDP(nx::bytes::ByteReader& archive, int recordVersion) {
  if (recordVersion != 1 && recordVersion != 2) return 0;
  nx::model::LegacyFields fields(archive);
  std::u16string name;
  std::uint32_t required = 1;
  fields.Text(name);
  if (recordVersion == 2) fields.Number(required);
  if (!fields.Ok()) return 0;
  // The name is set before that test so that the logged event can name the device.
  SetName(name.c_str());
  if (required == 0) {
    LogEventById(nx::model::kEvtLegacyDeviceDamaged, GetName());
    return 0;
  }
  if (!m_tags->LoadKDP(archive)) return 0;
  SetModified(false);
  return 1;
}

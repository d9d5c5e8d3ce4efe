// The channel's record in legacy ".kdp" archives: its name, its phone book and its devices.
// The driver is not part of it.
#include <cstdint>
#include <string>

#include "common/contract/channel.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/modem/phone_book.h"
#include "server/model/persistence/channel_persistence_texts.h"
#include "server/model/persistence/legacy_fields.h"
#include "server/model/records/section_lock.h"

int CChannel::LoadKDP(nx::bytes::ByteReader& archive, UINT version) {
  if (version < 1 || version > 6) return 0;
  nx::model::LegacyFields fields(archive);
  std::u16string name;
  std::uint32_t required = 1;
  fields.Text(name);
  if (version >= 2) fields.Skip(4);
  if (version >= 4) fields.Number(required);
  if (version >= 5) fields.Skip(4);
  if (!fields.Ok()) return 0;
  SetName(name.c_str());
  if (required == 0) {
    LogEventById(nx::model::kEvtLegacyChannelDamaged, GetName());
    return 0;
  }
  if (version >= 3) {
    nx::model::SectionLock lock(m_modemLock);
    if (!m_phoneBook->LoadKDP(archive)) return 0;
    SyncPhoneBookTags(false);
  }
  // A device list the archive does not hold whole fails the channel too.
  if (!m_devices->LoadKDP(archive)) return 0;
  SetModified(false);
  return 1;
}

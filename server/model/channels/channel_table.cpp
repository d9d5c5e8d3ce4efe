/*
 * Puts channel records into a project on top of CTable, which stores them, and runs them from
 * there. AddChannel turns an exception of AddChannelUnguarded into a logged event and a 0; the
 * unguarded part adds and starts a given channel, then creates aliases and sends the notification
 * for given and wizard-made channels alike. The two LoadRecord overrides create the group aliases
 * after the base has loaded. Start, Stop and the driver's limit work on a list copied by
 * ChannelsOf, not on the live table.
 */
#include "server/model/channels/channel_table.h"

#include <new>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/tables/table_lock.h"
#include "server/model/channel_runtime/channel_runtime_devices.h"
#include "server/model/channel_runtime/channel_runtime_services.h"
#include "server/model/channel_runtime/channel_runtime_texts.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/records/object_messages.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_services.h"

namespace model = nx::model;

namespace {

constexpr int kChannelTableGrowStep = 64;

// The channels in table order, taken under the table's lock.
std::vector<CChannel*> ChannelsOf(const CTable& table) {
  std::vector<CChannel*> channels;
  for (CTableObj* record : table.GetRecords()) channels.push_back(static_cast<CChannel*>(record));
  return channels;
}

}  // namespace

CChannelTable::CChannelTable() : CTable(kRecordChannel, true, kChannelTableGrowStep) {}

CChannelTable::~CChannelTable() = default;

std::vector<nx::model::host::DriverChannel> CChannelTable::ListChannels() {
  std::vector<nx::model::host::DriverChannel> listed;
  nx::tables::TableLock lock(*this);
  for (int index = 0; index < GetCount(); ++index) {
    auto* channel = static_cast<CChannel*>(GetAt(index));
    // The name is copied into a CString of its own while the lock is held, so the result can be
    // read after the lock is gone.
    if (channel != nullptr) listed.push_back({channel, CString(channel->GetDriverName())});
  }
  return listed;
}

CTableObj* CChannelTable::CreateRecord() { return new (std::nothrow) CChannel(); }

CTableObj* CChannelTable::CopyRecord(int index) const {
  auto* source = static_cast<CChannel*>(GetAt(index));
  if (source == nullptr) return nullptr;
  // Both a failed allocation and an exception from the copy constructor end in null, so callers
  // have one failure to handle.
  try {
    return new CChannel(*source);
  } catch (...) {
    return nullptr;
  }
}

void CChannelTable::CreateGroupAliases(CChannel* channel) {
  CTagGroupTable* groups = channel->GetInternalTagGroups();
  for (int index = 0; index < groups->GetCount(); ++index) model::Tags().CreateInternalAliases(groups->GetAt(index));
}

int CChannelTable::LoadRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int& index) {
  const int loaded = CTable::LoadRecord(xml, element, prefix, index);
  // The base call gets the index by reference and may change it, so the record is fetched only
  // afterwards.
  if (loaded != 0) CreateGroupAliases(static_cast<CChannel*>(GetAt(index)));
  return loaded;
}

int CChannelTable::LoadRecord(CFile* file, int index) {
  const int loaded = CTable::LoadRecord(file, index);
  if (loaded != 0) CreateGroupAliases(static_cast<CChannel*>(GetAt(index)));
  return loaded;
}

void CChannelTable::Start() {
  // The loop runs over a copy of the list and takes no table lock of its own while a channel
  // starts.
  for (CChannel* channel : ChannelsOf(*this)) channel->Start();
}

void CChannelTable::Stop() {
  for (CChannel* channel : ChannelsOf(*this)) channel->Stop();
}

int CChannelTable::LoadKDP(nx::bytes::ByteReader& archive, UINT version, int count) {
  for (int read = 0; read < count; ++read) {
    CTableObj* record = CreateRecord();
    if (record == nullptr) return 0;
    // The record is added only after it has loaded. When either step fails it is not in the table,
    // so it must be deleted here.
    if (static_cast<CChannel*>(record)->LoadKDP(archive, version) == 0 || Add(record) < 0) {
      delete record;
      return 0;
    }
  }
  // Reading a project is no change by the user. The flag is cleared only after all channels were
  // read.
  SetModified(false);
  return 1;
}

bool CChannelTable::IsDriverFull(CDriver* driver) const {
  // A driver that names no maximum takes any number of channels.
  const DWORD maxChannels = driver != nullptr ? driver->GetDriverInfo().dwMaxChannels : 0;
  if (maxChannels == 0) return false;
  DWORD count = 0;
  for (CChannel* channel : ChannelsOf(*this)) {
    if (channel->GetDriver() == driver) ++count;
  }
  // Asked before the new channel is in the table, hence "at least": with a maximum of 2, one
  // existing channel leaves room and two do not.
  return count >= maxChannels;
}

int CChannelTable::AddChannel(CChannel* channel, bool interactive, CWnd* parent, CDriver* driver, CString* name) {
  try {
    return AddChannelUnguarded(channel, interactive, parent, driver, name);
  } catch (...) {
    LogEventById(model::kEvtAddChannelFailed);
    return 0;
  }
}

int CChannelTable::AddChannelUnguarded(CChannel* channel, bool interactive, CWnd* parent, CDriver* driver,
                                       CString* name) {
  if (channel == nullptr) {
    channel = model::Channels().RunNewChannelWizard(this, parent, driver);
    if (channel == nullptr) return 0;
  } else {
    CString unique(channel->GetName());
    MakeUniqueName(unique);
    channel->SetName(unique);
    if (interactive && GetCount() > 0) {
      CDriver* own = channel->GetDriver();
      if (IsDriverFull(own)) {
        // The driver cannot be null here, because IsDriverFull returns false for a null one.
        MessageBoxById(model::kMsgTooManyChannels, own->GetDriverName());
        return 0;
      }
      if (!model::Channels().RunNewChannelProperties(this, channel, parent)) return 0;
    }
    if (Add(channel) < 0) return 0;
    channel->Start();
  }
  // Device and group aliases are created before the notification, so whoever receives it finds
  // them in place.
  for (CDevice* device : model::DevicesOf(channel->GetDeviceTable())) model::Tags().CreateInternalAliases(device);
  CreateGroupAliases(channel);
  model::NotifyObjectAdded(0, channel);
  // Taken at the end, since MakeUniqueName or the property sheet may have changed the name the
  // caller started with.
  if (name != nullptr) *name = channel->GetName();
  return 1;
}

void CChannelTable::EditChannel(CChannel* channel, CWnd* parent) {
  model::Channels().EditChannel(this, channel, parent);
}

#include "server/model/devices/device_table.h"

#include <cstdint>
#include <new>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/bytes/byte_reader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"
#include "server/model/devices/device_table_texts.h"
#include "server/model/devices/device_table_ui.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/persistence/legacy_fields.h"
#include "server/model/records/object_messages.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_services.h"
#include "server/model/tags/tag_table.h"

namespace {

constexpr int kGrowStep = 16;

}  // namespace

CDeviceTable::CDeviceTable() : CTable(kRecordDevice, true, kGrowStep) {}

CDeviceTable::~CDeviceTable() = default;

CChannel* CDeviceTable::GetChannel() const {
  CTableObj* owner = GetOwner();
  return owner != nullptr && owner->GetType() == kRecordChannel ? static_cast<CChannel*>(owner) : nullptr;
}

CDriver* CDeviceTable::GetDriver() const {
  CChannel* channel = GetChannel();
  return channel != nullptr ? channel->GetDriver() : nullptr;
}

CDevice* CDeviceTable::GetDevice(int index) const { return static_cast<CDevice*>(GetAt(index)); }

CTableObj* CDeviceTable::CreateRecord() {
  try {
    return new CDevice(GetDriver());
  } catch (...) {
    return nullptr;
  }
}

CTableObj* CDeviceTable::CopyRecord(int index) const {
  CDevice* source = GetDevice(index);
  if (source == nullptr) return nullptr;
  try {
    return new CDevice(*source, GetDriver());
  } catch (...) {
    return nullptr;
  }
}

// One look at the records under one hold of the table's lock: a list of devices loaded one by
// one asks once per device.
int CDeviceTable::FreeDeviceNumber() const {
  const int count = GetCount();
  if (count == 0) return 0;
  try {
    std::vector<bool> used(static_cast<std::size_t>(count), false);
    for (CTableObj* record : GetRecords()) {
      const int number = static_cast<CDevice*>(record)->GetDriverNum();
      if (number >= 0 && number < count) used[static_cast<std::size_t>(number)] = true;
    }
    for (int number = 0; number < count; ++number)
      if (!used[static_cast<std::size_t>(number)]) return number;
    return count;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int CDeviceTable::FindInsertPos(CTableObj* record) const {
  static_cast<CDevice*>(record)->SetDriverNum(FreeDeviceNumber());
  return CTable::FindInsertPos(record);
}

void CDeviceTable::Prepare(CDevice* device) {
  device->InitializeHints();
  device->GetTagTable()->ValidateTags();
  device->GetTagGroupTable()->ValidateTags();
  nx::model::Tags().CreateInternalAliases(device);
}

int CDeviceTable::LoadRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int& index) {
  if (!CTable::LoadRecord(xml, element, prefix, index)) return 0;
  Prepare(GetDevice(index));
  return 1;
}

int CDeviceTable::LoadRecord(CFile* file, int index) {
  if (!CTable::LoadRecord(file, index)) return 0;
  CDevice* device = GetDevice(index);
  device->SetDriverNum(index);
  Prepare(device);
  return 1;
}

int CDeviceTable::AddDevice(CDevice* device, bool showProperties, CWnd* parent, CString* name) {
  CChannel* channel = GetChannel();
  CDriver* driver = GetDriver();
  if (driver != nullptr && driver->GetModelCount() > 0) {
    const int most = driver->GetModel(0)->GetMaxDevices();
    if (most != 0 && GetCount() == most) {
      MessageBoxById(nx::model::kMsgTooManyDevices, channel != nullptr ? channel->GetName() : u"");
      return 0;
    }
  }
  bool inserted = false;
  try {
    if (device == nullptr) {
      CDevice* made = nullptr;
      if (nx::model::DeviceUi().RunNewDeviceWizard(this, parent, made) != ID_WIZFINISH || made == nullptr) return 0;
      device = made;
      if (device->GetAutoTagCreateOnStart() != AUTODB_STARTUP_NEVER && channel != nullptr && channel->IsStarted()) {
        channel->AutoGenerateTagDatabase(device);
      }
    } else {
      CString unique(device->GetName());
      MakeUniqueName(unique);
      device->SetName(unique);
      const bool sheetWanted =
          GetCount() > 0 || (driver != nullptr && (driver->GetFlags() & kDriverFlagAddWithPropertySheet) != 0);
      if (showProperties && sheetWanted &&
          nx::model::DeviceUi().RunDevicePropertySheet(this, device, true, parent) == IDCANCEL) {
        return 0;
      }
      if (Add(device) < 0) return 0;
      inserted = true;
    }
    Prepare(device);
  } catch (...) {
    // A given device that failed stays the caller's, as when it was refused.
    if (inserted) Remove(device);
    LogEventById(nx::model::kEvtAddDeviceFailed);
    return 0;
  }
  nx::model::NotifyObjectAdded(0, device);
  if (name != nullptr) *name = device->GetName();
  return 1;
}

int CDeviceTable::EditDevice(CDevice* device, CWnd* parent) {
  return nx::model::DeviceUi().RunDevicePropertySheet(this, device, false, parent);
}

int CDeviceTable::LoadKDP(nx::bytes::ByteReader& archive) {
  nx::model::LegacyListHead head;
  if (!nx::model::ReadLegacyListHead(archive, head)) return 0;
  // Devices are made one at a time: a damaged count allocates nothing up front and ends at
  // the first device the archive cannot hold.
  for (std::uint32_t i = 0; i < head.count; ++i) {
    auto* device = static_cast<CDevice*>(CreateRecord());
    if (device == nullptr) return 0;
    if (!device->LoadKDP(archive, head.version) || Add(device) < 0) {
      delete device;
      return 0;
    }
  }
  SetModified(false);
  return 1;
}

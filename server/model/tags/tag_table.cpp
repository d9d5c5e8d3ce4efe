#include "server/model/tags/tag_table.h"

#include <cstdint>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/tables/table_lock.h"
#include "platform/bytes/byte_reader.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/persistence/legacy_fields.h"
#include "server/model/records/object_messages.h"
#include "server/model/records/record_owners.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_services.h"
#include "server/model/tags/tag_texts.h"

namespace {

constexpr int kGrowStep = 128;

// Asks the driver about the tag's address and data type and records the answer in the tag:
// an accepted address and type (the driver may correct both), the valid flag, and why the
// tag is not valid.
enum class Check { Valid, AddressRefused, ScalingInvalid };

Check CheckTag(CDriver& driver, CDevice* device, CTag& tag) {
  CString address(tag.GetAddress());
  int type = tag.GetRawDataType();
  int access = tag.GetReadWrite();
  if (!driver.IsAddressValid(device, address, type, access, false, false)) {
    tag.SetValid(false);
    return Check::AddressRefused;
  }
  tag.SetAddress(address);
  tag.SetRawDataType(static_cast<DATATYPE>(type));
  tag.SetValid(true);
  if (tag.IsScalingEnabled() && tag.GetScaling() != nullptr && !tag.GetScaling()->Validate(tag.GetRawDataType())) {
    tag.SetValid(false);
    return Check::ScalingInvalid;
  }
  return Check::Valid;
}

CString QualifiedNameOf(CTag& tag) {
  CString name;
  tag.GetQualifiedName(name);
  return name;
}

void LogAddressRefused(CTag& tag, CDriver* driver) {
  const CString reason = driver != nullptr ? driver->GetLastAddressError() : CString();
  LogEventById(nx::model::kEvtAddressInvalid, static_cast<const WCHAR*>(QualifiedNameOf(tag)),
               static_cast<const WCHAR*>(reason));
}

}  // namespace

CTagTable::CTagTable(bool tracked) : CTable(kRecordTag, tracked, kGrowStep) {}

CTagTable::~CTagTable() = default;

CTableObj* CTagTable::CreateRecord() { return new CTag(true); }

CTableObj* CTagTable::CopyRecord(int index) const {
  auto* tag = static_cast<CTag*>(GetAt(index));
  return tag != nullptr ? new CTag(*tag) : nullptr;
}

CTagTable& CTagTable::operator=(const CTagTable& source) {
  CTable::operator=(source);
  m_editIndex = source.m_editIndex;
  m_editMode = source.m_editMode;
  return *this;
}

int CTagTable::AddTag(CTag* tag, bool notify, CWnd* parent, CString* name) {
  if (tag == nullptr) {
    if (!EditTag(-1, parent, name)) return 0;
    SetModified(true);
    return 1;
  }
  // The driver is asked before the table's lock is taken: its answer may read the device's
  // own settings, whose lock comes before any record's.
  CDevice* device = nx::model::DeviceAtOrAbove(GetOwner());
  CDriver* driver = nx::model::DriverOf(device);
  if (driver != nullptr)
    CheckTag(*driver, device, *tag);
  else
    tag->SetValid(false);
  int index = -1;
  {
    nx::tables::TableLock lock(*this);
    CString unique(tag->GetName());
    if (!MakeUniqueName(unique)) {
      delete tag;
      return 0;
    }
    tag->SetNameEx(unique);
    index = Add(tag);
    if (index < 0) {
      delete tag;
      return 0;
    }
    SetSelectedRecord(index);
  }
  // The main window runs on another thread: it is told after the table's lock is released.
  if (notify) nx::model::NotifyObjectAdded(static_cast<WPARAM>(index), tag);
  SetModified(true);
  return 1;
}

int CTagTable::EditTag(int index, CWnd* parent, CString* name) {
  m_editIndex = index;
  m_editMode = true;
  nx::model::Tags().RunTagPropertySheet(this, parent, name);
  m_editMode = false;
  return IsModified() ? 1 : 0;
}

int CTagTable::EditTag(CTag* tag, CWnd* parent) {
  int index = -1;
  if (Find(tag->GetName(), &index) == nullptr) return 0;
  return EditTag(index, parent, nullptr);
}

void CTagTable::ValidateTags() {
  if (GetCount() == 0) return;
  CDevice* device = nx::model::DeviceAtOrAbove(GetOwner());
  CDriver* driver = nx::model::DriverOf(device);
  // Without a driver there is nothing to check the tags against.
  if (driver == nullptr) return;
  for (int i = 0; i < GetCount(); ++i) {
    auto* tag = static_cast<CTag*>(GetAt(i));
    // A driver whose module could not be loaded for the first tag is not asked again.
    const bool ask = i == 0 || driver->IsLoaded();
    const Check check = ask ? CheckTag(*driver, device, *tag) : Check::AddressRefused;
    if (check == Check::AddressRefused) {
      tag->SetValid(false);
      LogAddressRefused(*tag, driver);
    } else if (check == Check::ScalingInvalid) {
      LogEventById(nx::model::kEvtScalingInvalid, static_cast<const WCHAR*>(QualifiedNameOf(*tag)));
    }
    // The corrections made here are no edits.
    tag->SetModified(false);
  }
}

int CTagTable::LoadKDP(nx::bytes::ByteReader& archive) {
  nx::model::LegacyListHead head;
  if (!nx::model::ReadLegacyListHead(archive, head)) return 0;
  for (std::uint32_t i = 0; i < head.count; ++i) {
    auto* tag = static_cast<CTag*>(CreateRecord());
    if (!tag->LoadKDP(archive, head.version) || Add(tag) < 0) {
      delete tag;
      return 0;
    }
  }
  SetModified(false);
  return 1;
}

/*
 * Translates between the OPC server's types and the project's: strings become WCHAR pointers, BOOL
 * becomes bool or 0 and 1, and the project's records become plain entries. Item calls forward
 * directly, with access and error words carried through ItemResolution. Browsing copies names,
 * types and properties out while the tables are locked, so the caller holds no pointer into the
 * project afterwards. GetLeaves takes the project lock first, then the leaf table's lock, then
 * that of each tag's properties, and new code should keep this order.
 */
#include "server/project/adapters/opc_tag_database.h"

#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "common/tables/table.h"
#include "server/computed/computed_tag.h"
#include "server/model/tags/tag_table.h"
#include "server/opc/properties/item_property_list.h"
#include "server/project/adapters/adapter_texts.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"

namespace nx::project::adapters {
namespace {

using opc::LeafEntry;

// The pointer belongs to the string and is valid only while that string lives unchanged, so it is
// meant for passing straight into a call.
const WCHAR* Text(const std::u16string& text) { return text.c_str(); }

LeafEntry TagEntry(CTag& tag) {
  LeafEntry entry;
  entry.kind = LeafEntry::Kind::kTag;
  entry.name = static_cast<const WCHAR*>(tag.GetName());
  entry.valid = tag.IsValid();
  entry.type = tag.GetClientDataType();
  entry.readWrite = tag.IsReadWrite();
  // A tag may have no property table, in which case the entry's property list stays empty.
  if (CTagTable* properties = tag.GetProperties()) {
    properties->Lock();
    for (int index = 0; index < properties->GetCount(); ++index) {
      auto* property = static_cast<CTag*>(properties->GetAt(index));
      entry.properties.push_back({static_cast<const WCHAR*>(property->GetName()), property->GetClientDataType()});
    }
    properties->Unlock();
  }
  return entry;
}

// Validity, read/write access and properties are not set for an advanced tag, so those fields keep
// the defaults of LeafEntry.
LeafEntry AdvancedEntry(CAdvancedTag& tag) {
  LeafEntry entry;
  entry.kind = LeafEntry::Kind::kAdvancedTag;
  entry.name = static_cast<const WCHAR*>(tag.GetName());
  entry.advancedKind = tag.GetKind();
  entry.type = tag.GetDataType();
  return entry;
}

}  // namespace

bool OpcProjectTagDatabase::ResolveItem(CItem* item, const std::u16string& itemId, opc::ItemResolution& resolution,
                                        DWORD updateRate) {
  // Access goes in as the caller's request and comes out as the project's answer. It is written
  // back together with the error word even when resolving fails, so the return value has to be
  // checked first.
  int writable = static_cast<int>(resolution.access);
  int complex = 0;
  const BOOL resolved = m_project.ResolveItem(Text(itemId), resolution.type, writable, updateRate, complex, item);
  resolution.access = writable;
  resolution.error = complex;
  return resolved != FALSE;
}

bool OpcProjectTagDatabase::AddItemReference(const std::u16string& itemId, opc::ItemResolution& resolution,
                                             DWORD updateRate) {
  // With a null item the lookup fills the resolution but has no item to attach.
  return ResolveItem(nullptr, itemId, resolution, updateRate);
}

int OpcProjectTagDatabase::ReleaseItem(CItem* item) { return m_project.ReleaseItem(item) != FALSE ? 1 : 0; }

bool OpcProjectTagDatabase::ReadItem(CItem* item) { return m_project.RefreshItem(item) != FALSE; }

bool OpcProjectTagDatabase::WriteItem(CItem* item, const VARIANT& value, DWORD handle, DWORD trusted, HRESULT& error) {
  // Cleared first, so that a value left from an earlier write cannot be taken for this one's
  // error.
  error = 0;
  return m_project.WriteItem(item, value, handle, trusted != 0 ? 1 : 0, &error) != FALSE;
}

int OpcProjectTagDatabase::ActivateItem(CItem* item, bool active) {
  return m_project.ActivateItem(item, active ? TRUE : FALSE) != FALSE ? 1 : 0;
}

bool OpcProjectTagDatabase::ValidateItemType(CItem* item, VARTYPE type) {
  return m_project.ValidateItem(item, type) != FALSE;
}

void OpcProjectTagDatabase::LogUnresolvedItem(const std::u16string& itemId) {
  LogItemEvent(kEvtItemNotResolved, Text(itemId));
}

bool OpcProjectTagDatabase::GetItemProperties(CItem* item, opc::COpcItemPropertyList& list) {
  std::vector<ItemProperty> properties;
  m_project.ResolveDdeItem(item, properties);
  for (const ItemProperty& property : properties) {
    // An empty description is passed as null, which is how the list is told to use its default
    // text.
    const WCHAR* description =
        property.description.IsEmpty() ? nullptr : static_cast<const WCHAR*>(property.description);
    // The first property the list refuses ends the copying. What was added before stays, and the
    // method still reports success.
    if (!list.Add(property.id, property.value, description)) break;
  }
  return true;
}

bool OpcProjectTagDatabase::IsValidBranch(const std::u16string& path) { return m_project.IsValidBranch(Text(path)); }

std::vector<std::u16string> OpcProjectTagDatabase::GetBranches(const std::u16string& path) {
  CStringArray names;
  m_project.GetBranches(Text(path), names);
  std::vector<std::u16string> branches;
  for (int index = 0; index < names.GetSize(); ++index) branches.emplace_back(static_cast<const WCHAR*>(names[index]));
  return branches;
}

bool OpcProjectTagDatabase::GetLeaves(const std::u16string& path, opc::LeafTable& table) {
  // The table belongs to its group: the project lock keeps it while it is read.
  ProjectLock lock(m_project);
  CTable* leaves = m_project.GetLeaves(Text(path));
  // A path without a leaf table returns before the caller's table is touched; past this point its
  // old content is dropped.
  if (leaves == nullptr) return false;
  table = {};
  CTableObj* owner = leaves->GetOwner();
  // Only a tag group carries this flag. For another owner, such as a device, the field keeps its
  // default.
  if (owner != nullptr && owner->GetType() == kRecordTagGroup)
    table.inQualifiedPath = static_cast<CTagGroup*>(owner)->IncludeInQualifiedPath();
  leaves->Lock();
  for (int index = 0; index < leaves->GetCount(); ++index) {
    CTableObj* record = leaves->GetAt(index);
    // The record type decides which cast is valid. Records of other types are skipped, so the
    // result can hold fewer entries than the table.
    if (record->GetType() == kRecordTag)
      table.entries.push_back(TagEntry(*static_cast<CTag*>(record)));
    else if (record->GetType() == kRecordComputedTag)
      table.entries.push_back(AdvancedEntry(*static_cast<CAdvancedTag*>(record)));
  }
  leaves->Unlock();
  return true;
}

opc::NamedObject OpcProjectTagDatabase::FindObject(const std::u16string& dottedName) {
  const WCHAR* name = Text(dottedName);
  // Tags are tried first, then advanced tags, and only then the containers, so a name that fits
  // several kinds is reported as the first of them.
  if (m_project.FindObject(name, kRecordTag) != nullptr) return opc::NamedObject::kTag;
  if (m_project.FindObject(name, kRecordComputedTag) != nullptr) return opc::NamedObject::kAdvancedTag;
  for (short kind : {kRecordChannel, kRecordDevice, kRecordTagGroup, kRecordComputedTagGroup}) {
    if (m_project.FindObject(name, kind) != nullptr) return opc::NamedObject::kOther;
  }
  return opc::NamedObject::kNothing;
}

}  // namespace nx::project::adapters

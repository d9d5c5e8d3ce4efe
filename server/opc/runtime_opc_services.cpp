/*
 * Translates calls of the OPC objects into calls on the tag database and the application, turning
 * variant types, access masks and name filters into the database's terms and its answers into
 * HRESULTs. Browsing asks the database anew on each call and keeps nothing in between. Trace calls
 * go to the installed capture or, without one, to the application.
 */
#include "server/opc/runtime_opc_services.h"

#include <algorithm>
#include <cwctype>

#include "platform/opc/opc_errors.h"
#include "server/opc/match_pattern.h"

namespace nx::opc {

namespace {

constexpr DWORD kReadable = 1;
constexpr DWORD kReadWrite = 3;
constexpr DWORD kWriteableFilter = 2;

// The data type a client's requested type asks the tag database for: DATATYPE_DEFAULT means
// "the tag's own type". False for a type no tag can be given.
bool RequestedDataType(VARTYPE& type, DATATYPE& dataType) {
  // These four types are treated as no request instead of being refused. The caller's variable
  // changes too: VT_DATE becomes VT_EMPTY, the function returns true, and AddItem then fills in
  // the tag's type.
  if (type == VT_CY || type == VT_DATE || type == VT_VARIANT || type == VT_DECIMAL) type = VT_EMPTY;
  dataType = type == VT_EMPTY ? DATATYPE_DEFAULT : VarTypeToDataType(type);
  return type == VT_EMPTY || dataType != DATATYPE_DEFAULT;
}

// Each tag counts as readable: 0 gives 1, and any other access code gives 3, read and write.
DWORD AccessRights(long access) { return access != 0 ? kReadWrite : kReadable; }

// An empty filter and "*" both let every name through, so neither reaches MatchPattern.
bool FilterGiven(const std::u16string& filter) { return !filter.empty() && filter != u"*"; }

std::int32_t BaseType(DATATYPE type) {
  // Maps an array type to its element type: kArrayDataTypeOffset + n gives n.
  return type >= kArrayDataTypeOffset ? type - kArrayDataTypeOffset : static_cast<std::int32_t>(type);
}

// The type filter of a leaf listing: only filters that name a data type filter anything.
bool PassesTypeFilter(VARTYPE filter, bool isTag, DATATYPE type) {
  const DATATYPE wanted = VarTypeToDataType(filter);
  if (wanted == DATATYPE_DEFAULT) return true;
  // A scalar filter also passes arrays of that type, so VT_R4 lists both single values and arrays
  // of them. An array filter needs exactly the same type and a tag.
  if ((filter & VT_ARRAY) == 0) return BaseType(wanted) == BaseType(type);
  return isTag && wanted == type;
}

std::u16string Joined(const std::u16string& path, const std::u16string& name) {
  // The root is the empty path, so names there get no leading dot: "" and "A" give "A", while "A"
  // and "B" give "A.B".
  return path.empty() ? name : path + u"." + name;
}

bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
  // The sizes must be compared first, because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return std::towupper(static_cast<wint_t>(x)) == std::towupper(static_cast<wint_t>(y));
         });
}

// The capture's event handles travel as trace handles.
static_assert(sizeof(TraceHandle) >= sizeof(COpcDiagnostics::EventHandle));

}  // namespace

CRuntimeOpcServices::CRuntimeOpcServices(OpcTagDatabase& tags, OpcApplication& application, bool startedByCom)
    : m_tags(tags),
      m_application(application),
      m_startedByCom(startedByCom),
      m_internalBranch(application.LoadString(kInternalBranchString)) {}

HRESULT CRuntimeOpcServices::AddItem(CItem* item, const std::u16string& itemId, VARTYPE& type, DWORD& access,
                                     DWORD updateRate) {
  ItemResolution resolution;
  if (!RequestedDataType(type, resolution.type)) return OPC_E_BADTYPE;
  // ResolveItem overwrites resolution.type with the type it settled on, so the request is kept for
  // the comparison below.
  const DATATYPE requested = resolution.type;
  if (!m_tags.ResolveItem(item, itemId, resolution, updateRate)) {
    m_tags.LogUnresolvedItem(itemId);
    return E_FAIL;
  }
  if (resolution.error != 0) {
    // The item can be linked although its resolution reports an error. It is released here because
    // callers such as TemporaryItem do not remove an item whose AddItem failed.
    m_tags.ReleaseItem(item);
    return E_FAIL;
  }
  // The client's own VARTYPE stays when the database kept the data type asked for. It is replaced
  // when none was asked for or the database chose another.
  if (type == VT_EMPTY || resolution.type != requested) type = DataTypeToVarType(resolution.type);
  access = AccessRights(resolution.access);
  return S_OK;
}

HRESULT CRuntimeOpcServices::ValidateItem(const std::u16string& itemId, VARTYPE& type, DWORD& access,
                                          DWORD updateRate) {
  ItemResolution resolution;
  if (!RequestedDataType(type, resolution.type)) return OPC_E_BADTYPE;
  if (!m_tags.AddItemReference(itemId, resolution, updateRate) || resolution.error != 0) return E_FAIL;
  // Unlike AddItem, this reports the resolved type in every case, even when it matches the
  // request.
  type = DataTypeToVarType(resolution.type);
  access = AccessRights(resolution.access);
  return S_OK;
}

HRESULT CRuntimeOpcServices::RemoveItem(CItem* item) { return m_tags.ReleaseItem(item) > 0 ? S_OK : E_FAIL; }

HRESULT CRuntimeOpcServices::ReadItem(CItem* item) { return m_tags.ReadItem(item) ? S_OK : E_FAIL; }

HRESULT CRuntimeOpcServices::WriteItem(CItem* item, const VARIANT& value, DWORD transaction, DWORD trusted) {
  HRESULT error = 0;
  return m_tags.WriteItem(item, value, transaction, trusted, error) ? S_OK : error;
}

HRESULT CRuntimeOpcServices::ActivateItem(CItem* item, bool active) {
  return m_tags.ActivateItem(item, active) > 0 ? S_OK : E_FAIL;
}

DWORD CRuntimeOpcServices::ReviseUpdateRate(DWORD milliseconds) {
  // Rounds down to a multiple of 10 with 10 as the minimum: 1005 gives 1000, while 7 and 0 both
  // give 10.
  const DWORD revised = milliseconds - milliseconds % 10;
  return revised == 0 ? 10 : revised;
}

int CRuntimeOpcServices::RegisterSettingsCategory(OpcSettingsCategory& category) {
  return m_application.RegisterSettingsCategory(category);
}

HRESULT CRuntimeOpcServices::QueryOrganization(OPCNAMESPACETYPE& type) {
  type = OPC_NS_HIERARCHIAL;
  return S_OK;
}

HRESULT CRuntimeOpcServices::CheckBranchName(const std::u16string& name) {
  try {
    const NamedObject found = m_tags.FindObject(name);
    // Only a name that belongs to a tag is refused. A name that is not found passes, as does a
    // lookup that throws, so S_OK does not prove that the branch exists; IsValidBranch answers
    // that.
    return found == NamedObject::kTag || found == NamedObject::kAdvancedTag ? E_FAIL : S_OK;
  } catch (...) {
    return S_OK;
  }
}

bool CRuntimeOpcServices::IsInternalBranch(const std::u16string& name) const {
  return EqualNoCase(name, m_internalBranch);
}

HRESULT CRuntimeOpcServices::GetBranches(const std::u16string& path, const std::u16string& filter, bool includeInternal,
                                         StringList& names) {
  names = m_tags.GetBranches(path);
  // The internal branch is dropped even when the filter matches it, unless the caller asked for
  // it. An empty result is still S_OK.
  std::erase_if(names, [&](const std::u16string& name) {
    return (FilterGiven(filter) && !MatchPattern(name, filter)) || (!includeInternal && IsInternalBranch(name));
  });
  return S_OK;
}

HRESULT CRuntimeOpcServices::GetLeaves(const std::u16string& path, const std::u16string& filter, VARTYPE typeFilter,
                                       DWORD accessFilter, bool includeProperties, StringList& names,
                                       bool matchFullItemId) {
  names.clear();
  LeafTable table;
  // A path without a leaf table is an empty listing here, whereas GetItemID answers E_FAIL for it.
  if (!m_tags.GetLeaves(path, table)) return S_OK;
  const auto nameMatches = [&](const std::u16string& text) {
    // With matchFullItemId the filter sees the path as well: for leaf "Level" under "Plant" it is
    // tested against "Plant.Level" instead of "Level".
    return !FilterGiven(filter) || MatchPattern(matchFullItemId ? Joined(path, text) : text, filter);
  };
  for (const LeafEntry& leaf : table.entries) {
    const bool isTag = leaf.kind == LeafEntry::Kind::kTag;
    // Tags and other leaves have different marks for being unusable. Skipping a tag here skips its
    // properties too.
    if (isTag ? !leaf.valid : leaf.advancedKind == 0) continue;
    // Only the filter value 2 restricts the listing, and then to tags that can be written. A
    // filter of 1 drops nothing, as every leaf counts as readable.
    const bool accessPasses = accessFilter != kWriteableFilter || (isTag && leaf.readWrite);
    if (nameMatches(leaf.name) && PassesTypeFilter(typeFilter, isTag, leaf.type) && accessPasses) {
      names.push_back(leaf.name);
    }
    // Properties are tested on their own, so a tag whose name or type misses the filters can still
    // contribute "tag.property". They share the tag's access result.
    if (!includeProperties || !isTag) continue;
    for (const LeafEntry::Property& property : leaf.properties) {
      const std::u16string text = leaf.name + u"." + property.name;
      if (nameMatches(text) && PassesTypeFilter(typeFilter, true, property.type) && accessPasses) {
        names.push_back(text);
      }
    }
  }
  return S_OK;
}

HRESULT CRuntimeOpcServices::GetFlatItemIDs(const std::u16string& path, const std::u16string& filter,
                                            VARTYPE typeFilter, DWORD accessFilter, bool includeInternal,
                                            bool includeProperties, StringList& ids) {
  StringList leaves;
  if (FAILED(GetLeaves(path, filter, typeFilter, accessFilter, includeProperties, leaves, true))) return E_FAIL;
  // IDs are appended and never cleared, because the recursion shares one list. Leaves go in
  // backwards: A and B under "P" are added as "P.B", then "P.A".
  for (auto leaf = leaves.rbegin(); leaf != leaves.rend(); ++leaf) ids.push_back(Joined(path, *leaf));
  // Taken straight from the database and not through the filtering GetBranches: the filter applies
  // to full item IDs, so a branch whose own name misses it must still be searched.
  const StringList branches = m_tags.GetBranches(path);
  for (auto branch = branches.rbegin(); branch != branches.rend(); ++branch) {
    if (!includeInternal && IsInternalBranch(*branch)) continue;
    if (FAILED(GetFlatItemIDs(Joined(path, *branch), filter, typeFilter, accessFilter, includeInternal,
                              includeProperties, ids))) {
      // One failing branch ends the whole walk, with the IDs found so far left in the list.
      return E_FAIL;
    }
  }
  return S_OK;
}

HRESULT CRuntimeOpcServices::GetItemID(const std::u16string& path, const std::u16string& leaf, std::u16string& itemId) {
  LeafTable table;
  if (!m_tags.GetLeaves(path, table)) return E_FAIL;
  const auto named = [&](const std::u16string& name) {
    return std::find_if(table.entries.begin(), table.entries.end(),
                        [&](const LeafEntry& entry) { return EqualNoCase(entry.name, name); });
  };
  std::u16string found;
  // The whole name is tried first, so a leaf with a dot in its own name is preferred to a tag's
  // property.
  if (const auto entry = named(leaf); entry != table.entries.end()) {
    found = entry->name;
  } else {
    // Splits at the last dot, so "A.B.C" means property "C" of tag "A.B".
    const std::size_t dot = leaf.rfind(u'.');
    if (dot == std::u16string::npos) return E_FAIL;
    const auto tag = named(leaf.substr(0, dot));
    if (tag == table.entries.end() || tag->kind != LeafEntry::Kind::kTag) return E_FAIL;
    const std::u16string propertyName = leaf.substr(dot + 1);
    const auto property = std::find_if(tag->properties.begin(), tag->properties.end(),
                                       [&](const LeafEntry::Property& p) { return EqualNoCase(p.name, propertyName); });
    if (property == tag->properties.end()) return E_FAIL;
    found = tag->name + u"." + property->name;
  }
  if (!table.inQualifiedPath) {
    // Outside a qualified path the last path segment is not part of the item ID: path "A.B" with
    // leaf "C" gives "A.C", and path "A" gives just "C".
    const std::size_t last = path.rfind(u'.');
    itemId = Joined(last == std::u16string::npos ? std::u16string() : path.substr(0, last), leaf);
  } else {
    // Uses the table's spelling: path "A" with leaf "tag1", listed as "Tag1", gives "A.Tag1".
    itemId = Joined(path, found);
  }
  return S_OK;
}

HRESULT CRuntimeOpcServices::IsValidBranch(const std::u16string& path) {
  return m_tags.IsValidBranch(path) ? S_OK : E_FAIL;
}

HRESULT CRuntimeOpcServices::SetItemDataType(CItem* item, VARTYPE type) {
  return m_tags.ValidateItemType(item, type) ? S_OK : E_FAIL;
}

HRESULT CRuntimeOpcServices::GetItemProperties(CItem* item, COpcItemPropertyList& list) {
  return m_tags.GetItemProperties(item, list) ? S_OK : E_FAIL;
}

HRESULT CRuntimeOpcServices::GetRegistrationRecord(OpcRegistrationRecord& record) {
  record = m_record;
  return S_OK;
}

HRESULT CRuntimeOpcServices::LoadString(UINT id, std::u16string& text) {
  text = m_application.LoadString(id);
  return S_OK;
}

HRESULT CRuntimeOpcServices::CreateInternalInterface(IUnknown* server, REFIID iid, void** object) {
  return m_application.CreateServerInterface(server, iid, object);
}

TraceHandle CRuntimeOpcServices::BeginTraceEvent(int event, const std::u16string& title) {
  // The pointer is loaded once, so the test and the call use the same capture. A handle means
  // something only to the receiver that issued it, so an event must begin and end with the same
  // one.
  if (COpcDiagnostics* capture = m_diagnostics) return capture->StartEvent(static_cast<WORD>(event), title);
  return m_application.BeginTraceEvent(event, title);
}

void CRuntimeOpcServices::AddTraceLine(TraceHandle handle, const std::u16string& text) {
  // A handle of 0 stands for no open event, so callers can pass on the result of a begin that gave
  // none.
  if (handle == 0) return;
  if (COpcDiagnostics* capture = m_diagnostics) {
    capture->AddLine(handle, text);
  } else {
    m_application.AddTraceLine(handle, text);
  }
}

void CRuntimeOpcServices::EndTraceEvent(TraceHandle handle) {
  if (handle == 0) return;
  if (COpcDiagnostics* capture = m_diagnostics) {
    capture->EndEvent(handle);
  } else {
    m_application.EndTraceEvent(handle);
  }
}

int CRuntimeOpcServices::GetEditionCode() { return m_application.GetEditionCode(); }

}  // namespace nx::opc

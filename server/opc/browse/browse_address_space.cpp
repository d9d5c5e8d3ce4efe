#include "server/opc/browse/browse_address_space.h"

#include <algorithm>

#include "platform/opc/opc_errors.h"
#include "server/opc/call_lines.h"
#include "server/opc/enumerators.h"
#include "server/opc/opc_server.h"
#include "server/opc/opc_trace.h"
#include "server/opc/properties/property_lines.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {
namespace {

LONG PeriodCount(const std::u16string& path) { return static_cast<LONG>(std::count(path.begin(), path.end(), u'.')); }

}  // namespace

COpcBrowseAddressSpace::Position COpcBrowseAddressSpace::CurrentPosition() const {
  std::lock_guard lock(m_lock);
  return m_position;
}

void COpcBrowseAddressSpace::TracePosition(COpcTrace& trace) const {
  if (!trace.IsOpen()) return;
  const Position position = CurrentPosition();
  trace.Line(u"CurrentlySelectedBranch = %s", position.path.empty() ? u"\\" : position.path.c_str());
}

HRESULT COpcBrowseAddressSpace::QueryOrganization(OPCNAMESPACETYPE* nameSpaceType) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(23, u"IOPCBrowseServerAddressSpace::QueryOrganization ()", m_server.ClientId(), this);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (nameSpaceType == nullptr) return InvalidArguments(trace);
  const HRESULT result = GetServerServices()->QueryOrganization(*nameSpaceType);
  if (FAILED(result)) {
    trace.Line(kFailedLine, result);
    return result;
  }
  trace.Line(kSucceededLine, result);
  trace.Line(*nameSpaceType == OPC_NS_HIERARCHIAL ? u"[out] NameSpaceType = OPC_NS_HIERARCHIAL"
                                                  : u"[out] NameSpaceType = OPC_NS_FLAT");
  return result;
}

HRESULT COpcBrowseAddressSpace::ChangeBrowsePosition(OPCBROWSEDIRECTION direction, LPCWSTR position) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(21, u"IOPCBrowseServerAddressSpace::ChangeBrowsePosition ()", m_server.ClientId(), this);
  static constexpr const char16_t* kDirections[] = {
      u"[in] Direction = OPC_BROWSE_UP", u"[in] Direction = OPC_BROWSE_DOWN", u"[in] Direction = OPC_BROWSE_TO"};
  if (direction >= OPC_BROWSE_UP && direction <= OPC_BROWSE_TO) trace.Line(kDirections[direction - 1]);
  trace.Line(u"[in] String = %s", TextOf(position));
  TracePosition(trace);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (direction < OPC_BROWSE_UP || direction > OPC_BROWSE_TO || position == nullptr) return InvalidArguments(trace);
  const std::u16string text = position;
  if (direction == OPC_BROWSE_UP) {
    bool atRoot = false;
    {
      std::lock_guard lock(m_lock);
      atRoot = m_position.depth == 0;
      if (!atRoot) {
        const std::size_t period = m_position.path.rfind(u'.');
        m_position.path.resize(period == std::u16string::npos ? 0 : period);
        --m_position.depth;
      }
    }
    if (atRoot) {
      trace.Line(u"Unable to browse up.  Currently at root.  Result = 0x%08X", E_FAIL);
      return E_FAIL;
    }
  } else if (direction == OPC_BROWSE_TO && text.empty()) {
    std::lock_guard lock(m_lock);
    m_position = {};
  } else {
    const Position current = CurrentPosition();
    const bool down = direction == OPC_BROWSE_DOWN;
    const std::u16string candidate = !down || current.depth == 0 ? text : current.path + u"." + text;
    // Asked without the lock: the tag database is not called under it.
    if (GetServerServices()->IsValidBranch(candidate) != S_OK) {
      trace.Line(kFailedLine, E_INVALIDARG);
      return E_INVALIDARG;
    }
    std::lock_guard lock(m_lock);
    m_position.depth = down ? current.depth + 1 : 1 + PeriodCount(candidate);
    m_position.path = candidate;
  }
  trace.Line(kSucceededLine, S_OK);
  return S_OK;
}

HRESULT COpcBrowseAddressSpace::BrowseOPCItemIDs(OPCBROWSETYPE filterType, LPCWSTR filterCriteria,
                                                 VARTYPE dataTypeFilter, DWORD accessRightsFilter,
                                                 LPENUMSTRING* itemIds) {
  COpcServerServices& services = *GetServerServices();
  COpcTrace trace(services);
  trace.Begin(20, u"IOPCBrowseServerAddressSpace::BrowseOPCItemIDs ()", m_server.ClientId(), this);
  static constexpr const char16_t* kTypes[] = {u"[in] FilterType = OPC_BRANCH", u"[in] FilterType = OPC_LEAF",
                                               u"[in] FilterType = OPC_FLAT"};
  if (filterType >= OPC_BRANCH && filterType <= OPC_FLAT) trace.Line(kTypes[filterType - 1]);
  trace.Line(u"[in] FilterCriteria = %s", TextOf(filterCriteria));
  trace.Line(u"[in] DataTypeFilter = 0x%04X", dataTypeFilter);
  trace.Line(u"[in] AccessRightsFilter = %d", accessRightsFilter);
  TracePosition(trace);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (itemIds == nullptr) return InvalidArguments(trace);
  *itemIds = nullptr;
  const std::u16string filter = TextOf(filterCriteria);
  const std::u16string path = CurrentPosition().path;
  DWORD access = accessRightsFilter;
  if (GetOpcComplianceSettings().Get(ComplianceOption::kAllBrowseItemsRegardlessOfAccessFilter)) {
    access = 0;
    trace.Line(u"AccessRightsFilter set to zero based on Tools|Options|Compliance settings.");
  }
  const COpcDaSettings& settings = GetOpcDaSettings();
  const bool hints = settings.showItemHints;
  const bool tagProperties = settings.showTagProperties;
  StringList names;
  HRESULT result = E_FAIL;
  switch (filterType) {
    case OPC_BRANCH:
      result = services.GetBranches(path, filter, hints, names);
      break;
    case OPC_LEAF:
      result = services.GetLeaves(path, filter, dataTypeFilter, access, tagProperties, names, false);
      break;
    case OPC_FLAT:
      result = services.GetFlatItemIDs(path, filter, dataTypeFilter, access, hints, tagProperties, names);
      break;
    default:
      trace.Line(u"Invalid filter type.  Result = 0x%08X", E_FAIL);
      return E_FAIL;
  }
  if (FAILED(result)) {
    trace.Line(kFailedLine, result);
    return result;
  }
  const std::size_t found = names.size();
  if (trace.IsOpen()) {
    trace.Line(kSucceededLine, found != 0 ? S_OK : S_FALSE);
    for (std::size_t i = 0; i < found; ++i) trace.Line(u"[out] String [%d] = %s", i, names[i].c_str());
  }
  COpcEnumString* enumerator = COpcEnumString::Make(m_server.Identity(), std::move(names));
  if (enumerator == nullptr) return OutOfMemory(trace);
  const HRESULT queried = enumerator->QueryInterface(IID_IEnumString, reinterpret_cast<void**>(itemIds));
  if (FAILED(queried)) {
    trace.Line(kFailedLine, queried);
    enumerator->AddRef();
    enumerator->Release();
    return queried;
  }
  return found != 0 ? S_OK : S_FALSE;
}

HRESULT COpcBrowseAddressSpace::GetItemID(LPWSTR itemDataId, LPWSTR* itemId) {
  COpcServerServices& services = *GetServerServices();
  COpcTrace trace(services);
  trace.Begin(22, u"IOPCBrowseServerAddressSpace::GetItemID ()", m_server.ClientId(), this);
  trace.Line(u"[in] Data = %s", TextOf(itemDataId));
  TracePosition(trace);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (itemDataId == nullptr || itemId == nullptr) return InvalidArguments(trace);
  *itemId = nullptr;
  const std::u16string data = itemDataId;
  const Position position = CurrentPosition();
  std::u16string answer;
  bool found = false;
  if (data.empty()) {
    answer = position.path;
    found = true;
  } else if (!position.path.empty()) {
    found = SUCCEEDED(services.GetItemID(position.path, data, answer));
    if (!found) {
      answer = position.path + u"." + data;
      found = services.IsValidBranch(answer) == S_OK;
    }
  } else {
    // At the root the data is a full item ID: its last name is looked up in its branch.
    const std::size_t period = data.rfind(u'.');
    const std::u16string branch = period == std::u16string::npos ? std::u16string() : data.substr(0, period);
    const std::u16string name = period == std::u16string::npos ? data : data.substr(period + 1);
    found = SUCCEEDED(services.GetItemID(branch, name, answer));
    if (!found) {
      answer = data;
      found = services.IsValidBranch(answer) == S_OK;
    }
  }
  if (!found) {
    trace.Line(kFailedLine, OPC_E_UNKNOWNITEMID);
    return OPC_E_UNKNOWNITEMID;
  }
  *itemId = TaskCopy(answer);
  if (*itemId == nullptr) return OutOfMemory(trace);
  trace.Line(kSucceededLine, S_OK);
  trace.Line(u"[out] ItemID = %s", *itemId);
  return S_OK;
}

HRESULT COpcBrowseAddressSpace::BrowseAccessPaths(LPCWSTR itemId, LPENUMSTRING* accessPaths) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(19, u"IOPCBrowseServerAddressSpace::BrowseAccessPaths ()", m_server.ClientId(), this);
  trace.Line(u"[in] ItemID = %s", TextOf(itemId));
  if (accessPaths == nullptr) return E_INVALIDARG;
  *accessPaths = nullptr;
  trace.Line(u"Function not currently implemented.  Result = 0x%08X", E_NOTIMPL);
  return E_NOTIMPL;
}

}  // namespace nx::opc

// The one road from the OPC objects to the rest of the program: items and their tags,
// browsing, settings, texts, client counting, diagnostics. The OPC objects call nothing else;
// the program's implementation is CRuntimeOpcServices.
//
// The first eight operations have no default; the others answer as a server without a tag
// database would (no browsing, a flat name space, no texts, no traces).
#pragma once

#include <string>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform/opc/opc_types.h"
#include "server/opc/registration_record.h"

class CItem;

namespace nx::opc {

class COpcItemPropertyList;
class OpcSettingsCategory;

using StringList = std::vector<std::u16string>;
using TraceHandle = std::uintptr_t;

class COpcServerServices {
 public:
  virtual ~COpcServerServices() = default;

  virtual HRESULT AddItem(CItem* item, const std::u16string& itemId, VARTYPE& type, DWORD& access,
                          DWORD updateRate) = 0;
  virtual HRESULT ValidateItem(const std::u16string& itemId, VARTYPE& type, DWORD& access, DWORD updateRate) = 0;
  virtual HRESULT RemoveItem(CItem* item) = 0;
  virtual HRESULT ReadItem(CItem* item) = 0;
  // `transaction` comes back with the write's completion (COpcItem::OnWriteComplete); `trusted`
  // is 1 when the writer may write system tags.
  virtual HRESULT WriteItem(CItem* item, const VARIANT& value, DWORD transaction, DWORD trusted) = 0;
  virtual HRESULT ActivateItem(CItem* item, bool active) = 0;
  virtual DWORD ReviseUpdateRate(DWORD milliseconds) = 0;
  virtual int RegisterSettingsCategory(OpcSettingsCategory& category) = 0;

  virtual HRESULT IsBrowsingAvailable() { return E_NOTIMPL; }
  virtual HRESULT QueryOrganization(OPCNAMESPACETYPE& type) {
    type = OPC_NS_FLAT;
    return E_FAIL;
  }
  virtual HRESULT CheckBranchName(const std::u16string&) { return E_FAIL; }
  virtual HRESULT GetBranches(const std::u16string&, const std::u16string&, bool, StringList&) { return E_FAIL; }
  virtual HRESULT GetLeaves(const std::u16string&, const std::u16string&, VARTYPE, DWORD, bool, StringList&, bool) {
    return E_FAIL;
  }
  virtual HRESULT GetFlatItemIDs(const std::u16string&, const std::u16string&, VARTYPE, DWORD, bool, bool,
                                 StringList&) {
    return E_FAIL;
  }
  virtual HRESULT GetItemID(const std::u16string&, const std::u16string&, std::u16string&) { return E_FAIL; }
  virtual HRESULT IsValidBranch(const std::u16string&) { return E_FAIL; }
  virtual HRESULT SetItemDataType(CItem*, VARTYPE) { return E_FAIL; }
  // Adds the item-specific properties of the attached item's tag to the list.
  virtual HRESULT GetItemProperties(CItem*, COpcItemPropertyList&) { return E_FAIL; }
  virtual HRESULT GetRegistrationRecord(OpcRegistrationRecord&) { return S_OK; }
  virtual HRESULT LoadString(UINT, std::u16string&) { return E_FAIL; }
  virtual void ClientConnected() {}
  virtual void ClientDisconnected() {}
  virtual HRESULT CreateInternalInterface(IUnknown*, REFIID, void** object) {
    if (object != nullptr) *object = nullptr;
    return E_NOINTERFACE;
  }
  virtual TraceHandle BeginTraceEvent(int, const std::u16string&) { return 0; }
  virtual void AddTraceLine(TraceHandle, const std::u16string&) {}
  virtual void EndTraceEvent(TraceHandle) {}
  virtual int GetEditionCode() { return 1; }
};

}  // namespace nx::opc

// The program's server services: binds the OPC objects to the project's tag database and to
// the application (settings, texts, interfaces, diagnostics).
#pragma once

#include <atomic>
#include <string>

#include "server/opc/diagnostics/opc_diagnostics.h"
#include "server/opc/server_services.h"
#include "server/opc/tag_database.h"

namespace nx::opc {

class CRuntimeOpcServices final : public COpcServerServices {
 public:
  // Resource string of the internal branch that browsing hides unless asked.
  static constexpr UINT kInternalBranchString = 7518;

  CRuntimeOpcServices(OpcTagDatabase& tags, OpcApplication& application, bool startedByCom);

  // The record the module registers with (set by the module once it has built it).
  void SetRegistrationRecord(const OpcRegistrationRecord& record) { m_record = record; }
  bool IsStartedByCom() const { return m_startedByCom; }
  void SetStartedByCom(bool on) { m_startedByCom = on; }
  LONG ClientCount() const { return m_clients; }
  // From now on the OPC call trace goes to `capture` (null: back to the application). The
  // capture is installed before the module starts and outlives it.
  void InstallDiagnostics(COpcDiagnostics* capture) { m_diagnostics = capture; }

  HRESULT AddItem(CItem* item, const std::u16string& itemId, VARTYPE& type, DWORD& access, DWORD updateRate) override;
  HRESULT ValidateItem(const std::u16string& itemId, VARTYPE& type, DWORD& access, DWORD updateRate) override;
  HRESULT RemoveItem(CItem* item) override;
  HRESULT ReadItem(CItem* item) override;
  HRESULT WriteItem(CItem* item, const VARIANT& value, DWORD transaction, DWORD trusted) override;
  HRESULT ActivateItem(CItem* item, bool active) override;
  DWORD ReviseUpdateRate(DWORD milliseconds) override;
  int RegisterSettingsCategory(OpcSettingsCategory& category) override;

  HRESULT IsBrowsingAvailable() override { return S_OK; }
  HRESULT QueryOrganization(OPCNAMESPACETYPE& type) override;
  HRESULT CheckBranchName(const std::u16string& name) override;
  HRESULT GetBranches(const std::u16string& path, const std::u16string& filter, bool includeInternal,
                      StringList& names) override;
  HRESULT GetLeaves(const std::u16string& path, const std::u16string& filter, VARTYPE typeFilter, DWORD accessFilter,
                    bool includeProperties, StringList& names, bool matchFullItemId) override;
  HRESULT GetFlatItemIDs(const std::u16string& path, const std::u16string& filter, VARTYPE typeFilter,
                         DWORD accessFilter, bool includeInternal, bool includeProperties, StringList& ids) override;
  // The item ID of a leaf (or of a tag's property, "tag.property") listed under the path;
  // E_FAIL when the path has no such leaf.
  HRESULT GetItemID(const std::u16string& path, const std::u16string& leaf, std::u16string& itemId) override;
  HRESULT IsValidBranch(const std::u16string& path) override;
  HRESULT SetItemDataType(CItem* item, VARTYPE type) override;
  HRESULT GetItemProperties(CItem* item, COpcItemPropertyList& list) override;
  HRESULT GetRegistrationRecord(OpcRegistrationRecord& record) override;
  HRESULT LoadString(UINT id, std::u16string& text) override;
  void ClientConnected() override { ++m_clients; }
  void ClientDisconnected() override {
    if (--m_clients == 0) m_application.OnLastClientGone();
  }
  HRESULT CreateInternalInterface(IUnknown* server, REFIID iid, void** object) override;
  TraceHandle BeginTraceEvent(int event, const std::u16string& title) override;
  void AddTraceLine(TraceHandle handle, const std::u16string& text) override;
  void EndTraceEvent(TraceHandle handle) override;
  int GetEditionCode() override;

 private:
  bool IsInternalBranch(const std::u16string& name) const;

  OpcTagDatabase& m_tags;
  OpcApplication& m_application;
  std::atomic<bool> m_startedByCom;
  std::atomic<LONG> m_clients{0};
  std::atomic<COpcDiagnostics*> m_diagnostics{nullptr};
  std::u16string m_internalBranch;
  OpcRegistrationRecord m_record;
};

}  // namespace nx::opc

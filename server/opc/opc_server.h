// The COM object one OPC client connection talks to: IOPCServer and IOPCCommon, the client's
// locale and name, and its groups; item properties, the two browsers and group-less item I/O
// are interface parts of it. Every interface method is traced and admitted through the request
// guard.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/opc/opc_common.h"
#include "platform/opc/opc_da.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/time.h"
#include "server/opc/browse/browse.h"
#include "server/opc/browse/browse_address_space.h"
#include "server/opc/callback_connection.h"
#include "server/opc/item_io/item_io.h"
#include "server/opc/properties/item_properties.h"

namespace nx::opc {

class COpcGroup;
class COpcServerModule;

class COpcServer final : public IOPCServer, public IOPCCommon {
 public:
  // The locales accepted when unsupported language IDs are rejected, in the order they are
  // reported.
  static constexpr LCID kSupportedLocales[5] = {0x0, 0x800, 0x409, 0x9, 0x400};

  COpcServer(COpcServerModule& module, DWORD clientId);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // IOPCServer
  HRESULT AddGroup(LPCWSTR name, BOOL active, DWORD requestedUpdateRate, OPCHANDLE clientGroup, LONG* timeBias,
                   FLOAT* percentDeadband, DWORD lcid, OPCHANDLE* serverGroup, DWORD* revisedUpdateRate, REFIID iid,
                   LPUNKNOWN* group) override;
  HRESULT GetErrorString(HRESULT error, LCID locale, LPWSTR* text) override;
  HRESULT GetGroupByName(LPCWSTR name, REFIID iid, LPUNKNOWN* group) override;
  HRESULT GetStatus(OPCSERVERSTATUS** status) override;
  HRESULT RemoveGroup(OPCHANDLE serverGroup, BOOL force) override;
  HRESULT CreateGroupEnumerator(OPCENUMSCOPE scope, REFIID iid, LPUNKNOWN* enumerator) override;

  // IOPCCommon
  HRESULT SetLocaleID(LCID lcid) override;
  HRESULT GetLocaleID(LCID* lcid) override;
  HRESULT QueryAvailableLocaleIDs(DWORD* count, LCID** lcids) override;
  HRESULT GetErrorString(HRESULT error, LPWSTR* text) override;
  HRESULT SetClientName(LPCWSTR name) override;

  IUnknown* Identity() { return static_cast<IOPCServer*>(this); }
  DWORD ClientId() const { return m_clientId; }
  bool IsOpcClient() const { return m_opcClient; }
  bool IsLocaleSupported(LCID lcid) const;
  LCID GetLocale() const;
  void SetLocale(LCID lcid);
  std::u16string GetClientName() const;
  DWORD GetGroupCount() const;
  void SetLastUpdateTime();
  FILETIME GetLastUpdateTime() const;
  // The text of a result code: the resource text of an OPC code, else the system's message;
  // "Unknown Error" with a failure when there is none.
  HRESULT GetErrorText(HRESULT code, LCID lcid, std::u16string& text);

  // The group list (newest first). The server holds one reference on each listed group until
  // RemoveGroup or ReleaseGroups lets it go; a group leaves the list with its last reference.
  // Listing names the group: `name`, or without one (null or empty) the first free "Group%d";
  // false (nothing listed) when a listed group already has `name`.
  bool ListGroupNamed(COpcGroup* group, const char16_t* name);
  // Renames a group unless a listed group has the name; false then.
  bool RenameGroup(COpcGroup* group, const char16_t* name);
  bool RemoveGroupFromList(COpcGroup* group);
  bool HasGroupNamed(const std::u16string& name) const;
  // "Group0", "Group1", ...: the first name no group has.
  std::u16string MakeUniqueGroupName() const;

  // Shutdown of the module: the notice to the client's shutdown sink (true when the client
  // accepted it), cutting off and releasing the groups, and the release of a server the
  // module lets go of (no longer counted as a client).
  bool SendShutdownNotice();
  void DisconnectGroups();
  // Every group ends its updates and lets its items go, leaves the list and is released by
  // the server; clients that still hold a group keep an empty one.
  void ReleaseGroups();
  void ReleaseAfterShutdown();

 private:
  // The factory deletes a server that never got a reference.
  friend class COpcClassFactory;
  ~COpcServer() = default;
  // The listed groups, each with a reference of the caller's.
  std::vector<COpcGroup*> ReferencedGroups() const;
  // Takes the group out of the list and lets the server's reference go (once).
  void UnlistAndRelease(COpcGroup* group, bool unlist);
  // The server's and the module's group counts follow the list.
  void CountGroupAdded();
  void CountGroupRemoved();
  HRESULT ErrorString(int event, const char16_t* title, HRESULT error, LCID locale, bool checkLocale, LPWSTR* text);

  COpcServerModule& m_module;
  const DWORD m_clientId;
  std::atomic<bool> m_partsHandedOut{false};
  mutable nx::sync::OrderedMutex m_dataLock{nx::sync::LockLevel::kServerState};
  std::u16string m_clientName;
  LCID m_locale = 0x800;
  std::atomic<bool> m_opcClient{true};
  std::atomic<bool> m_counted{false};
  FILETIME m_lastUpdate{};
  DWORD m_groupCount = 0;
  mutable nx::sync::OrderedRecursiveMutex m_groupLock{nx::sync::LockLevel::kOpcServerGroups};
  std::vector<COpcGroup*> m_groups;
  std::atomic<bool> m_shutdownContainerMade{false};
  CallbackConnection m_shutdown;
  COpcItemProperties m_itemProperties{*this};
  COpcBrowseAddressSpace m_browseAddressSpace{*this};
  COpcBrowse m_browse{*this};
  COpcItemIO m_itemIO{*this};
  std::atomic<LONG> m_references{0};
};

}  // namespace nx::opc

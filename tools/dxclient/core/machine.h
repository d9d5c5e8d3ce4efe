// The computers the client shows, each with the OPC servers registered on it, found through
// the computer's OPC server list service by component category. Discovery runs on a thread of
// its own while the busy indicator shows, so that the user can give up on a computer that
// does not answer.
#pragma once

#include <vector>

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "tools/dxclient/core/background_call.h"
#include "tools/dxclient/core/client_services.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {

// A server as the server list names it, and whether it was listed in the OPC DX category.
struct DiscoveredServer {
  CString progId;
  CLSID clsid{};
  bool dxServer = false;
};

class CMachine final : public CTableObj {
 public:
  CMachine();
  ~CMachine() override;

  void SetServices(const ClientServices* services) { m_services = services; }

  // The machine is the one labelled as the local computer; with `alsoByComputerName`, also
  // when its name is this computer's own.
  bool IsLocal(bool alsoByComputerName) const;
  // Asks the machine's server list for its servers (unless `unlessCancelled` and the last
  // discovery was cancelled); true when discovery ran to its end.
  bool EnumerateServers(bool unlessCancelled);
  // The server named `progId` (ignoring case). An absent one is created from `clsid` when
  // given; otherwise discovery runs (unless the last one was cancelled) and it is looked up
  // again. Null when still absent.
  COpcServerEntry* FindOrCreateServer(const WCHAR* progId, const CLSID* clsid);

  COpcServerList& Servers() { return m_servers; }
  bool IsDiscoveryCancelled() const { return m_discoveryCancelled; }

 private:
  const ClientServices* m_services = nullptr;
  COpcServerList m_servers;
  bool m_discoveryCancelled = false;
  BackgroundCall<std::vector<DiscoveredServer>> m_discovery;
};

// The application's machine table.
class CMachineList final : public CTable {
 public:
  static constexpr int kGrowthStep = 64;
  explicit CMachineList(const ClientServices& services)
      : CTable(kRecordMachine, false, kGrowthStep), m_services(services) {}
  ~CMachineList() override;
  CTableObj* CreateRecord() override;
  // The machine of that name (ignoring case), created when absent; null when adding fails.
  CMachine* FindOrCreate(const WCHAR* name);
  // Disconnects every server of every machine, then deletes the machines.
  void DeleteAll();

 private:
  // The servers are let go outside the tables' locks: in the server's own process the calls
  // that disconnect take the server's locks, which come before every record's.
  void DisconnectServers();

  const ClientServices& m_services;
};

// The servers that the server list of `machine` (empty: this computer, named by no computer
// name) lists in the OPC DA 1.0, DA 2.0 and DX 1.0 categories, in that order; a server listed
// in several categories comes once per category. Runs on the calling thread.
std::vector<DiscoveredServer> DiscoverServers(const CString& machine);

}  // namespace nx::dxclient

/*
 * Finds the OPC servers registered on a computer and keeps them in the tables of machines and
 * servers. DiscoverServers asks the computer's server list for the classes of three categories and
 * pairs each class with its ProgID. CMachine runs that through m_discovery and merges the result
 * into its server table once the wait ends. FindOrCreateServer and EnumerateServers call each
 * other: a lookup without a CLSID starts discovery, which adds what it found by lookups with one.
 * CMachineList creates the machines and disconnects their servers before the machines are deleted.
 */
#include "tools/dxclient/core/machine.h"

#include <array>
#include <string>

#include "platform/com/apartment.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_categories.h"
#include "platform/opc/opc_common.h"
#include "platform/win/computer_name.h"
#include "tools/dxclient/core/client_texts.h"

namespace nx::dxclient {
namespace {

// Frees a string that the server list returned in task memory.
struct TaskText {
  LPOLESTR text = nullptr;
  ~TaskText() { CoTaskMemFree(text); }
};

// Serves both enumerator interfaces, whose Next has the same form. An error ends the loop just as
// the end of the list does, and the classes read so far stay in `found`.
template <typename Enumerator>
void CollectClasses(Enumerator* classes, std::vector<CLSID>& found) {
  GUID next{};
  ULONG fetched = 0;
  while (classes->Next(1, &next, &fetched) == S_OK && fetched == 1) found.push_back(next);
}

// The classes of `category`, asked of either interface of the server list.
std::vector<CLSID> ClassesOf(IOPCServerList* list, IOPCServerList2* list2, const CATID& category) {
  CATID wanted[] = {category};
  CATID required[] = {category};
  std::vector<CLSID> found;
  // `list` is used only when `list2` is null, so one of them must be given; DiscoverServers checks
  // that. A failed enumeration gives an empty result.
  if (list2 != nullptr) {
    nx::com::ComPtr<IOPCEnumGUID> classes;
    if (SUCCEEDED(list2->EnumClassesOfCategories(1, wanted, 1, required, classes.Receive())) && classes) {
      CollectClasses(classes.Get(), found);
    }
  } else {
    nx::com::ComPtr<IEnumGUID> classes;
    if (SUCCEEDED(list->EnumClassesOfCategories(1, wanted, 1, required, classes.Receive())) && classes) {
      CollectClasses(classes.Get(), found);
    }
  }
  return found;
}

bool ProgIdOf(IOPCServerList* list, IOPCServerList2* list2, REFCLSID clsid, CString& progId) {
  TaskText name;
  TaskText userType;
  TaskText independent;
  const HRESULT result = list2 != nullptr ? list2->GetClassDetails(clsid, &name.text, &userType.text, &independent.text)
                                          : list->GetClassDetails(clsid, &name.text, &userType.text);
  // On failure `progId` stays as it was and the caller skips the class. On success the text is
  // copied before the TaskText destructors free it.
  if (FAILED(result) || name.text == nullptr) return false;
  progId = name.text;
  return true;
}

}  // namespace

std::vector<DiscoveredServer> DiscoverServers(const CString& machine) {
  std::vector<DiscoveredServer> found;
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return found;
  {
    // The inner block releases the interface pointers before CoUninitialize runs. The name is
    // copied because COSERVERINFO takes a writable string.
    std::u16string name(static_cast<const WCHAR*>(machine));
    COSERVERINFO server{0, name.data(), nullptr, 0};
    std::array<MULTI_QI, 2> asked{MULTI_QI{&IID_IOPCServerList, nullptr, S_OK},
                                  MULTI_QI{&IID_IOPCServerList2, nullptr, S_OK}};
    const HRESULT made = CoCreateInstanceEx(
        CLSID_OpcServerList, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
        machine.IsEmpty() ? nullptr : &server, static_cast<DWORD>(asked.size()), asked.data());
    nx::com::ComPtr<IOPCServerList> list;
    nx::com::ComPtr<IOPCServerList2> list2;
    // CoCreateInstanceEx also succeeds when it obtained only one of the two interfaces, so each
    // one's own result decides whether its pointer is taken over.
    if (SUCCEEDED(asked[0].hr)) *list.Receive() = static_cast<IOPCServerList*>(asked[0].pItf);
    if (SUCCEEDED(asked[1].hr)) *list2.Receive() = static_cast<IOPCServerList2*>(asked[1].pItf);
    if (SUCCEEDED(made) && (list || list2)) {
      // The order matters to EnumerateServers, where the last listing of a ProgID sets the DX
      // flag: a server in both DA 2.0 and DX 1.0 comes first with false, then with true, and ends
      // as a DX server.
      for (const CATID& category : {CATID_OPCDAServer10, CATID_OPCDAServer20, CATID_OPCDXServer10}) {
        const bool dx = category == CATID_OPCDXServer10;
        for (const CLSID& clsid : ClassesOf(list.Get(), list2.Get(), category)) {
          DiscoveredServer server;
          if (!ProgIdOf(list.Get(), list2.Get(), clsid, server.progId)) continue;
          server.clsid = clsid;
          server.dxServer = dx;
          found.push_back(std::move(server));
        }
      }
    }
  }
  CoUninitialize();
  return found;
}

CMachine::CMachine() : CTableObj(kRecordMachine, false, 0) {}

CMachine::~CMachine() { m_discovery.Finish(); }

bool CMachine::IsLocal(bool alsoByComputerName) const {
  auto* self = const_cast<CMachine*>(this);  // the table object's name accessor is not const
  const CString name(self->GetName());
  if (name.CompareNoCase(ClientText(kTextLocalMachine)) == 0) return true;
  return alsoByComputerName && name.CompareNoCase(nx::win::ComputerName().c_str()) == 0;
}

bool CMachine::EnumerateServers(bool unlessCancelled) {
  if (unlessCancelled && m_discoveryCancelled) return false;
  // Cleared before the start, so a start that fails does not count as a cancelled discovery and a
  // later lookup may try again.
  m_discoveryCancelled = false;
  // A machine listed under this computer's own name, not the local label, is still asked by that
  // name. The lambda holds its own copy, so the background call reads nothing from this record.
  const CString machine = IsLocal(false) ? CString() : CString(GetName());
  if (!m_discovery.Start([machine] { return DiscoverServers(machine); })) return false;
  CString message;
  message.Format(static_cast<const WCHAR*>(ClientText(kTextDiscovering)), GetName());
  static const ClientServices kNoServices;
  const std::optional<std::vector<DiscoveredServer>> found =
      m_discovery.Wait(m_services != nullptr ? *m_services : kNoServices, message);
  if (!found.has_value()) {
    m_discoveryCancelled = true;
    return false;
  }
  for (const DiscoveredServer& server : *found) {
    // The CLSID given here keeps FindOrCreateServer from starting another discovery. An entry
    // already in the table is kept and only its DX flag is set.
    if (COpcServerEntry* entry = FindOrCreateServer(server.progId, &server.clsid)) entry->SetDxServer(server.dxServer);
  }
  return true;
}

COpcServerEntry* CMachine::FindOrCreateServer(const WCHAR* progId, const CLSID* clsid) {
  if (auto* found = static_cast<COpcServerEntry*>(m_servers.Find(progId))) return found;
  if (clsid != nullptr) {
    auto* entry = new COpcServerEntry(*clsid);
    entry->SetName(progId);
    entry->SetContext(m_services, this);
    // The table owns the entry only once Add succeeds; until then it must be deleted here.
    if (m_servers.Add(entry) < 0) {
      delete entry;
      return nullptr;
    }
    return entry;
  }
  if (!EnumerateServers(true)) return nullptr;
  return static_cast<COpcServerEntry*>(m_servers.Find(progId));
}

// Needed besides DeleteAll, because the base destructor can no longer reach this class's members.
CMachineList::~CMachineList() { DisconnectServers(); }

void CMachineList::DeleteAll() {
  DisconnectServers();
  CTable::DeleteAll();
}

// Copies the pointers under each table's lock and disconnects after releasing it. The copies own
// nothing, so the records must outlive the loop.
void CMachineList::DisconnectServers() {
  std::vector<CMachine*> machines;
  Lock();
  for (int i = 0; i < GetCount(); ++i) machines.push_back(static_cast<CMachine*>(GetAt(i)));
  Unlock();
  for (CMachine* machine : machines) {
    std::vector<COpcServerEntry*> servers;
    machine->Servers().Lock();
    for (int i = 0; i < machine->Servers().GetCount(); ++i) servers.push_back(machine->Servers().GetServer(i));
    machine->Servers().Unlock();
    for (COpcServerEntry* server : servers) server->Disconnect(false);
  }
}

CTableObj* CMachineList::CreateRecord() {
  auto* machine = new CMachine();
  // Hands over the address of the ClientServices given to the constructor, which must therefore
  // outlive the machines.
  machine->SetServices(&m_services);
  return machine;
}

CMachine* CMachineList::FindOrCreate(const WCHAR* name) {
  // Held from the lookup to the Add, so that two callers asking for the same absent name cannot
  // both create it.
  Lock();
  auto* machine = static_cast<CMachine*>(Find(name));
  if (machine == nullptr) {
    machine = static_cast<CMachine*>(CreateRecord());
    machine->SetName(name);
    if (Add(machine) < 0) {
      delete machine;
      machine = nullptr;
    }
  }
  Unlock();
  return machine;
}

}  // namespace nx::dxclient

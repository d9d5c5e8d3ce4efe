// The status monitor of a connected OPC DX server and its data callback.
#include <array>
#include <mutex>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/com/connection_points.h"
#include "platform/com/task_memory.h"
#include "tools/dxclient/core/client_texts.h"
#include "tools/dxclient/core/monitor_callback.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {

using nx::com::ComPtr;

namespace {

// Rows are fetched by index from here and from the status texts, so both must keep the same order.
constexpr std::array<unsigned, 6> kServerStatusCaptions{kTextDirtyFlag, kTextConnectionCount, kTextErrorDiagnostic,
                                                        kTextErrorId,   kTextMaxConnections,  kTextServerState};

// The client handle of the monitor group itself.
constexpr OPCHANDLE kMonitorGroupHandle = 1;

}  // namespace

// Builds two parallel lists, records and item IDs, whose positions become the client handles. With
// 2 source servers and 3 connections, the server's status gets handle 1, the source servers 2 and
// 3 and the connections 4 to 6; the callback finds the record at handle minus 1. The record lists
// must not change while the monitor runs.
void COpcServerEntry::StartMonitor() {
  if (!m_connected.load() || !m_configuration) return;
  // The old group has to go first, since a server refuses a second group of the same name from one
  // client.
  if (m_monitoring) StopMonitor();

  std::vector<CMonitorCallback::Target> targets{{kRecordOpcServer, this}};
  std::vector<CString> itemIds{CString(GetStatusItemId())};
  for (int i = 0; i < m_sourceServers.GetCount(); ++i) {
    CSourceServer* server = m_sourceServers.GetServer(i);
    targets.push_back({kRecordSourceServer, server});
    itemIds.push_back(server->Status().GetItemId());
  }
  for (int i = 0; i < m_dxConnections.GetCount(); ++i) {
    CDxConnection* connection = m_dxConnections.GetConnection(i);
    targets.push_back({kRecordDxConnection, connection});
    itemIds.push_back(connection->Status().GetItemId());
  }

  OPCHANDLE group = 0;
  DWORD revisedRate = 0;
  LONG timeBias = 0;
  FLOAT deadband = 0.0F;
  ComPtr<IUnknown> groupObject;
  // The client handle passed for the group must not be 0, because the callback rejects a data
  // change whose group is 0.
  if (FAILED(m_server->AddGroup(u"MonitorGroup", TRUE, 0, kMonitorGroupHandle, &timeBias, &deadband, 0, &group,
                                &revisedRate, IID_IUnknown, groupObject.Receive())) ||
      !groupObject) {
    return;
  }
  m_monitorGroup = group;
  // Set as soon as the group exists, so that StopMonitor removes it even when one of the later
  // steps fails.
  m_monitoring = true;
  bool ready = SUCCEEDED(groupObject->QueryInterface(IID_IOPCItemMgt, m_monitorItems.ReceiveVoid())) &&
               SUCCEEDED(groupObject->QueryInterface(IID_IConnectionPointContainer, m_monitorContainer.ReceiveVoid()));
  if (ready) {
    ComPtr<IConnectionPoint> point;
    // The callback gets its own copy of the targets, as the list is needed again below. It is
    // connected before the items are added, so their first values already find a receiver.
    m_monitorCallback = ComPtr<CMonitorCallback>::Share(new CMonitorCallback(targets));
    ready = SUCCEEDED(m_monitorContainer->FindConnectionPoint(IID_IOPCDataCallback, point.Receive())) && point &&
            SUCCEEDED(point->Advise(static_cast<IOPCDataCallback*>(m_monitorCallback.Get()), &m_monitorCookie));
  }
  if (!ready) return;

  std::vector<OPCITEMDEF> definitions(itemIds.size());
  std::vector<std::u16string> ids;
  // The definitions point into these strings. Without the reserve, growing the vector could move
  // them and leave the earlier pointers dangling.
  ids.reserve(itemIds.size());
  for (std::size_t i = 0; i < itemIds.size(); ++i) {
    ids.emplace_back(static_cast<const WCHAR*>(itemIds[i]));
    // VT_EMPTY asks for each item in its own native type.
    definitions[i] =
        OPCITEMDEF{nullptr, ids.back().data(), TRUE, static_cast<OPCHANDLE>(i + 1), 0, nullptr, VT_EMPTY, 0};
  }
  OPCITEMRESULT* results = nullptr;
  HRESULT* errors = nullptr;
  if (SUCCEEDED(
          m_monitorItems->AddItems(static_cast<DWORD>(definitions.size()), definitions.data(), &results, &errors)) &&
      results != nullptr && errors != nullptr) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
      // AddItems can succeed while single items fail. A refused item gets no server handle, and
      // StopMonitor passes over handles of 0.
      if (errors[i] < 0) continue;
      const OPCHANDLE handle = results[i].hServer;
      switch (targets[i].type) {
        case kRecordOpcServer:
          m_serverStatus.SetHandle(handle);
          break;
        case kRecordSourceServer:
          static_cast<CSourceServer*>(targets[i].record)->Status().SetHandle(handle);
          break;
        default:
          static_cast<CDxConnection*>(targets[i].record)->Status().SetHandle(handle);
          break;
      }
    }
  }
  // The server allocates the results, each one's blob and the errors, and the client must free
  // them all. After a failed call the pointers may be null, which CoTaskMemFree accepts.
  for (std::size_t i = 0; results != nullptr && i < targets.size(); ++i) CoTaskMemFree(results[i].pBlob);
  CoTaskMemFree(results);
  CoTaskMemFree(errors);
}

// Undoes StartMonitor, including one that stopped halfway, which is why each part is tested before
// use. When the connection is already gone, the calls to the server are skipped and only the
// client's own state is cleared.
void COpcServerEntry::StopMonitor() {
  if (!m_monitoring) return;
  if (m_connected.load() && m_server) {
    if (m_monitorItems) {
      std::vector<OPCHANDLE> handles;
      if (m_serverStatus.GetHandle() != 0) handles.push_back(m_serverStatus.GetHandle());
      for (int i = 0; i < m_sourceServers.GetCount(); ++i) {
        if (OPCHANDLE handle = m_sourceServers.GetServer(i)->Status().GetHandle()) handles.push_back(handle);
      }
      for (int i = 0; i < m_dxConnections.GetCount(); ++i) {
        if (OPCHANDLE handle = m_dxConnections.GetConnection(i)->Status().GetHandle()) handles.push_back(handle);
      }
      if (!handles.empty()) {
        HRESULT* errors = nullptr;
        m_monitorItems->RemoveItems(static_cast<DWORD>(handles.size()), handles.data(), &errors);
        CoTaskMemFree(errors);
      }
    }
    if (m_monitorCookie != 0 && m_monitorContainer) {
      ComPtr<IConnectionPoint> point;
      if (SUCCEEDED(m_monitorContainer->FindConnectionPoint(IID_IOPCDataCallback, point.Receive())) && point) {
        point->Unadvise(m_monitorCookie);
      }
    }
    // TRUE has the group removed although m_monitorItems and m_monitorContainer still refer to it;
    // both are released below.
    m_server->RemoveGroup(m_monitorGroup, TRUE);
  }
  m_monitorCookie = 0;
  // Detach takes the callback's lock, so it waits for a data change being delivered and leaves
  // later ones without targets. The callback holds plain pointers, so this must happen before any
  // record is deleted.
  if (m_monitorCallback) m_monitorCallback->Detach();
  m_monitorCallback.Reset();
  m_monitorContainer.Reset();
  m_monitorItems.Reset();
  m_serverStatus.SetHandle(0);
  for (int i = 0; i < m_sourceServers.GetCount(); ++i) m_sourceServers.GetServer(i)->Status().SetHandle(0);
  for (int i = 0; i < m_dxConnections.GetCount(); ++i) m_dxConnections.GetConnection(i)->Status().SetHandle(0);
  m_monitorGroup = 0;
  m_monitoring = false;
}

void COpcServerEntry::OnServerStatus(const VARIANT& value, WORD quality) {
  m_serverStatus.Update(value, quality);
  // Only a flag is set, because this runs inside OnDataChange under the callback's lock, which
  // StopMonitor needs for Detach. A later good value does not clear it here.
  if (quality != kGoodStatusQuality) m_reconnectPending.store(true);
}

CString COpcServerEntry::GetStatusCaption(int index) const {
  // Captions exist only while connected; with six of them, index 5 is the last valid one and 6
  // gives an empty text.
  if (!m_connected.load() || index < 0 || static_cast<std::size_t>(index) >= kServerStatusCaptions.size()) {
    return CString();
  }
  return ClientText(kServerStatusCaptions[static_cast<std::size_t>(index)]);
}

CString COpcServerEntry::GetStatusText(int index) const {
  return m_connected.load() ? m_serverStatus.GetText(index) : CString();
}

}  // namespace nx::dxclient

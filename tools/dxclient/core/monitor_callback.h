// The monitor group's data callback.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/opc/opc_da.h"
#include "platform/sync/ordered_mutex.h"
#include "tools/dxclient/core/dx_records.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {

// Hands each changed status item of the monitor group to the record it belongs to. An item's
// client handle is its place in the group, counted from 1: the server's own status, then its
// source servers, then its DX connections, as the monitor added them. The server record lets
// go of the records when the monitor stops; a data change that comes later changes nothing.
class CMonitorCallback final : public nx::com::ComObject<IOPCDataCallback> {
 public:
  struct Target {
    short type;
    void* record;
  };

  explicit CMonitorCallback(std::vector<Target> targets) : m_targets(std::move(targets)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_INVALIDARG;
    return nx::com::AnswerInterface(iid == IID_IUnknown || iid == IID_IOPCDataCallback ? this : nullptr, object);
  }

  HRESULT OnDataChange(DWORD, OPCHANDLE group, HRESULT, HRESULT, DWORD count, OPCHANDLE* clientItems, VARIANT* values,
                       WORD* qualities, FILETIME* timeStamps, HRESULT* errors) override {
    if (group == 0 || count == 0 || clientItems == nullptr || values == nullptr || qualities == nullptr ||
        timeStamps == nullptr || errors == nullptr) {
      return E_INVALIDARG;
    }
    std::lock_guard lock(m_lock);
    for (DWORD i = 0; i < count; ++i) {
      const OPCHANDLE handle = clientItems[i];
      if (handle == 0 || handle > m_targets.size()) continue;
      const Target& target = m_targets[handle - 1];
      try {
        switch (target.type) {
          case kRecordOpcServer:
            static_cast<COpcServerEntry*>(target.record)->OnServerStatus(values[i], qualities[i]);
            break;
          case kRecordSourceServer:
            static_cast<CSourceServer*>(target.record)->OnStatusUpdate(values[i], qualities[i]);
            break;
          case kRecordDxConnection:
            static_cast<CDxConnection*>(target.record)->OnStatusUpdate(values[i], qualities[i]);
            break;
          default:
            break;
        }
      } catch (...) {
        // A record's failure to take one value leaves the others to be delivered.
      }
    }
    return S_OK;
  }
  HRESULT OnReadComplete(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD, OPCHANDLE*, VARIANT*, WORD*, FILETIME*,
                         HRESULT*) override {
    return E_NOTIMPL;
  }
  HRESULT OnWriteComplete(DWORD, OPCHANDLE, HRESULT, DWORD, OPCHANDLE*, HRESULT*) override { return E_NOTIMPL; }
  HRESULT OnCancelComplete(DWORD, OPCHANDLE) override { return S_OK; }

  void Detach() {
    std::lock_guard lock(m_lock);
    m_targets.clear();
  }

 private:
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kTool};
  std::vector<Target> m_targets;
};

}  // namespace nx::dxclient

// The driver's callback objects: the server's shutdown notice, the OPC DA 2.0 data callback
// and the OPC DA 1.0 advise sink. They only set flags, update items under their locks and
// post records; every group and item handle is looked up in the live-object table first,
// because a callback may come after its group or item is gone.
#pragma once

#include <atomic>
#include <memory>

#include "platform/com/com_object.h"
#include "platform/com/data_object.h"
#include "platform/opc/opc_common.h"
#include "platform/opc/opc_da.h"

namespace nx::opclink {

// The flag the shutdown sink sets, shared with the connection.
using ShutdownFlag = std::shared_ptr<std::atomic<bool>>;

class ShutdownSink final : public com::ComObject<IOPCShutdown> {
 public:
  explicit ShutdownSink(ShutdownFlag flag) : m_flag(std::move(flag)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT ShutdownRequest(LPCWSTR reason) override;

 private:
  ShutdownFlag m_flag;
};

class DataCallbackSink final : public com::ComObject<IOPCDataCallback> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT OnDataChange(DWORD transactionId, OPCHANDLE group, HRESULT masterQuality, HRESULT masterError, DWORD count,
                       OPCHANDLE* clientItems, VARIANT* values, WORD* qualities, FILETIME* timestamps,
                       HRESULT* errors) override;
  HRESULT OnReadComplete(DWORD transactionId, OPCHANDLE group, HRESULT masterQuality, HRESULT masterError, DWORD count,
                         OPCHANDLE* clientItems, VARIANT* values, WORD* qualities, FILETIME* timestamps,
                         HRESULT* errors) override;
  HRESULT OnWriteComplete(DWORD transactionId, OPCHANDLE group, HRESULT masterError, DWORD count,
                          OPCHANDLE* clientItems, HRESULT* errors) override;
  HRESULT OnCancelComplete(DWORD transactionId, OPCHANDLE group) override;
};

class AdviseSink final : public com::ComObject<IAdviseSink> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override;
  void OnDataChange(FORMATETC* format, STGMEDIUM* medium) override;
  void OnViewChange(DWORD, LONG) override {}
  void OnRename(IMoniker*) override {}
  void OnSave() override {}
  void OnClose() override {}
};

// The clipboard formats of the OPC DA 1.0 streams, registered once.
UINT DataTimeFormat();
UINT DataFormat();
UINT WriteCompleteFormat();

}  // namespace nx::opclink

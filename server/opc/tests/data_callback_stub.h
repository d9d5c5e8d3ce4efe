// The parts of a test client's IOPCDataCallback that tests of data changes do not look at: the
// identity of an object the test owns (references are not counted) and completions it ignores.
#pragma once

#include "platform/opc/opc_da.h"

namespace nx::opc::testing {

class DataCallbackStub : public IOPCDataCallback {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IOPCDataCallback) return E_NOINTERFACE;
    *object = static_cast<IOPCDataCallback*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT OnReadComplete(DWORD, OPCHANDLE, HRESULT, HRESULT, DWORD, OPCHANDLE*, VARIANT*, WORD*, FILETIME*,
                         HRESULT*) override {
    return S_OK;
  }
  HRESULT OnWriteComplete(DWORD, OPCHANDLE, HRESULT, DWORD, OPCHANDLE*, HRESULT*) override { return S_OK; }
  HRESULT OnCancelComplete(DWORD, OPCHANDLE) override { return S_OK; }

 protected:
  ~DataCallbackStub() = default;
};

}  // namespace nx::opc::testing

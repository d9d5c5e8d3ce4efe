// The asynchronous data access of a group: IOPCAsyncIO (OPC DA 1.0, completions as streams to
// the advise sinks of the group's IDataObject) and IOPCAsyncIO2/IOPCAsyncIO3 (DA 2.0 and 3.0,
// completions to the client's IOPCDataCallback). Interface objects of their group: they have no
// references of their own. Each call checks its connection and arguments, builds one request
// in the group's queue and returns its ID at once; the queue's worker sends the completion.
#pragma once

#include "platform/opc/opc_da.h"
#include "server/opc/groups/async_calls.h"

namespace nx::opc {

class COpcGroup;

class COpcAsyncIO final : public IOPCAsyncIO {
 public:
  explicit COpcAsyncIO(COpcGroup& group) : m_group(group), m_calls(group) {}

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT Read(DWORD connection, OPCDATASOURCE source, DWORD count, OPCHANDLE* serverItems, DWORD* transactionId,
               HRESULT** errors) override;
  HRESULT Write(DWORD connection, DWORD count, OPCHANDLE* serverItems, VARIANT* values, DWORD* transactionId,
                HRESULT** errors) override;
  HRESULT Refresh(DWORD connection, OPCDATASOURCE source, DWORD* transactionId) override;
  HRESULT Cancel(DWORD transactionId) override;

 private:
  COpcGroup& m_group;
  AsyncCalls m_calls;
};

// IOPCAsyncIO2 is the first part of IOPCAsyncIO3: one object serves both.
class COpcAsyncIO3 final : public IOPCAsyncIO3 {
 public:
  explicit COpcAsyncIO3(COpcGroup& group) : m_group(group), m_calls(group) {}

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT Read(DWORD count, OPCHANDLE* serverItems, DWORD transactionId, DWORD* cancelId, HRESULT** errors) override;
  HRESULT Write(DWORD count, OPCHANDLE* serverItems, VARIANT* values, DWORD transactionId, DWORD* cancelId,
                HRESULT** errors) override;
  HRESULT Refresh2(OPCDATASOURCE source, DWORD transactionId, DWORD* cancelId) override;
  HRESULT Cancel2(DWORD cancelId) override;
  HRESULT SetEnable(BOOL enable) override;
  HRESULT GetEnable(BOOL* enable) override;
  HRESULT ReadMaxAge(DWORD count, OPCHANDLE* serverItems, DWORD* maxAge, DWORD transactionId, DWORD* cancelId,
                     HRESULT** errors) override;
  HRESULT WriteVQT(DWORD count, OPCHANDLE* serverItems, OPCITEMVQT* values, DWORD transactionId, DWORD* cancelId,
                   HRESULT** errors) override;
  HRESULT RefreshMaxAge(DWORD maxAge, DWORD transactionId, DWORD* cancelId) override;

 private:
  // What tells the DA 2.0 write from the DA 3.0 one.
  struct WriteCall {
    int event;
    const char16_t* title;
    const void* pointer;
    RequestKind kind;
    const char16_t* initializing;
  };
  // Write and WriteVQT: values as VARIANT or OPCITEMVQT.
  template <typename Value>
  HRESULT WriteList(const WriteCall& kind, DWORD count, OPCHANDLE* serverItems, Value* values, DWORD transactionId,
                    DWORD* cancelId, HRESULT** errors);
  // The data callback a completion goes to, in a target of `kind`; false (traced) when the
  // client advised none.
  bool Target(COpcTrace& trace, RequestKind kind, DWORD transactionId, CompletionTarget& target);

  COpcGroup& m_group;
  AsyncCalls m_calls;
};

}  // namespace nx::opc

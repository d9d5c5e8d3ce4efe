#include "server/opc/groups/async_io.h"

#include "platform/opc/opc_errors.h"
#include "server/opc/call_lines.h"
#include "server/opc/groups/opc_group.h"
#include "server/opc/groups/trace_values.h"
#include "server/opc/opc_trace.h"
#include "server/opc/server_module.h"

namespace nx::opc {
namespace {

constexpr const char16_t* kNoCallbackLine = u"A callback has not been established.  Result = 0x%08X";

HRESULT NoConnection(COpcTrace& trace) {
  trace.Line(kNoCallbackLine, CONNECT_E_NOCONNECTION);
  return CONNECT_E_NOCONNECTION;
}

bool ValidSource(OPCDATASOURCE source) { return source == OPC_DS_CACHE || source == OPC_DS_DEVICE; }

const VARIANT& ValueOf(const VARIANT& value) { return value; }
const VARIANT& ValueOf(const OPCITEMVQT& value) { return value.vDataValue; }
bool AsksForQualityOrTime(const VARIANT&) { return false; }
bool AsksForQualityOrTime(const OPCITEMVQT& value) { return value.bQualitySpecified || value.bTimeStampSpecified; }

bool IgnoreDeadband() { return GetOpcComplianceSettings().Get(ComplianceOption::kIgnoreDeadbandOnCacheReturns); }

}  // namespace

HRESULT COpcAsyncIO::QueryInterface(REFIID iid, void** object) { return m_group.QueryInterface(iid, object); }
ULONG COpcAsyncIO::AddRef() { return m_group.AddRef(); }
ULONG COpcAsyncIO::Release() { return m_group.Release(); }

HRESULT COpcAsyncIO::Read(DWORD connection, OPCDATASOURCE source, DWORD count, OPCHANDLE* serverItems,
                          DWORD* transactionId, HRESULT** errors) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(41, u"IOPCAsyncIO::Read ()", m_group.m_clientId, this);
  trace.Line(u"GroupName = %s", m_group.GetName().c_str());
  trace.Line(u"[in] Connection (IDataObject::DAdvise Cookie) = 0x%08X", connection);
  TraceSource(trace, source);
  TraceList(trace, count, serverItems);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (!m_group.HasDa10Advise(connection)) return NoConnection(trace);
  if (count == 0 || serverItems == nullptr || transactionId == nullptr || errors == nullptr || !ValidSource(source))
    return InvalidArguments(trace);
  AsyncReadCall call;
  call.parameters.source = source;
  call.parameters.target = m_group.Da10Target(connection, false, call.parameters.withTime);
  call.parameters.ignoreDeadband = IgnoreDeadband();
  call.initializing = call.parameters.withTime ? u"Initializing an AsyncIO::Read transaction (with timestamp)."
                                               : u"Initializing an AsyncIO::Read transaction (no timestamp).";
  call.count = count;
  call.handles = serverItems;
  return m_calls.Read(trace, call, transactionId, errors);
}

HRESULT COpcAsyncIO::Write(DWORD connection, DWORD count, OPCHANDLE* serverItems, VARIANT* values, DWORD* transactionId,
                           HRESULT** errors) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(43, u"IOPCAsyncIO::Write ()", m_group.m_clientId, this);
  trace.Line(u"GroupName = %s", m_group.GetName().c_str());
  trace.Line(u"[in] Connection (IDataObject::DAdvise Cookie) = 0x%08X", connection);
  TraceList(trace, count, serverItems);
  TraceValues(trace, values, count);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (!m_group.HasDa10Advise(connection)) return NoConnection(trace);
  if (count == 0 || serverItems == nullptr || values == nullptr || transactionId == nullptr || errors == nullptr)
    return InvalidArguments(trace);
  AsyncWriteCall call;
  bool withTime = false;
  call.target = m_group.Da10Target(connection, true, withTime);
  call.initializing = u"Initializing an AsyncIO::Write transaction.";
  call.count = count;
  call.handles = serverItems;
  for (DWORD i = 0; i < count; ++i) call.values.push_back(&values[i]);
  call.unsupported.assign(count, false);
  return m_calls.Write(trace, call, transactionId, errors);
}

HRESULT COpcAsyncIO::Refresh(DWORD connection, OPCDATASOURCE source, DWORD* transactionId) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(42, u"IOPCAsyncIO::Refresh ()", m_group.m_clientId, this);
  trace.Line(u"GroupName = %s", m_group.GetName().c_str());
  trace.Line(u"[in] Connection (IDataObject::DAdvise Cookie) = 0x%08X", connection);
  TraceSource(trace, source);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (!m_group.HasDa10Advise(connection)) return NoConnection(trace);
  if (transactionId == nullptr || !ValidSource(source)) return InvalidArguments(trace);
  AsyncReadCall call;
  call.parameters.source = source;
  call.parameters.refresh = true;
  call.parameters.target = m_group.Da10Target(connection, false, call.parameters.withTime);
  call.parameters.ignoreDeadband = IgnoreDeadband();
  call.initializing = call.parameters.withTime ? u"Initializing an AsyncIO::Refresh transaction (with timestamp)."
                                               : u"Initializing an AsyncIO::Refresh transaction (no timestamp).";
  return m_calls.Refresh(trace, call, transactionId);
}

HRESULT COpcAsyncIO::Cancel(DWORD transactionId) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(40, u"IOPCAsyncIO::Cancel ()", m_group.m_clientId, this);
  trace.Line(u"GroupName = %s", m_group.GetName().c_str());
  trace.Line(u"[in] TransactionID = 0x%08X", transactionId);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  return m_calls.Cancel(trace, transactionId, false);
}

HRESULT COpcAsyncIO3::QueryInterface(REFIID iid, void** object) { return m_group.QueryInterface(iid, object); }
ULONG COpcAsyncIO3::AddRef() { return m_group.AddRef(); }
ULONG COpcAsyncIO3::Release() { return m_group.Release(); }

bool COpcAsyncIO3::Target(COpcTrace& trace, RequestKind kind, DWORD transactionId, CompletionTarget& target) {
  target = m_group.CallbackTarget(kind, transactionId);
  if (target.callback) return true;
  NoConnection(trace);
  return false;
}

HRESULT COpcAsyncIO3::Read(DWORD count, OPCHANDLE* serverItems, DWORD transactionId, DWORD* cancelId,
                           HRESULT** errors) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(48, u"IOPCAsyncIO2::Read ()", m_group.m_clientId, static_cast<IOPCAsyncIO2*>(this));
  trace.Line(u"GroupName = %s", m_group.GetName().c_str());
  trace.Line(u"[in] TransactionID = 0x%08X", transactionId);
  TraceList(trace, count, serverItems);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  AsyncReadCall call;
  if (!Target(trace, RequestKind::kDa20, transactionId, call.parameters.target)) return CONNECT_E_NOCONNECTION;
  if (count == 0 || serverItems == nullptr || cancelId == nullptr || errors == nullptr) return InvalidArguments(trace);
  call.parameters.source = OPC_DS_DEVICE;
  call.initializing = u"Initializing an AsyncIO2::Read transaction.";
  call.count = count;
  call.handles = serverItems;
  return m_calls.Read(trace, call, cancelId, errors);
}

HRESULT COpcAsyncIO3::ReadMaxAge(DWORD count, OPCHANDLE* serverItems, DWORD* maxAge, DWORD transactionId,
                                 DWORD* cancelId, HRESULT** errors) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(90, u"IOPCAsyncIO3::ReadMaxAge ()", m_group.m_clientId, this);
  trace.Line(u"GroupName = %s", m_group.GetName().c_str());
  trace.Line(u"[in] TransactionID = 0x%08X", transactionId);
  TraceList(trace, count, serverItems);
  for (DWORD i = 0; maxAge != nullptr && i < count && trace.IsOpen(); ++i)
    trace.Line(u"[in] MaxAge [%d] = %d", i, maxAge[i]);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  AsyncReadCall call;
  if (!Target(trace, RequestKind::kDa30, transactionId, call.parameters.target)) return CONNECT_E_NOCONNECTION;
  if (count == 0 || serverItems == nullptr || maxAge == nullptr || cancelId == nullptr || errors == nullptr)
    return InvalidArguments(trace);
  call.parameters.source = OPC_DS_DEVICE;
  call.initializing = u"Initializing an AsyncIO3::ReadMaxAge transaction.";
  call.count = count;
  call.handles = serverItems;
  call.maxAges = maxAge;
  return m_calls.Read(trace, call, cancelId, errors);
}

HRESULT COpcAsyncIO3::Write(DWORD count, OPCHANDLE* serverItems, VARIANT* values, DWORD transactionId, DWORD* cancelId,
                            HRESULT** errors) {
  const WriteCall call{51, u"IOPCAsyncIO2::Write ()", static_cast<IOPCAsyncIO2*>(this), RequestKind::kDa20,
                       u"Initializing an AsyncIO2::Write transaction."};
  return WriteList(call, count, serverItems, values, transactionId, cancelId, errors);
}

HRESULT COpcAsyncIO3::WriteVQT(DWORD count, OPCHANDLE* serverItems, OPCITEMVQT* values, DWORD transactionId,
                               DWORD* cancelId, HRESULT** errors) {
  const WriteCall call{91, u"IOPCAsyncIO3::WriteVQT ()", this, RequestKind::kDa30,
                       u"Initializing an AsyncIO3::WriteVQT transaction."};
  return WriteList(call, count, serverItems, values, transactionId, cancelId, errors);
}

template <typename Value>
HRESULT COpcAsyncIO3::WriteList(const WriteCall& kind, DWORD count, OPCHANDLE* serverItems, Value* values,
                                DWORD transactionId, DWORD* cancelId, HRESULT** errors) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(kind.event, kind.title, m_group.m_clientId, kind.pointer);
  trace.Line(u"GroupName = %s", m_group.GetName().c_str());
  trace.Line(u"[in] TransactionID  = 0x%08X", transactionId);
  TraceList(trace, count, serverItems);
  TraceValues(trace, values, count);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  AsyncWriteCall call;
  if (!Target(trace, kind.kind, transactionId, call.target)) return CONNECT_E_NOCONNECTION;
  if (count == 0 || serverItems == nullptr || values == nullptr || cancelId == nullptr || errors == nullptr)
    return InvalidArguments(trace);
  call.initializing = kind.initializing;
  call.count = count;
  call.handles = serverItems;
  for (DWORD i = 0; i < count; ++i) {
    call.values.push_back(&ValueOf(values[i]));
    call.unsupported.push_back(AsksForQualityOrTime(values[i]));
  }
  return m_calls.Write(trace, call, cancelId, errors);
}

HRESULT COpcAsyncIO3::Refresh2(OPCDATASOURCE source, DWORD transactionId, DWORD* cancelId) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(49, u"IOPCAsyncIO2::Refresh2 ()", m_group.m_clientId, static_cast<IOPCAsyncIO2*>(this));
  trace.Line(u"GroupName = %s", m_group.GetName().c_str());
  TraceSource(trace, source);
  trace.Line(u"[in] TransactionID = 0x%08X", transactionId);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  AsyncReadCall call;
  if (!Target(trace, RequestKind::kDa20, transactionId, call.parameters.target)) return CONNECT_E_NOCONNECTION;
  if (cancelId == nullptr || !ValidSource(source)) return InvalidArguments(trace);
  call.parameters.source = source;
  call.parameters.refresh = true;
  call.parameters.ignoreDeadband = IgnoreDeadband();
  call.initializing = u"Initializing an AsyncIO2::Refresh2 transaction.";
  return m_calls.Refresh(trace, call, cancelId);
}

HRESULT COpcAsyncIO3::RefreshMaxAge(DWORD maxAge, DWORD transactionId, DWORD* cancelId) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(92, u"IOPCAsyncIO3::RefreshMaxAge ()", m_group.m_clientId, this);
  trace.Line(u"GroupName = %s", m_group.GetName().c_str());
  trace.Line(u"[in] MaxAge = %d", maxAge);
  trace.Line(u"[in] TransactionID = 0x%08X", transactionId);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  AsyncReadCall call;
  if (!Target(trace, RequestKind::kDa30, transactionId, call.parameters.target)) return CONNECT_E_NOCONNECTION;
  if (cancelId == nullptr) return InvalidArguments(trace);
  call.parameters.source = OPC_DS_DEVICE;
  call.parameters.refresh = true;
  call.initializing = u"Initializing an AsyncIO3::RefreshMaxAge transaction.";
  call.refreshMaxAge = maxAge;
  return m_calls.Refresh(trace, call, cancelId);
}

HRESULT COpcAsyncIO3::Cancel2(DWORD cancelId) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(46, u"IOPCAsyncIO2::Cancel2 ()", m_group.m_clientId, static_cast<IOPCAsyncIO2*>(this));
  trace.Line(u"GroupName = %s", m_group.GetName().c_str());
  trace.Line(u"[in] CancelID = 0x%08X", cancelId);
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  return m_calls.Cancel(trace, cancelId, true);
}

HRESULT COpcAsyncIO3::SetEnable(BOOL enable) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(50, u"IOPCAsyncIO2::SetEnable ()", m_group.m_clientId, static_cast<IOPCAsyncIO2*>(this));
  trace.Line(u"GroupName = %s", m_group.GetName().c_str());
  trace.Line(u"[in] Enable = %s", TrueFalse(enable != FALSE));
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (!m_group.m_callback.HasCallback()) return NoConnection(trace);
  m_group.SetAsyncEnable(enable != FALSE);
  trace.Line(kSucceededLine, S_OK);
  return S_OK;
}

HRESULT COpcAsyncIO3::GetEnable(BOOL* enable) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(47, u"IOPCAsyncIO2::GetEnable ()", m_group.m_clientId, static_cast<IOPCAsyncIO2*>(this));
  trace.Line(u"GroupName = %s", m_group.GetName().c_str());
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (enable == nullptr) return InvalidArguments(trace);
  if (!m_group.m_callback.HasCallback()) return NoConnection(trace);
  *enable = m_group.GetAsyncEnable() ? TRUE : FALSE;
  trace.Line(kSucceededLine, S_OK);
  trace.Line(u"[out] Enable = %s", TrueFalse(*enable != FALSE));
  return S_OK;
}

}  // namespace nx::opc

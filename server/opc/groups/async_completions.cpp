#include "server/opc/groups/async_completions.h"

#include "server/opc/groups/data_stream.h"
#include "server/opc/groups/task_array.h"
#include "server/opc/groups/trace_values.h"
#include "server/opc/opc_trace.h"
#include "server/opc/server_module.h"

namespace nx::opc {
namespace {

bool IsGood(WORD quality) { return (quality & 0xC0) == 0xC0; }

void SendStream(IAdviseSink& sink, UINT format, HGLOBAL stream) {
  FORMATETC formatEtc{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = stream;
  medium.pUnkForRelease = nullptr;
  sink.OnDataChange(&formatEtc, &medium);
}

void SendCancel(const CompletionTarget& target, const char16_t* title, DWORD clientId) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(66, title, clientId, target.callback.Get());
  trace.Line(u"[in] TransactionID = 0x%08X", target.transactionId);
  trace.Line(u"[in] ClientHandle = 0x%08X", target.clientGroup);
  trace.Line(u"Sending client OnCancelComplete notification.");
  TraceCallResult(trace, target.callback->OnCancelComplete(target.transactionId, target.clientGroup));
}

void SendReadStream(const ReadCompletion& completion, DWORD clientId) {
  const ReadParameters& parameters = completion.parameters;
  if (completion.cancelled || completion.abandoned || !parameters.target.sink) return;
  HGLOBAL stream =
      BuildDataStream(completion.results, parameters.target.clientGroup, completion.requestId, parameters.withTime);
  if (stream == nullptr) return;
  static constexpr const char16_t* kTitles[2][2] = {
      {u"IAdviseSink::OnDataChange (ReadComplete - cache, no timestamp)",
       u"IAdviseSink::OnDataChange (ReadComplete - cache, with timestamp)"},
      {u"IAdviseSink::OnDataChange (ReadComplete - device, no timestamp)",
       u"IAdviseSink::OnDataChange (ReadComplete - device, with timestamp)"}};
  COpcTrace trace(*GetServerServices());
  trace.Begin(67, kTitles[parameters.source == OPC_DS_DEVICE][parameters.withTime], clientId,
              parameters.target.sink.Get());
  trace.Line(u"[in] Count = %d", static_cast<DWORD>(completion.results.Size()));
  trace.Line(u"Sending client OnDataChange notification.");
  SendStream(*parameters.target.sink.Get(), parameters.target.format, stream);
  GlobalFree(stream);
}

void SendReadArrays(const ReadCompletion& completion, DWORD clientId) {
  const CompletionTarget& target = completion.parameters.target;
  if (!target.callback) return;
  if (completion.cancelled) {
    SendCancel(target, u"IOPCDataCallback::OnCancelComplete (Read)", clientId);
    return;
  }
  const auto& entries = completion.results.Entries();
  const DWORD count = static_cast<DWORD>(entries.size());
  TaskArray<OPCHANDLE> handles(count);
  TaskArray<VARIANT> values(count);
  TaskArray<WORD> qualities(count);
  TaskArray<FILETIME> times(count);
  TaskArray<HRESULT> errors(count);
  if (count == 0 || !handles || !values || !qualities || !times || !errors) return;
  HRESULT masterQuality = S_OK;
  HRESULT masterError = S_OK;
  for (DWORD i = 0; i < count; ++i) {
    handles[i] = entries[i].clientHandle;
    VariantCopy(&values[i], &entries[i].value);
    times[i] = entries[i].updateTime;
    qualities[i] = entries[i].quality;
    errors[i] = entries[i].error;
    if (!IsGood(qualities[i])) masterQuality = S_FALSE;
    if (FAILED(errors[i])) masterError = S_FALSE;
  }
  const bool refresh = completion.parameters.refresh;
  const bool device = completion.parameters.source == OPC_DS_DEVICE;
  COpcTrace trace(*GetServerServices());
  if (refresh) {
    trace.Begin(
        63,
        device ? u"IOPCDataCallback::OnDataChange (Device Refresh)" : u"IOPCDataCallback::OnDataChange (Cache Refresh)",
        clientId, target.callback.Get());
  } else {
    trace.Begin(64, u"IOPCDataCallback::OnReadComplete ()", clientId, target.callback.Get());
  }
  trace.Line(u"[in] Count = %d", count);
  trace.Line(u"[in] ClientHandle = 0x%08X", target.clientGroup);
  trace.Line(u"[in] TransactionID = 0x%08X", target.transactionId);
  trace.Line(u"[in] MasterQualityResult = 0x%08X", masterQuality);
  trace.Line(u"[in] MasterErrorResult = 0x%08X", masterError);
  if (trace.IsOpen()) {
    for (DWORD i = 0; i < count; ++i) {
      trace.Line(u"[in] ClientItemHandle [%d] = 0x%08X", i, handles[i]);
      trace.Line(u"[in] Value [%d] = %s", i, ValueText(values[i]).c_str());
      TraceTime(trace, u"[in]", i, times[i]);
      trace.Line(u"[in] Quality [%d] = 0x%04X", i, qualities[i]);
      trace.Line(u"[in] Error [%d] = 0x%08X", i, errors[i]);
    }
  }
  HRESULT result;
  if (refresh) {
    trace.Line(u"Sending client OnDataChange notification.");
    result = target.callback->OnDataChange(target.transactionId, target.clientGroup, masterQuality, masterError, count,
                                           &handles[0], &values[0], &qualities[0], &times[0], &errors[0]);
  } else {
    trace.Line(u"Sending client OnReadComplete notification.");
    result = target.callback->OnReadComplete(target.transactionId, target.clientGroup, masterQuality, masterError,
                                             count, &handles[0], &values[0], &qualities[0], &times[0], &errors[0]);
  }
  TraceCallResult(trace, result);
  for (DWORD i = 0; i < count; ++i) VariantClear(&values[i]);
}

void SendWriteStream(const WriteCompletion& completion, DWORD clientId) {
  const CompletionTarget& target = completion.target;
  if (completion.cancelled || completion.outcomes.empty() || !target.sink) return;
  std::vector<OPCITEMHEADERWRITE> headers;
  for (const WriteOutcome& outcome : completion.outcomes)
    headers.push_back(OPCITEMHEADERWRITE{outcome.clientHandle, SUCCEEDED(outcome.error) ? S_OK : E_FAIL});
  HGLOBAL stream = BuildWriteStream(headers, target.clientGroup, completion.requestId);
  if (stream == nullptr) return;
  COpcTrace trace(*GetServerServices());
  trace.Begin(67, u"IAdviseSink::OnWriteComplete ()", clientId, target.sink.Get());
  trace.Line(u"[in] Count = %d", static_cast<DWORD>(headers.size()));
  trace.Line(u"Sending client OnDataChange notification.");
  SendStream(*target.sink.Get(), target.format, stream);
  GlobalFree(stream);
}

void SendWriteArrays(const WriteCompletion& completion, DWORD clientId) {
  const CompletionTarget& target = completion.target;
  if (!target.callback) return;
  if (completion.cancelled) {
    SendCancel(target, u"IOPCDataCallback::OnCancelComplete (Read)", clientId);
    return;
  }
  const DWORD count = static_cast<DWORD>(completion.outcomes.size());
  TaskArray<OPCHANDLE> handles(count);
  TaskArray<HRESULT> errors(count);
  if (count == 0 || !handles || !errors) return;
  HRESULT master = S_OK;
  for (DWORD i = 0; i < count; ++i) {
    handles[i] = completion.outcomes[i].clientHandle;
    errors[i] = completion.outcomes[i].error;
    if (FAILED(errors[i])) master = S_FALSE;
  }
  COpcTrace trace(*GetServerServices());
  trace.Begin(65, u"IOPCDataCallback::OnWriteComplete ()", clientId, target.callback.Get());
  trace.Line(u"[in] Count = %d", count);
  trace.Line(u"[in] ClientHandle = 0x%08X", target.clientGroup);
  trace.Line(u"[in] TransactionID = 0x%08X", target.transactionId);
  trace.Line(u"[in] MasterError = 0x%04X", master);
  if (trace.IsOpen()) {
    for (DWORD i = 0; i < count; ++i) {
      trace.Line(u"[in] ClientItemHandle [%d] = 0x%08X", i, handles[i]);
      trace.Line(u"[in] Error [%d] = 0x%08X", i, errors[i]);
    }
  }
  trace.Line(u"Sending client OnWriteComplete notification.");
  target.callback->OnWriteComplete(target.transactionId, target.clientGroup, master, count, &handles[0], &errors[0]);
}

}  // namespace

void SendReadCompletion(const ReadCompletion& completion, DWORD clientId) {
  if (completion.parameters.target.kind == RequestKind::kDa10) {
    SendReadStream(completion, clientId);
  } else {
    SendReadArrays(completion, clientId);
  }
}

void SendWriteCompletion(const WriteCompletion& completion, DWORD clientId) {
  if (completion.target.kind == RequestKind::kDa10) {
    SendWriteStream(completion, clientId);
  } else {
    SendWriteArrays(completion, clientId);
  }
}

}  // namespace nx::opc

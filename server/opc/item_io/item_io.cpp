/*
 * Serves reads and writes that name item IDs directly, without a group. Both methods trace their
 * input, pass the request guard and check the arguments before they touch an item; from there each
 * entry gets its own error, so one bad ID does not stop the others. A read finishes one entry
 * before it turns to the next, whereas a write starts the whole list first and then collects the
 * outcomes.
 */
#include "server/opc/item_io/item_io.h"

#include <chrono>
#include <memory>
#include <vector>

#include "platform/opc/opc_errors.h"
#include "server/opc/call_lines.h"
#include "server/opc/groups/opc_item.h"
#include "server/opc/groups/read_outputs.h"
#include "server/opc/groups/task_array.h"
#include "server/opc/groups/trace_values.h"
#include "server/opc/item_io/write_target.h"
#include "server/opc/opc_server.h"
#include "server/opc/opc_trace.h"
#include "server/opc/properties/property_lines.h"
#include "server/opc/properties/temporary_item.h"
#include "server/opc/server_module.h"
#include "server/opc/server_state.h"

namespace nx::opc {
namespace {

bool Empty(const char16_t* itemId) { return itemId == nullptr || *itemId == 0; }

// The error of one entry read from the device, with its value, quality and time stamp.
HRESULT ReadOne(const char16_t* itemId, VARIANT& value, WORD& quality, FILETIME& time) {
  if (Empty(itemId)) return OPC_E_INVALIDITEMID;
  // Whatever is thrown becomes this entry's error, so the loop in Read goes on with the rest of
  // the list.
  try {
    TemporaryItem item;
    if (FAILED(item.Attach(itemId, TemporaryItem::kReadable))) return OPC_E_UNKNOWNITEMID;
    item.ReadFromDevice();
    const HRESULT result = item.Item().GetValue(value, false, &time, nullptr);
    quality = item.Item().GetQuality();
    return result;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace

HRESULT COpcItemIO::Read(DWORD count, LPCWSTR* itemIds, DWORD* maxAge, VARIANT** values, WORD** qualities,
                         FILETIME** timeStamps, HRESULT** errors) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(81, u"IOPCItemIO::Read ()", m_server.ClientId(), this);
  trace.Line(u"[in] Count = %d", count);
  // Tracing comes before the argument check, so the arrays have to be tested for null here as
  // well.
  if (itemIds != nullptr && maxAge != nullptr && trace.IsOpen()) {
    for (DWORD i = 0; i < count; ++i) {
      trace.Line(u"[in] ItemID [%d] = %s", i, TextOf(itemIds[i]));
      trace.Line(u"[in] MaxAge [%d] = %d", i, maxAge[i]);
    }
  }
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (count == 0 || itemIds == nullptr || maxAge == nullptr || values == nullptr || qualities == nullptr ||
      timeStamps == nullptr || errors == nullptr)
    return InvalidArguments(trace);
  MaxAgeReadOutputs outputs(count, values, qualities, timeStamps, errors);
  if (!outputs.Allocated()) return OutOfMemory(trace);
  // Every entry is read from the device: the age limits are not used.
  for (DWORD i = 0; i < count; ++i) {
    outputs.Error(i) = ReadOne(itemIds[i], outputs.Value(i), outputs.Quality(i), outputs.Time(i));
    // Clearing frees what the variant held and resets it to VT_EMPTY, so a failed entry carries no
    // leftover value.
    if (FAILED(outputs.Error(i))) VariantClear(&outputs.Value(i));
  }
  const HRESULT result = outputs.Outcome();
  outputs.Hand(trace, result);
  return result;
}

HRESULT COpcItemIO::WriteVQT(DWORD count, LPCWSTR* itemIds, OPCITEMVQT* values, HRESULT** errors) {
  COpcTrace trace(*GetServerServices());
  trace.Begin(82, u"IOPCItemIO::WriteVQT ()", m_server.ClientId(), this);
  trace.Line(u"[in] Count = %d", count);
  if (itemIds != nullptr && values != nullptr && trace.IsOpen()) {
    for (DWORD i = 0; i < count; ++i) {
      const OPCITEMVQT& entry = values[i];
      trace.Line(u"[in] ItemID [%d] = %s", i, TextOf(itemIds[i]));
      trace.Line(u"[in] Value [%d] = %s", i, ValueText(entry.vDataValue).c_str());
      if (entry.bQualitySpecified) trace.Line(u"[in] Quality [%d] = 0x%04X", i, entry.wQuality);
      if (entry.bTimeStampSpecified) TraceTime(trace, u"[in]", i, entry.ftTimeStamp);
    }
  }
  const COpcRequestGuard guard;
  if (Refused(guard, trace)) return E_FAIL;
  if (count == 0 || itemIds == nullptr || values == nullptr || errors == nullptr) return InvalidArguments(trace);
  *errors = nullptr;
  TaskArray<HRESULT> outErrors(count);
  if (!outErrors) return OutOfMemory(trace);
  // Held by pointer because Attach registers the target's own address, which must not change while
  // the write is pending.
  std::vector<std::unique_ptr<WriteTarget>> targets(count);
  // Starting everything before the first wait lets the writes overlap: with a period of 1000 ms,
  // three entries that never complete cost about 1000 ms together, not 3000.
  for (DWORD i = 0; i < count; ++i) outErrors[i] = StartWrite(itemIds[i], values[i], targets[i]);
  // One deadline for all: devices that do not answer time out together.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(GetOpcDaSettings().GetSynchronousRequestsWaitPeriod());
  for (DWORD i = 0; i < count; ++i) {
    // An entry that failed to start keeps its error and is not waited for; after an empty ID its
    // target is still null.
    if (SUCCEEDED(outErrors[i])) outErrors[i] = targets[i]->WaitUntil(deadline);
  }
  const HRESULT result = ListOutcome(&outErrors[0], count);
  TraceListOutcome(trace, result, &outErrors[0], count);
  *errors = outErrors.Release();
  return result;
}

// The checks run in a fixed order: an unknown ID sent with a time stamp gets OPC_E_UNKNOWNITEMID,
// not OPC_E_NOTSUPPORTED. The target stays with the caller, which keeps it alive until the wait is
// over.
HRESULT COpcItemIO::StartWrite(const char16_t* itemId, const OPCITEMVQT& entry, std::unique_ptr<WriteTarget>& target) {
  if (Empty(itemId)) return OPC_E_INVALIDITEMID;
  try {
    target = std::make_unique<WriteTarget>();
    if (FAILED(target->Attach(itemId))) return OPC_E_UNKNOWNITEMID;
    // Quality and time stamp belong to the device: a write cannot set them.
    if (entry.bQualitySpecified || entry.bTimeStampSpecified) return OPC_E_NOTSUPPORTED;
    return target->Start(entry.vDataValue, m_server.GetLocale());
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace nx::opc

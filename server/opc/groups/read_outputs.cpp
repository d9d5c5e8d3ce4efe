/*
 * Holds a read's results until the client gets them: the constructor nulls the client's pointers
 * and allocates, the caller checks Allocated and fills the entries, and Hand traces them and gives
 * the arrays away.
 */
#include "server/opc/groups/read_outputs.h"

#include "platform/com/variant.h"
#include "server/opc/call_lines.h"
#include "server/opc/groups/trace_values.h"

namespace nx::opc {

namespace {

// Runs in the initializer list before the arrays are allocated, so the client finds null pointers
// if that fails; `pointer` itself must not be null.
template <typename T>
T** Nulled(T** pointer) {
  *pointer = nullptr;
  return pointer;
}

}  // namespace

MaxAgeReadOutputs::MaxAgeReadOutputs(DWORD count, VARIANT** values, WORD** qualities, FILETIME** timeStamps,
                                     HRESULT** errors)
    : m_count(count),
      m_clientValues(Nulled(values)),
      m_clientQualities(Nulled(qualities)),
      m_clientTimes(Nulled(timeStamps)),
      m_clientErrors(Nulled(errors)),
      m_values(count),
      m_qualities(count),
      m_times(count),
      m_errors(count) {}

MaxAgeReadOutputs::~MaxAgeReadOutputs() {
  // The array is gone if its allocation failed or Hand released it; in the latter case the client
  // owns the values.
  if (!m_values) return;
  for (DWORD i = 0; i < m_count; ++i) VariantClear(&m_values[i]);
}

HRESULT MaxAgeReadOutputs::Outcome() { return ListOutcome(&m_errors[0], m_count); }

void MaxAgeReadOutputs::Hand(COpcTrace& trace, HRESULT result) {
  // Tracing comes before the releases because it reads the arrays.
  trace.Line(kSucceededLine, result);
  if (trace.IsOpen()) {
    for (DWORD i = 0; i < m_count; ++i) {
      trace.Line(u"[out] Error [%d] = 0x%08X", i, m_errors[i]);
      if (FAILED(m_errors[i])) continue;
      trace.Line(u"[out] Value [%d] = %s", i, ValueText(m_values[i]).c_str());
      TraceTime(trace, u"[out]", i, m_times[i]);
      trace.Line(u"[out] Quality [%d] = 0x%04X", i, m_qualities[i]);
    }
  }
  *m_clientValues = m_values.Release();
  *m_clientQualities = m_qualities.Release();
  *m_clientTimes = m_times.Release();
  *m_clientErrors = m_errors.Release();
}

}  // namespace nx::opc

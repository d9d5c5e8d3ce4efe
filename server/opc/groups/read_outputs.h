// The four arrays a read by maximum age hands its client (IOPCSyncIO2::ReadMaxAge and
// IOPCItemIO::Read): one value, quality, time stamp and error per entry.
#pragma once

#include "platform/opc/opc_types.h"
#include "server/opc/groups/task_array.h"
#include "server/opc/opc_trace.h"

namespace nx::opc {

class MaxAgeReadOutputs {
 public:
  // Sets the client's four pointers to null and allocates the arrays of `count` entries.
  MaxAgeReadOutputs(DWORD count, VARIANT** values, WORD** qualities, FILETIME** timeStamps, HRESULT** errors);
  // Clears the values that were not handed over.
  ~MaxAgeReadOutputs();
  MaxAgeReadOutputs(const MaxAgeReadOutputs&) = delete;
  MaxAgeReadOutputs& operator=(const MaxAgeReadOutputs&) = delete;

  bool Allocated() const { return m_values && m_qualities && m_times && m_errors; }
  VARIANT& Value(DWORD i) { return m_values[i]; }
  WORD& Quality(DWORD i) { return m_qualities[i]; }
  FILETIME& Time(DWORD i) { return m_times[i]; }
  HRESULT& Error(DWORD i) { return m_errors[i]; }
  // S_FALSE when any entry failed, else S_OK.
  HRESULT Outcome();

  // Traces `result` and each entry's error, with value, time and quality of those without
  // one, then hands the arrays to the client.
  void Hand(COpcTrace& trace, HRESULT result);

 private:
  DWORD m_count;
  VARIANT** m_clientValues;
  WORD** m_clientQualities;
  FILETIME** m_clientTimes;
  HRESULT** m_clientErrors;
  TaskArray<VARIANT> m_values;
  TaskArray<WORD> m_qualities;
  TaskArray<FILETIME> m_times;
  TaskArray<HRESULT> m_errors;
};

}  // namespace nx::opc

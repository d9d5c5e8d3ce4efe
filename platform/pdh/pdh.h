// Performance counters in the shape of the Performance Data Helper calls, read from /proc on
// the local computer (its host name or "localhost"; any other machine gives
// PDH_CSTATUS_NO_MACHINE). Objects: Processor (instances "_Total" and one per CPU: "% Processor
// Time", "% User Time", "% Privileged Time", "% Interrupt Time", "% Idle Time", rates taken
// over two samples) and Memory (no instances: "Available Bytes", "Available KBytes",
// "Available MBytes", "Committed Bytes", "Commit Limit", "Cache Bytes").
//
// Query and counter handles are numbers from tables: a removed or stale handle gives
// PDH_INVALID_HANDLE. Calls on one query may come from any thread.
#pragma once

#include "platform/win/types.h"

using PDH_STATUS = LONG;
using PDH_HQUERY = HANDLE;
using PDH_HCOUNTER = HANDLE;

inline constexpr PDH_STATUS PDH_CSTATUS_VALID_DATA = 0x00000000;
inline constexpr PDH_STATUS PDH_CSTATUS_NEW_DATA = 0x00000001;
inline constexpr PDH_STATUS PDH_CSTATUS_NO_MACHINE = static_cast<PDH_STATUS>(0x800007D0u);
inline constexpr PDH_STATUS PDH_CSTATUS_NO_INSTANCE = static_cast<PDH_STATUS>(0x800007D1u);
inline constexpr PDH_STATUS PDH_CSTATUS_ITEM_NOT_VALIDATED = static_cast<PDH_STATUS>(0x800007D3u);
inline constexpr PDH_STATUS PDH_NO_DATA = static_cast<PDH_STATUS>(0x800007D5u);
inline constexpr PDH_STATUS PDH_CALC_NEGATIVE_DENOMINATOR = static_cast<PDH_STATUS>(0x800007D6u);
inline constexpr PDH_STATUS PDH_CALC_NEGATIVE_TIMEBASE = static_cast<PDH_STATUS>(0x800007D7u);
inline constexpr PDH_STATUS PDH_CALC_NEGATIVE_VALUE = static_cast<PDH_STATUS>(0x800007D8u);
inline constexpr PDH_STATUS PDH_CSTATUS_NO_OBJECT = static_cast<PDH_STATUS>(0xC0000BB8u);
inline constexpr PDH_STATUS PDH_CSTATUS_NO_COUNTER = static_cast<PDH_STATUS>(0xC0000BB9u);
inline constexpr PDH_STATUS PDH_CSTATUS_INVALID_DATA = static_cast<PDH_STATUS>(0xC0000BBAu);
inline constexpr PDH_STATUS PDH_INVALID_HANDLE = static_cast<PDH_STATUS>(0xC0000BBCu);
inline constexpr PDH_STATUS PDH_INVALID_ARGUMENT = static_cast<PDH_STATUS>(0xC0000BBDu);
inline constexpr PDH_STATUS PDH_CSTATUS_BAD_COUNTERNAME = static_cast<PDH_STATUS>(0xC0000BC0u);
inline constexpr PDH_STATUS PDH_INVALID_DATA = static_cast<PDH_STATUS>(0xC0000BC6u);

inline constexpr DWORD PDH_FMT_LONG = 0x00000100;
inline constexpr DWORD PDH_FMT_DOUBLE = 0x00000200;
inline constexpr DWORD PDH_FMT_LARGE = 0x00000400;

struct PDH_FMT_COUNTERVALUE {
  DWORD CStatus;
  union {
    LONG longValue;
    double doubleValue;
    LONGLONG largeValue;
  };
};

// Live data only: `dataSource` must be null.
PDH_STATUS PdhOpenQueryW(LPCWSTR dataSource, DWORD_PTR userData, PDH_HQUERY* query);
PDH_STATUS PdhCloseQuery(PDH_HQUERY query);
// A counter of the query for a full path "\\machine\object(parent/instance#index)\counter",
// the machine part optional. The status says what the path names that does not exist.
PDH_STATUS PdhAddCounterW(PDH_HQUERY query, LPCWSTR path, DWORD_PTR userData, PDH_HCOUNTER* counter);
PDH_STATUS PdhRemoveCounter(PDH_HCOUNTER counter);
// Takes a sample of every counter of the query; PDH_NO_DATA when it has none.
PDH_STATUS PdhCollectQueryData(PDH_HQUERY query);
// The counter's value from its last samples (a rate needs two). `type` may be null. A value
// beyond the range of a long is given as the nearest long.
PDH_STATUS PdhGetFormattedCounterValue(PDH_HCOUNTER counter, DWORD format, DWORD* type, PDH_FMT_COUNTERVALUE* value);

namespace nx::pdh {

// Makes the counters read "<root>/stat" and "<root>/meminfo" instead of /proc's until
// destroyed. For tests.
class ScopedProcRoot {
 public:
  explicit ScopedProcRoot(const char* root);
  ~ScopedProcRoot();
  ScopedProcRoot(const ScopedProcRoot&) = delete;
  ScopedProcRoot& operator=(const ScopedProcRoot&) = delete;
};

}  // namespace nx::pdh

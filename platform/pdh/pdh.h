// Performance counters in the shape of the Performance Data Helper calls, read from /proc on
// the local computer (its host name or "localhost"; any other machine gives
// PDH_CSTATUS_NO_MACHINE). Objects, with rates taken over two samples:
// - Processor (instances one per CPU and "_Total"): "% Processor Time", "% User Time",
//   "% Privileged Time", "% Interrupt Time", "% Idle Time";
// - Memory (no instances): "Available Bytes", "Available KBytes", "Available MBytes",
//   "Committed Bytes", "Commit Limit", "Cache Bytes";
// - Process (one instance per process, by name; "name#1" is the second of that name):
//   "% Processor Time", "ID Process", "Thread Count", "Handle Count", "Working Set",
//   "Virtual Bytes";
// - Thread (instances "process/n", the process's n-th thread): "% Processor Time",
//   "Context Switches/sec", "ID Thread";
// - LogicalDisk (one instance per mounted file system and "_Total"): "% Free Space",
//   "Free Megabytes".
// Instance names are made safe for the path grammar (process_objects.h).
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
inline constexpr PDH_STATUS PDH_MORE_DATA = static_cast<PDH_STATUS>(0x800007D2u);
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
inline constexpr PDH_STATUS PDH_INSUFFICIENT_BUFFER = static_cast<PDH_STATUS>(0xC0000BC2u);

inline constexpr DWORD PERF_DETAIL_WIZARD = 400;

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

// The lists of the browse calls: strings one after the other, each with its terminator, and one
// more terminator at the end. A list too long for the buffer (or no buffer) gives the length
// needed, in characters, and PDH_MORE_DATA.
// The objects of the machine; `detail` and `refresh` change nothing here.
PDH_STATUS PdhEnumObjectsW(LPCWSTR dataSource, LPCWSTR machine, LPWSTR list, DWORD* length, DWORD detail, BOOL refresh);
// The object's counters and instances. An object that has no instances (Memory) gives an
// instance length of 0; one that can have them but has none now gives 2 (an empty list).
PDH_STATUS PdhEnumObjectItemsW(LPCWSTR dataSource, LPCWSTR machine, LPCWSTR object, LPWSTR counters,
                               DWORD* countersLength, LPWSTR instances, DWORD* instancesLength, DWORD detail,
                               DWORD flags);

// What PdhGetCounterInfoW gives: the counter's full path and, when asked for, its explain text,
// both kept in the buffer after the record.
struct PDH_COUNTER_INFO_W {
  DWORD dwLength;
  DWORD dwType;
  LPWSTR szFullPath;
  LPWSTR szExplainText;
};
// `bufferSize` in bytes: too small (or no buffer) gives the size needed and PDH_MORE_DATA.
PDH_STATUS PdhGetCounterInfoW(PDH_HCOUNTER counter, BOOL explainText, DWORD* bufferSize, PDH_COUNTER_INFO_W* info);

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

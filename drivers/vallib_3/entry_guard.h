// The guard around an entry point's work: an exception becomes the entry point's failure
// result and an internal-error message (1005) naming the function and line, so that
// nothing is thrown across the module's edge.
#pragma once

#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring.h"
#include "platform/win/last_error.h"

// (The call site comes from the compiler's built-ins rather than std::source_location, which
// clang 14 cannot provide over this standard library.)
template <typename Result, typename Call>
Result Guarded(Result onFailure, Call&& call, const char* callerName = __builtin_FUNCTION(),
               int callerLine = __builtin_LINE()) {
  try {
    return call();
  } catch (...) {
    const CString function(callerName);
    FwLogMessage(nx::framework_strings::kInternalError, static_cast<const WCHAR*>(function), callerLine,
                 static_cast<int>(GetLastError()));
    return onFailure;
  }
}

// The same for calls without a result.
template <typename Call>
void Guarded(Call&& call, const char* callerName = __builtin_FUNCTION(), int callerLine = __builtin_LINE()) {
  Guarded(
      0,
      [&] {
        call();
        return 0;
      },
      callerName, callerLine);
}

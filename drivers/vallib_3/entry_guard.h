// The guard around an entry point's work: an exception becomes the entry point's failure
// result and an internal-error message (1005) naming the function and line, so that
// nothing is thrown across the module's edge.
#pragma once

#include <source_location>

#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring.h"
#include "platform/win/last_error.h"

inline constexpr UINT kInternalErrorMessageId = 1005;

template <typename Result, typename Call>
Result Guarded(Result onFailure, Call&& call, std::source_location where = std::source_location::current()) {
  try {
    return call();
  } catch (...) {
    const CString function(where.function_name());
    FwLogMessage(kInternalErrorMessageId, static_cast<const WCHAR*>(function), static_cast<int>(where.line()),
                 static_cast<int>(GetLastError()));
    return onFailure;
  }
}

// The same for calls without a result.
template <typename Call>
void Guarded(Call&& call, std::source_location where = std::source_location::current()) {
  Guarded(
      0,
      [&] {
        call();
        return 0;
      },
      where);
}

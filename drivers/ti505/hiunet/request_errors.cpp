/*
 * Computes a message ID from the form of report and the error class, without a table.
 */
#include "drivers/ti505/hiunet/request_errors.h"

namespace nx::ti505 {

UINT RequestErrorMessage(RequestErrorForm form, RequestErrorClass errorClass) {
  constexpr UINT kFirstBase = 2501;
  constexpr UINT kClassStep = 10;
  // A macro's read (1 + 1 = 2) with a Task error (3) gives 2501 + 2 + 30 = 2533. Five forms fit
  // within the step of ten; a sixth would give 2506, which strings.h already uses for
  // kAdapterNotResponding.
  return kFirstBase + static_cast<UINT>(form) + kClassStep * static_cast<UINT>(errorClass);
}

}  // namespace nx::ti505

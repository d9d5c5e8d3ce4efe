// Lets tests of the library's callers see DdeInitializeW fail.
#pragma once

#include "platform/win/types.h"

namespace nx::dde {

// While it lives, DdeInitializeW returns `error` and makes no instance. Scopes nest in stack
// order.
class ScopedInitializeFailure {
 public:
  explicit ScopedInitializeFailure(UINT error);
  ~ScopedInitializeFailure();
  ScopedInitializeFailure(const ScopedInitializeFailure&) = delete;
  ScopedInitializeFailure& operator=(const ScopedInitializeFailure&) = delete;

 private:
  UINT m_previous;
};

}  // namespace nx::dde

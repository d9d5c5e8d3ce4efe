// When a computed tag with one value item computes: each time the nominal pass time adds up
// to the value item's scan rate (every pass for a source without one), and, after a client's
// refresh, only once the value item has delivered something new, and then at once.
// Owned by the tag and used under its record lock.
#pragma once

#include "platform/win/types.h"

class CTagValue;

namespace nx::computed {

class ComputePacer {
 public:
  // Whether this pass computes. `holder` is the value item's holder, null when the tag has
  // none (then only a refresh that is answered makes it compute).
  bool IsDue(CTagValue* holder, DWORD milliseconds);
  // A client's refresh: waits for the holder's next delivery. 1 when there is a holder, else
  // 0 (nothing changes).
  int RequestRefresh(CTagValue* holder);
  void Reset();

 private:
  bool m_refreshPending = false;
  DWORD m_elapsed = 0;
};

}  // namespace nx::computed

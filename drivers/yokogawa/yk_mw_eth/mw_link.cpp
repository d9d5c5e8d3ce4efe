#include "drivers/yokogawa/yk_mw_eth/mw_link.h"

namespace nx::yokogawa::yk_mw_eth {

// Makes the unit be read afresh: the state word first, then the cache.
void MwLinkParts::Reset() {
  recorder::MarkClosed(state, kReadAgain, kReloadAsked);
  unit->Clear();
}

}  // namespace nx::yokogawa::yk_mw_eth

#include "drivers/yokogawa/yk_mw_eth/mw_link.h"

namespace nx::yokogawa::yk_mw_eth {

void MwSession::OnClosed() {
  std::uint32_t steps = m_state.load();
  while (!m_state.compare_exchange_weak(steps, (steps | kReadAgain) & ~(kClockSetDone | kMathStartDone))) {
  }
}

void MwLinkParts::Reset() {
  std::uint32_t steps = state.load();
  while (!state.compare_exchange_weak(steps, (steps | kReadAgain) & ~kReloadAsked)) {
  }
  unit->Clear();
}

}  // namespace nx::yokogawa::yk_mw_eth

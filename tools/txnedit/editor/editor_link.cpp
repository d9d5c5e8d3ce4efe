/*
 * Connects the editor to the driver through named events and the device swap file. The constructor
 * opens the events and starts a thread that turns the shutdown event into m_driverEnded, which
 * AskClearToUpdate reads before it asks. Events that could not be opened stay null and are tested
 * before use.
 */
#include "tools/txnedit/editor/editor_link.h"

#include <array>

#include "platform/sync/wait_any.h"
#include "tools/txnedit/model/editor_exchange.h"

namespace nx::txnedit {
namespace {

using nx::sync::WaitSource;

// The bound of the waiting thread's join: it waits on the link's stop event, so it ends at once.
constexpr DWORD kWaiterJoinMs = 5000;

}  // namespace

// The events are opened with m_scope, which must therefore stay declared ahead of them.
CTxnEditorLink::CTxnEditorLink(std::u16string deviceSwapPath, nx::sync::NamedObjectScope scope)
    : m_swapPath(std::move(deviceSwapPath)),
      m_scope(std::move(scope)),
      m_areClear(Open(txn::kAreClearToUpdateEvent)),
      m_clear(Open(txn::kClearToUpdateEvent)),
      m_notClear(Open(txn::kNotClearToUpdateEvent)),
      m_updateReady(Open(txn::kUpdateReadyEvent)),
      m_closed(Open(txn::kEditorClosedEvent)),
      m_shutdown(Open(txn::kShutdownEvent)) {
  if (m_shutdown != nullptr) {
    m_waiter.Start([this] {
      const std::array<WaitSource, 2> sources{WaitSource::Object(m_stop), WaitSource::Named(*m_shutdown)};
      // The result is the index of the source: 0 is the link's own stop, 1 the driver's shutdown.
      if (nx::sync::WaitForAny(sources, INFINITE) == WAIT_OBJECT_0 + 1) m_driverEnded = true;
    });
  }
}

CTxnEditorLink::~CTxnEditorLink() {
  // The stop has to be set before the join, since the thread waits without a time limit.
  m_stop.SetEvent();
  m_waiter.JoinOrRetire(kWaiterJoinMs);
}

std::unique_ptr<nx::sync::NamedEvent> CTxnEditorLink::Open(const char16_t* name) const {
  return txn::OpenExchangeEvent(m_scope, name);
}

bool CTxnEditorLink::OpenSwapFile() {
  if (m_swapOpen || m_swapPath.empty()) return false;
  // Without modeCreate a missing file makes this fail instead of leaving an empty one.
  m_swapOpen = m_swapFile.Open(m_swapPath.c_str(), CFile::modeReadWrite | CFile::shareDenyNone | CFile::modeOwnerOnly);
  return m_swapOpen;
}

Clearance CTxnEditorLink::AskClearToUpdate() {
  // A driver known to have ended is not asked, which saves the full wait of 5000 ms.
  if (m_areClear == nullptr || m_clear == nullptr || m_notClear == nullptr || m_driverEnded) {
    return Clearance::kNoAnswer;
  }
  m_areClear->Set();
  const std::array<WaitSource, 2> answers{WaitSource::Named(*m_clear), WaitSource::Named(*m_notClear)};
  switch (nx::sync::WaitForAny(answers, kClearanceWaitMs)) {
    case WAIT_OBJECT_0:
      return Clearance::kClear;
    case WAIT_OBJECT_0 + 1:
      return Clearance::kRefused;
    default:
      // An unanswered question must not be taken for a later one.
      m_areClear->Reset();
      return Clearance::kNoAnswer;
  }
}

void CTxnEditorLink::SignalUpdateReady() {
  if (m_updateReady != nullptr) m_updateReady->Set();
}

void CTxnEditorLink::SignalClosed() {
  if (m_closed != nullptr) m_closed->Set();
}

}  // namespace nx::txnedit

/*
 * Runs the DDE server on a thread of its own and turns calls from other threads into events. Start
 * and Stop signal a request and block until the loop in Run has carried it out and acknowledged
 * it. A second, small thread only sets the advise tick, so the sweep itself still runs on the DDE
 * thread. The host methods forward the server's questions to the project.
 */
#include "server/dde/dde_server_thread.h"

#include <system_error>

#include "platform/sync/kernel_api.h"
#include "platform/sync/message_queue.h"
#include "platform/sync/thread.h"
#include "server/dde/dde_project.h"
#include "server/dde/dde_server.h"
#include "server/model/driver_host/server_strings.h"

namespace nx::dde {

// Only the exit event is manual-reset; the others reset themselves when a wait takes them. The
// thread is started last, because Run waits on these events at once.
CDdeServerThread::CDdeServerThread(IDdeProject& project)
    : m_project(project),
      m_exit(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_adviseTick(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_startRequest(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_stopRequest(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_acknowledge(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_timerStop(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  try {
    m_thread = std::thread([this] { Run(); });
  } catch (const std::system_error& failure) {
    // The destructor does not run for an object whose constructor throws, so the events are closed
    // here.
    for (HANDLE event : {m_exit, m_adviseTick, m_startRequest, m_stopRequest, m_acknowledge, m_timerStop}) {
      CloseHandle(event);
    }
    throw static_cast<DWORD>(failure.code().value());
  }
}

// Waits are abandoned before the exit event is set, because the DDE thread may be inside a poll
// and would not see the event until it ends. The handles are closed only after the join, as Run
// still waits on them.
CDdeServerThread::~CDdeServerThread() {
  m_running = false;
  if (CDdeServer* server = m_server.load()) server->AbandonWaits();
  SetEvent(m_exit);
  m_thread.join();
  for (HANDLE event : {m_exit, m_adviseTick, m_startRequest, m_stopRequest, m_acknowledge, m_timerStop}) {
    CloseHandle(event);
  }
}

void CDdeServerThread::Start() {
  if (m_suspended) return;
  Request(m_startRequest);
  m_running = true;
}

// Suspension is sticky: a later Stop(false) does not lift it. Clearing m_running and abandoning
// waits first lets a DDE thread busy with a request or poke reach the stop event without sitting
// out its time-out.
void CDdeServerThread::Stop(bool suspend) {
  m_suspended = m_suspended || suspend;
  m_running = false;
  if (CDdeServer* server = m_server.load()) server->AbandonWaits();
  Request(m_stopRequest);
}

// Must not be called on the DDE thread, which would then wait for itself. Both requests share one
// acknowledgement, so calls have to come one at a time.
void CDdeServerThread::Request(HANDLE request) {
  SetEvent(request);
  WaitForSingleObject(m_acknowledge, INFINITE);
}

void CDdeServerThread::Run() {
  CDdeServer server(*this, nx::model::host::ServerText(kDefaultServiceNameId));
  m_server = &server;
  // The order fixes the wake-up numbers below and the priority, since the lowest signalled index
  // wins. A tick wakes as WAIT_OBJECT_0 + 2, and window messages as WAIT_OBJECT_0 + 4, which falls
  // to the last branch.
  const HANDLE events[] = {m_startRequest, m_stopRequest, m_adviseTick, m_exit};
  constexpr DWORD kEventCount = sizeof events / sizeof events[0];
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjects(kEventCount, events, FALSE, INFINITE, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) {
      StartServer(server);
    } else if (woken == WAIT_OBJECT_0 + 1) {
      StopServer(server);
    } else if (woken == WAIT_OBJECT_0 + 2) {
      server.AdviseSweep();
      Sleep(0);
    } else if (woken == WAIT_OBJECT_0 + 3) {
      break;
    } else {
      PumpMessages();
    }
  }
  // The timer thread must be joined before this function ends, and the pointer cleared before the
  // local server is destroyed.
  StopTimer();
  m_server = nullptr;
}

void CDdeServerThread::StartServer(CDdeServer& server) {
  try {
    server.Start(m_project.AliasNames());
  } catch (...) {
    // The library could not be initialised: the server stays stopped, and the caller still
    // gets its acknowledgement.
  }
  m_adviseIntervalMs = server.GetSettings().clientUpdateMs;
  StartTimer();
  SetEvent(m_acknowledge);
}

void CDdeServerThread::StopServer(CDdeServer& server) {
  StopTimer();
  server.Stop();
  SetEvent(m_acknowledge);
}

// A running timer is kept. The interval is read anew for each wait, so a changed one applies from
// the next tick. Ticks that come during a long sweep merge into one, because the event is
// auto-reset.
void CDdeServerThread::StartTimer() {
  if (m_timer.joinable()) return;
  m_timer = std::thread([this] {
    while (WaitForSingleObject(m_timerStop, m_adviseIntervalMs) == WAIT_TIMEOUT) SetEvent(m_adviseTick);
  });
}

void CDdeServerThread::StopTimer() {
  // Without a timer to consume it, the stop event would stay set and end the next timer at once.
  if (!m_timer.joinable()) return;
  SetEvent(m_timerStop);
  m_timer.join();
}

void CDdeServerThread::PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // While the server is not running, messages are removed from the queue but not dispatched.
    if (!m_running) continue;
    DispatchMessageW(&message);
    Sleep(0);
  }
}

bool CDdeServerThread::IsTopic(const CString& name) { return m_project.IsAliasDefined(name); }

bool CDdeServerThread::ValidateItem(const CString& itemId, bool log, bool poke) {
  return m_project.ValidateItem(itemId, log, poke);
}

bool CDdeServerThread::AddItem(CDdeItem& item, const CString& itemId) { return m_project.ResolveItem(item, itemId); }

bool CDdeServerThread::RemoveItem(CDdeItem& item) { return m_project.ReleaseItem(item); }

bool CDdeServerThread::RefreshItem(CDdeItem& item) { return m_project.RefreshItem(item); }

bool CDdeServerThread::WriteItem(CDdeItem& item, const VARIANT& value, int option) {
  return m_project.WriteItem(item, value, option);
}

bool CDdeServerThread::ActivateItem(CDdeItem& item, bool active) { return m_project.ActivateItem(item, active); }

void CDdeServerThread::AddConversation() { ++m_conversationCount; }

void CDdeServerThread::RemoveConversation() {
  // Tests the result of the decrement itself, so the project is told once, when the count goes
  // from 1 to 0.
  if (--m_conversationCount == 0) m_project.DdeClientsReleased();
}

void CDdeServerThread::RegisterSettings(CDdeSettings& settings) { m_project.RegisterSettings(settings); }

}  // namespace nx::dde

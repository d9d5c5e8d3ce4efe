#include "platform/ui/message_pump.h"

#include "platform/sync/message_queue.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/paint.h"
#include "platform/ui/process_hook.h"
#include "platform/ui/timers.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

constexpr int kMaxMessagesPerPump = 100000;

// Takes the next posted message; a WM_QUIT is put back and ends the taking.
bool TakeMessage(MSG& message) {
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  if (message.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(message.wParam));
    return false;
  }
  return true;
}

ProcessHook<ThreadMessageHandler>& ThreadMessages() {
  static ProcessHook<ThreadMessageHandler> hook;
  return hook;
}

void Dispatch(MSG& message) {
  if (message.hwnd == nullptr) {
    if (const ThreadMessageHandler handler = ThreadMessages().Get()) handler(message);
  } else if (!PreTranslate(message)) {
    TranslateKey(message);
    DispatchMessageW(&message);
  }
  FlushWindowChanges();
}

// Paints one invalid window and hands on what its painting changed; false when none was.
bool PaintOne() {
  if (!PaintNextInvalidWindow()) return false;
  FlushWindowChanges();
  return true;
}

thread_local int t_loopDepth = 0;

bool QuitQueued() {
  MSG probe;
  return PeekMessageW(&probe, nullptr, 0, 0, PM_NOREMOVE) && probe.message == WM_QUIT;
}

}  // namespace

int PumpMessages() {
  return PumpMessagesUntil([] { return false; });
}

int PumpMessagesUntil(const std::function<bool()>& done) {
  PostDueTimers();
  int dispatched = 0;
  MSG message;
  while (dispatched < kMaxMessagesPerPump && !done() && TakeMessage(message)) {
    Dispatch(message);
    ++dispatched;
  }
  while (!done() && !QuitQueued() && PaintOne()) {
  }
  FlushWindowChanges();  // of the messages sent to this thread meanwhile
  return dispatched;
}

bool RunMessageLoop(const std::function<bool()>& done, const IdleWork& idle) {
  struct Depth {
    Depth() { ++t_loopDepth; }
    ~Depth() { --t_loopDepth; }
  } depth;
  LONG idleCount = 0;
  bool idling = idle != nullptr;  // until the idle work wants no more, or a message comes
  for (;;) {
    if (done()) return true;
    PostDueTimers();
    MSG message;
    if (TakeMessage(message)) {
      Dispatch(message);
      idleCount = 0;
      idling = idle != nullptr;
      continue;
    }
    if (QuitQueued()) return false;
    if (PaintOne()) continue;
    FlushWindowChanges();
    if (idling) {
      idling = idle(idleCount++);
      FlushWindowChanges();
      continue;
    }
    if (done()) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, TimeToNextTimer(), QS_ALLINPUT);
  }
}

int MessageLoopDepth() { return t_loopDepth; }

ThreadMessageHandler SetThreadMessageHandler(ThreadMessageHandler handler) {
  return ThreadMessages().Exchange(std::move(handler));
}

}  // namespace nx::ui

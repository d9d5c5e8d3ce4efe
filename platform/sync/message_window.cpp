/*
 * Maps window numbers to shared records that hold the owner's queue and the handler. Creation adds
 * the record to the table and then lists the number with the owner's queue; destruction takes the
 * two steps back in reverse order. Lookups return a shared pointer, so a record in use outlives
 * its removal.
 */
#include "platform/sync/message_window.h"

#include "platform/sync/current_thread.h"
#include "platform/sync/handle_table.h"
#include "platform/sync/thread_queue.h"
#include "platform/sync/window_table.h"

namespace nx::sync {
namespace {

HandleTable<MessageWindow>& Windows() {
  // Never destroyed: threads that outlive main may still own windows.
  static auto* table = new HandleTable<MessageWindow>();
  return *table;
}

std::uintptr_t NumberOf(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

}  // namespace

std::shared_ptr<MessageWindow> FindMessageWindow(HWND window) { return Windows().Find(NumberOf(window)); }

void RemoveMessageWindow(HWND window) { Windows().Remove(NumberOf(window)); }

HWND CreateMessageWindow(WindowProcedure procedure) {
  auto owner = CurrentThreadQueue();
  auto record = std::make_shared<MessageWindow>(MessageWindow{owner, std::move(procedure)});
  HWND window = reinterpret_cast<HWND>(Windows().Add(std::move(record)));
  // A full table gives 0, which is returned as null without touching the queue's list.
  if (window) {
    auto lock = LockDispatcher();
    owner->AddWindow(window);
  }
  return window;
}

bool DestroyMessageWindow(HWND window) {
  auto record = FindMessageWindow(window);
  if (!record || record->owner->ThreadId() != GetCurrentThreadId()) return false;
  {
    // The block ends the dispatcher lock before the table is changed; creation keeps the two apart
    // as well.
    auto lock = LockDispatcher();
    record->owner->RemoveWindow(window);
  }
  RemoveMessageWindow(window);
  return true;
}

}  // namespace nx::sync

BOOL IsWindow(HWND window) { return nx::sync::FindMessageWindow(window) ? TRUE : FALSE; }

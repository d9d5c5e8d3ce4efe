#include "plugins/tablogger/runtime/bounded_thread.h"

#include <mutex>
#include <utility>

#include "platform/resources/library.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

// A thread left running still runs this module's code: the module takes a load of its own
// that is never released, so that the host's unload leaves it in memory.
void KeepModuleLoaded() {
  static std::once_flag once;
  std::call_once(once, [] {
    const HINSTANCE module = ResourceModule();
    if (module == nullptr) return;
    const std::u16string path = nx::resources::ModuleFileName(module);
    if (!path.empty()) LoadLibrary(path.c_str());
  });
}

}  // namespace

BoundedThread::~BoundedThread() {
  if (!m_thread.joinable()) return;
  KeepModuleLoaded();
  m_thread.detach();
}

void BoundedThread::Start(std::function<void()> body) {
  m_finish = std::make_shared<Finish>();
  m_thread = std::thread([finish = m_finish, body = std::move(body)] {
    body();
    std::lock_guard lock(finish->lock);
    finish->done = true;
    finish->ended.notify_all();
  });
}

bool BoundedThread::StopWithin(std::chrono::milliseconds bound, const std::u16string& name) {
  if (!m_thread.joinable()) return true;
  bool ended = false;
  {
    std::unique_lock lock(m_finish->lock);
    ended = m_finish->ended.wait_for(lock, bound, [this] { return m_finish->done; });
  }
  if (ended) {
    m_thread.join();
    return true;
  }
  LogMsg(kMsgThreadOverran, name.c_str(), static_cast<int>(bound.count()));
  KeepModuleLoaded();
  m_thread.detach();
  return false;
}

}  // namespace nx::tablogger

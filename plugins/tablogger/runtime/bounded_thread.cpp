#include "plugins/tablogger/runtime/bounded_thread.h"

#include <utility>

#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {

BoundedThread::~BoundedThread() {
  if (m_thread.joinable()) m_thread.detach();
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
  m_thread.detach();
  return false;
}

}  // namespace nx::tablogger

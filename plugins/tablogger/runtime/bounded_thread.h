// A worker thread whose stop is bounded without ever killing it. The thread's own blocking
// calls are bounded (the data sources' login and query time-outs), so it normally ends well
// within the bound and is joined. One that still overruns is reported and left running
// detached; whatever it uses must be kept alive by what its function holds (shared owners),
// and the plug-in module stays loaded for the rest of the process.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace nx::tablogger {

class BoundedThread {
 public:
  BoundedThread() = default;
  ~BoundedThread();
  BoundedThread(const BoundedThread&) = delete;
  BoundedThread& operator=(const BoundedThread&) = delete;

  bool IsRunning() const { return m_thread.joinable(); }
  void Start(std::function<void()> body);
  // Waits up to `bound` for the thread to end and joins it; true when it ended. Otherwise
  // reports `name` as overrunning and detaches it. No thread: true at once.
  bool StopWithin(std::chrono::milliseconds bound, const std::u16string& name);

 private:
  struct Finish {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
  };

  std::thread m_thread;
  std::shared_ptr<Finish> m_finish;
};

}  // namespace nx::tablogger

#include "server/runtime/app/pumped_worker.h"

#include <future>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/ui/message_pump.h"

namespace nx::app {

bool RunInWorkerWhilePumping(std::function<void()> work, std::chrono::milliseconds limit,
                             std::chrono::milliseconds pumpInterval) {
  auto task = std::make_shared<std::packaged_task<void()>>([work = std::move(work)] {
    try {
      work();
    } catch (...) {
    }
  });
  std::future<void> done = task->get_future();
  std::thread worker;
  try {
    worker = std::thread([task] { (*task)(); });
  } catch (const std::system_error&) {
    (*task)();
    return true;
  }
  const bool bounded = limit != std::chrono::milliseconds::max();
  const auto start = std::chrono::steady_clock::now();
  while (done.wait_for(pumpInterval) != std::future_status::ready) {
    if (bounded && std::chrono::steady_clock::now() - start >= limit) {
      worker.detach();
      return false;
    }
    ui::PumpMessages();
  }
  worker.join();
  return true;
}

}  // namespace nx::app

#include "drivers/kit/channel/channel_worker.h"

#include <array>

#include "platform/sync/wait.h"

namespace nx::kit {
namespace {

// The join waits for the turn in progress, whose waits end at the stop.
constexpr DWORD kJoinWithoutLimit = 0xFFFFFFFF;

}  // namespace

ChannelWorker::ChannelWorker()
    : m_stop(std::make_shared<nx::sync::Event>(nx::sync::Event::Kind::ManualReset, false)),
      m_wake(std::make_shared<nx::sync::Event>(nx::sync::Event::Kind::AutoReset, false)) {}

ChannelWorker::~ChannelWorker() { Stop(); }

bool ChannelWorker::Start(std::function<void()> turn, int priority) {
  return m_thread.Start(
      [this, turn = std::move(turn)] {
        while (!m_stopping.load()) turn();
      },
      priority);
}

void ChannelWorker::Stop() {
  m_stopping.store(true);
  m_stop->Set();
  m_thread.Join(kJoinWithoutLimit);
}

bool ChannelWorker::Pause(std::uint32_t ms) const {
  const std::array<std::shared_ptr<nx::sync::WaitableObject>, 2> objects{m_stop, m_wake};
  return nx::sync::WaitForObjectsOnTick(objects, false, ms) != WAIT_OBJECT_0;
}

void ChannelWorker::Wake() { m_wake->Set(); }

}  // namespace nx::kit

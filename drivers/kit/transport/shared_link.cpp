/*
 * Feeds one link from a queue that several devices fill. Enqueue brings each entry to the loop's
 * thread, StartNext puts the front one on the link, and its outcome frees the link, reaches the
 * device and starts the next.
 */
#include "drivers/kit/transport/shared_link.h"

#include <algorithm>
#include <utility>

namespace nx::kit {

bool LinkQueue::Request(LinkOwner& device, const LinkPeer& peer, std::span<const std::uint8_t> frame,
                        DWORD replyTimeoutMs) {
  return Enqueue({&device, peer, {frame.begin(), frame.end()}, replyTimeoutMs, true});
}

bool LinkQueue::Send(LinkOwner& device, const LinkPeer& peer, std::span<const std::uint8_t> frame) {
  return Enqueue({&device, peer, {frame.begin(), frame.end()}, 0, false});
}

bool LinkQueue::Enqueue(Queued queued) {
  if (m_loop.OnLoopThread()) {
    m_queue.push_back(std::move(queued));
    StartNext();
    return true;
  }
  // The entry owns a copy of the frame, so the caller's buffer may go before this runs.
  return m_loop.Post([this, queued = std::move(queued)]() mutable {
    m_queue.push_back(std::move(queued));
    StartNext();
  });
}

void LinkQueue::Forget(LinkOwner& device) {
  m_loop.RunAndWait([this, &device] {
    std::erase_if(m_queue, [&](const Queued& queued) { return queued.device == &device; });
    // m_onLink stays set: the link is still busy, and the next entry waits for that outcome.
    if (m_current == &device) m_current = nullptr;
  });
}

void LinkQueue::StartNext() {
  if (m_onLink || m_queue.empty()) return;
  Queued next = std::move(m_queue.front());
  m_queue.pop_front();
  m_onLink = true;
  m_current = next.device;
  // On the loop's thread and with nothing outstanding, the link takes it.
  if (next.awaitReply) {
    m_link->Request(next.peer, next.frame, next.replyTimeoutMs);
  } else {
    m_link->Send(next.peer, next.frame);
  }
}

LinkOwner* LinkQueue::TakeCurrent() {
  // Cleared before the device hears its outcome, so it may ask again from its handler. With B
  // waiting, A's new request queues behind B and B starts at once; the handler's own StartNext
  // then finds the link taken and returns.
  m_onLink = false;
  return std::exchange(m_current, nullptr);
}

void LinkQueue::OnReply(std::span<const std::uint8_t> frame) {
  if (LinkOwner* device = TakeCurrent()) device->OnReply(frame);
  StartNext();
}

void LinkQueue::OnNoReply(LinkFailure why) {
  if (LinkOwner* device = TakeCurrent()) device->OnNoReply(why);
  StartNext();
}

void LinkQueue::OnSent() {
  if (LinkOwner* device = TakeCurrent()) device->OnSent();
  StartNext();
}

void LinkQueue::OnTxFrame(std::span<const std::uint8_t> frame) {
  if (m_current != nullptr) m_current->OnTxFrame(frame);
}

void LinkQueue::OnRxFrame(std::span<const std::uint8_t> frame) {
  if (m_current != nullptr) m_current->OnRxFrame(frame);
}

void LinkQueue::OnBindError(int error) {
  if (m_current != nullptr) m_current->OnBindError(error);
}

}  // namespace nx::kit

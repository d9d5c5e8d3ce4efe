// Running the callbacks that wait for an instance, on the instance's thread only: from its
// message loop, or while that thread waits for a call of its own.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>

#include "platform/dde/state.h"

namespace nx::dde {

using Clock = std::chrono::steady_clock;

// The instance's window procedure: runs every callback of the instance that is not held.
// Takes the state lock.
void RunWaitingCallbacks(const std::weak_ptr<Instance>& instance);

// Runs the delivery on the instance at once, on the calling thread (the instance's), with
// the state lock held on entry and on return.
void RunNow(std::unique_lock<nx::sync::OrderedMutex>& lock, const std::shared_ptr<Instance>& instance,
            Delivery delivery);

// Waits, with the state lock held, until the call is done or the deadline passes, running
// meanwhile the callbacks due to the calling thread's instances (a server on the same thread
// answers this way). True when the call is done.
bool WaitForCall(std::unique_lock<nx::sync::OrderedMutex>& lock, const PendingCall& call, Clock::time_point deadline);

}  // namespace nx::dde

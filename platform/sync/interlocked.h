// Atomic operations on 32-bit values in the shape the server's code uses them. New code keeps
// shared counters in std::atomic; these serve code written against the Windows shape. The
// values may be declared volatile, so they go through the compiler's atomic built-ins, which
// accept volatile objects (std::atomic_ref does not), with sequentially consistent ordering.
#pragma once

#include "platform/win/types.h"

// Each returns the new value.
inline LONG InterlockedIncrement(LONG volatile* target) { return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(LONG volatile* target) { return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST); }

// Stores `value`; returns the value before.
inline LONG InterlockedExchange(LONG volatile* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

// Stores `exchange` when the value equals `comparand`; returns the value before, either way.
inline LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
  __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}

// The one frame a port keeps for its I/O thread to send (1024 bytes at most), with the
// device it is for. A waiting frame blocks further frames until the thread has sent or
// dropped it. Any thread may put a frame; the I/O thread takes it.
#pragma once

#include <mutex>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

class CDevice;

class CTransmitBuffer {
 public:
  static constexpr DWORD kCapacity = 1024;

  // Keeps the frame; false when a frame still waits or this one is longer than kCapacity.
  bool Put(const BYTE* data, DWORD length, CDevice* device);
  bool IsWaiting() const;
  // A copy of the waiting frame; false when none waits.
  bool Peek(std::vector<BYTE>& frame) const;
  // The frame is out (or given up): the buffer takes the next one.
  void Drop();
  // The device named by the last frame put, null before the first.
  CDevice* LastDevice() const;

 private:
  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kPortState};
  std::vector<BYTE> m_frame;  // empty: nothing waits
  CDevice* m_lastDevice = nullptr;
};

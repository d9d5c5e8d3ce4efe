// A task-memory array that an OPC call hands to its client: zeroed on allocation, freed unless
// released to the client.
#pragma once

#include <cstring>
#include <utility>

#include "platform/com/task_memory.h"

namespace nx::opc {

// A task-memory array of `count` zeroed elements the caller receives; freed unless released.
template <typename T>
class TaskArray {
 public:
  explicit TaskArray(DWORD count) : m_data(static_cast<T*>(CoTaskMemAlloc(sizeof(T) * count))) {
    if (m_data != nullptr) std::memset(static_cast<void*>(m_data), 0, sizeof(T) * count);
  }
  ~TaskArray() { CoTaskMemFree(m_data); }
  TaskArray(const TaskArray&) = delete;
  TaskArray& operator=(const TaskArray&) = delete;
  explicit operator bool() const { return m_data != nullptr; }
  T& operator[](DWORD i) { return m_data[i]; }
  T* Release() { return std::exchange(m_data, nullptr); }

 private:
  T* m_data;
};

}  // namespace nx::opc

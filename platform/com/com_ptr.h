// An owning pointer to a COM-style interface: it holds one reference and releases it when it
// is reset or destroyed.
#pragma once

#include <utility>

#include "platform/com/unknown.h"

namespace nx::com {

template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over a reference the caller already owns.
  static ComPtr Adopt(Interface* pointer) {
    ComPtr result;
    result.m_pointer = pointer;
    return result;
  }
  // Adds a reference of its own.
  static ComPtr Share(Interface* pointer) {
    if (pointer != nullptr) pointer->AddRef();
    return Adopt(pointer);
  }

  ComPtr(const ComPtr& other) : m_pointer(other.m_pointer) {
    if (m_pointer != nullptr) m_pointer->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(m_pointer, other.m_pointer);
    return *this;
  }
  ~ComPtr() { Reset(); }

  void Reset() {
    if (Interface* old = std::exchange(m_pointer, nullptr)) old->Release();
  }
  // Gives up the reference without releasing it.
  Interface* Detach() { return std::exchange(m_pointer, nullptr); }

  // Releases what is held and returns the slot for a call that hands out a reference.
  Interface** Receive() {
    Reset();
    return &m_pointer;
  }
  void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

  Interface* Get() const { return m_pointer; }
  Interface* operator->() const { return m_pointer; }
  explicit operator bool() const { return m_pointer != nullptr; }

 private:
  Interface* m_pointer = nullptr;
};

}  // namespace nx::com

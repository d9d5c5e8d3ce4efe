// The reference counting shared by the project's own COM-style objects: one count changed
// with atomic operations, and the object destroys itself when the last reference goes.
// The derived class answers QueryInterface for the interfaces it lists.
#pragma once

#include <atomic>

#include "platform/com/unknown.h"

namespace nx::com {

template <typename... Interfaces>
class ComObject : public Interfaces... {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComObject() = default;

 private:
  std::atomic<ULONG> m_references{0};
};

// The usual ending of QueryInterface: hands out `answer` with a new reference, or
// E_NOINTERFACE with a null result when there is none.
inline HRESULT AnswerInterface(IUnknown* answer, void** object) {
  *object = answer;
  if (answer == nullptr) return E_NOINTERFACE;
  answer->AddRef();
  return S_OK;
}

}  // namespace nx::com

// The server's snapshot enumerators: group names and group interfaces, connection points and
// connections, handed to clients through the standard enumerator interfaces.
//
// They follow the platform's element rules (platform/com/enumerators.h: what is kept, what Next
// hands out and whether it clears the first slot) with the server's own cursor rules:
// - Skip past the end leaves the cursor where it is (S_FALSE); a missing list skips nothing.
// - Next, Reset and Clone as the platform's enumerators; a clone keeps this cursor.
// - AddRef and Release are passed on to the owner first, so the server or group that produced
//   the list lives as long as any enumerator over it. The owner is not counted at creation.
#pragma once

#include <atomic>
#include <new>
#include <utility>
#include <vector>

#include "platform/com/connection_points.h"
#include "platform/com/enumerators.h"

namespace nx::opc {

template <typename Elements>
class OpcEnumerator final : public Elements::Interface {
 public:
  using Interface = typename Elements::Interface;
  using Element = typename Elements::Element;
  using Stored = typename Elements::Stored;

  // A new enumerator with no reference yet: the creator takes the first one with AddRef or
  // through QueryInterface. Null when it cannot be made.
  static OpcEnumerator* Make(IUnknown* owner, std::vector<Stored> elements) {
    return new (std::nothrow) OpcEnumerator(owner, std::move(elements));
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != Elements::kIid) return E_NOINTERFACE;
    *object = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }

  ULONG AddRef() override {
    if (owner_ != nullptr) owner_->AddRef();
    return ++references_;
  }

  ULONG Release() override {
    if (owner_ != nullptr) owner_->Release();
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Next(ULONG celt, Element* rgelt, ULONG* fetched) override {
    if (rgelt == nullptr || (fetched == nullptr && celt != 1)) return E_POINTER;
    if (celt >= 1) Elements::Clear(rgelt[0]);
    if (fetched != nullptr) *fetched = 0;
    ULONG handed = 0;
    while (handed < celt && cursor_ < elements_.size()) {
      Elements::HandOut(elements_[cursor_], rgelt[handed]);
      ++handed;
      ++cursor_;
    }
    if (fetched != nullptr) *fetched = handed;
    return handed == celt ? S_OK : S_FALSE;
  }

  HRESULT Skip(ULONG celt) override {
    if (elements_.empty() && celt > 0) return S_FALSE;
    if (std::size_t{celt} > elements_.size() - cursor_) return S_FALSE;
    cursor_ += celt;
    return S_OK;
  }

  HRESULT Reset() override {
    cursor_ = 0;
    return S_OK;
  }

  HRESULT Clone(Interface** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = nullptr;
    try {
      auto* created = new OpcEnumerator(owner_, elements_);
      created->AddRef();
      created->cursor_ = cursor_;
      *copy = created;
      return S_OK;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

 private:
  OpcEnumerator(IUnknown* owner, std::vector<Stored> elements) : owner_(owner), elements_(std::move(elements)) {}
  ~OpcEnumerator() = default;

  IUnknown* const owner_;
  std::vector<Stored> elements_;
  std::size_t cursor_ = 0;
  std::atomic<ULONG> references_{0};
};

using COpcEnumString = OpcEnumerator<com::StringElements>;
using COpcEnumUnknown = OpcEnumerator<com::UnknownElements>;
using COpcEnumConnectionPoints = OpcEnumerator<com::ConnectionPointElements>;
using COpcEnumConnections = OpcEnumerator<com::ConnectionElements>;

}  // namespace nx::opc

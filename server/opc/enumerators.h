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
    if (m_owner != nullptr) m_owner->AddRef();
    return ++m_references;
  }

  ULONG Release() override {
    if (m_owner != nullptr) m_owner->Release();
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

  HRESULT Next(ULONG celt, Element* rgelt, ULONG* fetched) override {
    if (rgelt == nullptr || (fetched == nullptr && celt != 1)) return E_POINTER;
    if (celt >= 1) Elements::Clear(rgelt[0]);
    if (fetched != nullptr) *fetched = 0;
    ULONG handed = 0;
    while (handed < celt && m_cursor < m_elements.size()) {
      Elements::HandOut(m_elements[m_cursor], rgelt[handed]);
      ++handed;
      ++m_cursor;
    }
    if (fetched != nullptr) *fetched = handed;
    return handed == celt ? S_OK : S_FALSE;
  }

  HRESULT Skip(ULONG celt) override {
    if (m_elements.empty() && celt > 0) return S_FALSE;
    if (std::size_t{celt} > m_elements.size() - m_cursor) return S_FALSE;
    m_cursor += celt;
    return S_OK;
  }

  HRESULT Reset() override {
    m_cursor = 0;
    return S_OK;
  }

  HRESULT Clone(Interface** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = nullptr;
    try {
      auto* created = new OpcEnumerator(m_owner, m_elements);
      created->AddRef();
      created->m_cursor = m_cursor;
      *copy = created;
      return S_OK;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

 private:
  OpcEnumerator(IUnknown* owner, std::vector<Stored> elements) : m_owner(owner), m_elements(std::move(elements)) {}
  ~OpcEnumerator() = default;

  IUnknown* const m_owner;
  std::vector<Stored> m_elements;
  std::size_t m_cursor = 0;
  std::atomic<ULONG> m_references{0};
};

using COpcEnumString = OpcEnumerator<com::StringElements>;
using COpcEnumUnknown = OpcEnumerator<com::UnknownElements>;
using COpcEnumConnectionPoints = OpcEnumerator<com::ConnectionPointElements>;
using COpcEnumConnections = OpcEnumerator<com::ConnectionElements>;

}  // namespace nx::opc

// The standard enumerators: a client walks a list that a server handed it through Next, Skip,
// Reset and Clone. `Enumerator` implements them over a snapshot taken at creation:
//
// - Next(celt, rgelt, fetched): E_POINTER for a null rgelt, or a null `fetched` with celt other
//   than 1. The first slot is cleared (where the element type says so) and *fetched set to 0;
//   at the end of the list the result is S_FALSE; otherwise elements are handed out from the
//   cursor while fewer than celt have been and the list lasts. S_OK when exactly celt were
//   handed out, else S_FALSE.
// - Skip(celt): advances by celt (S_OK); when fewer than celt are left the cursor moves to
//   the end and the result is S_FALSE.
// - Reset: cursor 0. Clone: an independent copy of the list (strings copied, objects counted
//   again) at the same cursor.
// - An owner, when given, is the object that produced the list: every AddRef and Release of
//   the enumerator is passed on to it, so it lives as long as any enumerator over it.
#pragma once

#include <algorithm>
#include <atomic>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/com/task_memory.h"
#include "platform/com/unknown.h"

// {00000101-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumString{0x00000101, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00000100-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumUnknown{0x00000100, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0002E000-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumGUID{0x0002E000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IEnumCLSID = IID_IEnumGUID;

struct IEnumString : IUnknown {
  virtual HRESULT Next(ULONG celt, LPOLESTR* rgelt, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumString** copy) = 0;

 protected:
  ~IEnumString() = default;
};
using LPENUMSTRING = IEnumString*;

struct IEnumUnknown : IUnknown {
  virtual HRESULT Next(ULONG celt, IUnknown** rgelt, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumUnknown** copy) = 0;

 protected:
  ~IEnumUnknown() = default;
};
using LPENUMUNKNOWN = IEnumUnknown*;

struct IEnumGUID : IUnknown {
  virtual HRESULT Next(ULONG celt, GUID* rgelt, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumGUID** copy) = 0;

 protected:
  ~IEnumGUID() = default;
};
using IEnumCLSID = IEnumGUID;
using IEnumCATID = IEnumGUID;
using LPENUMGUID = IEnumGUID*;

namespace nx::com {

// Element rules of the enumerators: what the list keeps (Stored), what Next hands out
// (Element), how one is handed out, and whether Next clears the first slot before it starts.

// Strings kept as copies; each one handed out is a new task-memory copy the client frees (a
// copy that cannot be allocated is handed out as null and still counts).
struct StringElements {
  using Interface = IEnumString;
  using Element = LPOLESTR;
  using Stored = std::u16string;
  static constexpr const IID& kIid = IID_IEnumString;
  static void Clear(Element& slot) { slot = nullptr; }
  static void HandOut(const Stored& kept, Element& slot);
};

template <typename InterfaceT, typename ItemInterface, const IID& iid>
struct ObjectElements {
  using Interface = InterfaceT;
  using Element = ItemInterface*;
  using Stored = ComPtr<ItemInterface>;
  static constexpr const IID& kIid = iid;
  static void Clear(Element& slot) { slot = nullptr; }
  static void HandOut(const Stored& kept, Element& slot) { slot = ComPtr<ItemInterface>(kept).Detach(); }
};
using UnknownElements = ObjectElements<IEnumUnknown, IUnknown, IID_IEnumUnknown>;

template <typename InterfaceT, typename Value, const IID& iid>
struct ValueElements {
  using Interface = InterfaceT;
  using Element = Value;
  using Stored = Value;
  static constexpr const IID& kIid = iid;
  static void Clear(Element& slot) { slot = Value{}; }
  static void HandOut(const Stored& kept, Element& slot) { slot = kept; }
};
using GuidElements = ValueElements<IEnumGUID, GUID, IID_IEnumGUID>;

template <typename Elements>
class Enumerator final : public Elements::Interface {
 public:
  using Interface = typename Elements::Interface;
  using Element = typename Elements::Element;
  using Stored = typename Elements::Stored;

  // A new enumerator over `elements`, handed out with one reference; E_OUTOFMEMORY when it
  // cannot be made (*result null).
  static HRESULT Create(IUnknown* owner, std::vector<Stored> elements, Interface** result) {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    auto* created = new (std::nothrow) Enumerator(owner, std::move(elements));
    if (created == nullptr) return E_OUTOFMEMORY;
    created->AddRef();
    *result = created;
    return S_OK;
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
    IUnknown* const owner = m_owner;
    const ULONG left = --m_references;
    if (left == 0) delete this;
    if (owner != nullptr) owner->Release();
    return left;
  }

  HRESULT Next(ULONG celt, Element* rgelt, ULONG* fetched) override {
    if (rgelt == nullptr || (fetched == nullptr && celt != 1)) return E_POINTER;
    if (celt >= 1) Elements::Clear(rgelt[0]);
    if (fetched != nullptr) *fetched = 0;
    if (m_cursor >= m_elements.size()) return S_FALSE;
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
    const std::size_t left = m_elements.size() - m_cursor;
    m_cursor += std::min<std::size_t>(celt, left);
    return celt <= left ? S_OK : S_FALSE;
  }

  HRESULT Reset() override {
    m_cursor = 0;
    return S_OK;
  }

  HRESULT Clone(Interface** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = nullptr;
    try {
      auto* created = new Enumerator(m_owner, m_elements);
      created->m_cursor = m_cursor;
      created->AddRef();
      *copy = created;
      return S_OK;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

 private:
  Enumerator(IUnknown* owner, std::vector<Stored> elements) : m_owner(owner), m_elements(std::move(elements)) {}
  ~Enumerator() = default;

  IUnknown* const m_owner;
  std::vector<Stored> m_elements;
  std::size_t m_cursor = 0;
  std::atomic<ULONG> m_references{0};
};

}  // namespace nx::com

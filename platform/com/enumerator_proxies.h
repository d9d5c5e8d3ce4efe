// Proxies for the enumerator family (disconnect.h): Next, Skip, Reset and Clone forwarded; a
// clone, and for enumerators of objects every object handed out, put behind the boundary.
#pragma once

#include "platform/com/disconnect.h"

namespace nx::com {

template <typename Enum, typename Element, const IID& enumIid>
class EnumProxy : public InterfaceProxy<Enum> {
 public:
  using InterfaceProxy<Enum>::InterfaceProxy;

  HRESULT Next(ULONG celt, Element* rgelt, ULONG* fetched) override {
    return this->Forward(&Enum::Next, celt, rgelt, fetched);
  }
  HRESULT Skip(ULONG celt) override { return this->Forward(&Enum::Skip, celt); }
  HRESULT Reset() override { return this->Forward(&Enum::Reset); }
  HRESULT Clone(Enum** copy) override { return this->ForwardReturning(enumIid, copy, &Enum::Clone, copy); }
};

template <typename Enum, typename Item, const IID& enumIid, const IID& itemIid>
class ObjectEnumProxy final : public EnumProxy<Enum, Item*, enumIid> {
 public:
  using EnumProxy<Enum, Item*, enumIid>::EnumProxy;

  HRESULT Next(ULONG celt, Item** rgelt, ULONG* fetched) override {
    ULONG got = 0;
    ULONG* const count = fetched != nullptr ? fetched : (celt == 1 ? &got : nullptr);
    const HRESULT result = this->Forward(&Enum::Next, celt, rgelt, count);
    if (SUCCEEDED(result) && count != nullptr) this->ExportElements(itemIid, rgelt, *count);
    return result;
  }
};

}  // namespace nx::com

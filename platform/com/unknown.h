// The base interface of every COM-style object: interface lookup and reference counting.
// The three operations are the first three virtual slots, in this order, of every
// interface that derives from it.
#pragma once

#include "platform/com/guid.h"

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  // Objects are destroyed through Release, never through an interface pointer.
  ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

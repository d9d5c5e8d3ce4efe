// A VARIANT that owns its value: copies with VariantCopy and clears on destruction.
#pragma once

#include "platform/com/variant.h"

namespace nx::com {

class OwnedVariant {
 public:
  OwnedVariant() { VariantInit(&m_value); }
  explicit OwnedVariant(const VARIANT& value) : OwnedVariant() { VariantCopy(&m_value, &value); }
  OwnedVariant(const OwnedVariant& other) : OwnedVariant(other.m_value) {}
  OwnedVariant& operator=(const OwnedVariant& other) {
    if (this != &other) Assign(other.m_value);
    return *this;
  }
  ~OwnedVariant() { VariantClear(&m_value); }

  void Assign(const VARIANT& value) { VariantCopy(&m_value, &value); }
  const VARIANT& Get() const { return m_value; }

 private:
  VARIANT m_value;
};

}  // namespace nx::com

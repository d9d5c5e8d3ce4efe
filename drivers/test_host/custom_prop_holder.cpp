/*
 * Swaps settings objects while keeping their owner pointers in step.
 */
#include "drivers/test_host/custom_prop_holder.h"

namespace nx::driver_test {

void CustomPropHolder::Create(CustomPropFactory factory) {
  if (factory != nullptr) Replace(factory(&m_owner, nullptr));
}

void CustomPropHolder::Replace(CCustomProp* prop) {
  if (prop == m_prop.get()) return;
  // Released, not deleted, because the caller now owns it; reset() alone would destroy it.
  if (m_prop != nullptr) m_prop.release()->SetOwner(nullptr);
  m_prop.reset(prop);
  if (prop != nullptr) prop->SetOwner(&m_owner);
}

}  // namespace nx::driver_test

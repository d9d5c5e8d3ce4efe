/*
 * Guards one flag with the settings object's own lock: the two plain accessors and the take each
 * lock for a single step, and copying goes through the same accessors.
 */
#include "drivers/weather_host_tools/drv_ping/device_prop.h"

#include <utility>

#include "platform/sync/scoped_lock.h"

namespace nx::ping {
namespace {

using PropLock = nx::sync::ScopedLock<CCustomProp>;

}  // namespace

CPingDeviceProp::CPingDeviceProp(CTableObj* device, CPingDeviceProp* source) : CCustomProp(device, kVersion) {
  if (source != nullptr) Copy(*source);
}

void CPingDeviceProp::Copy(const CCustomProp& other) {
  CCustomProp::Copy(other);
  // The cast drops const because reading the flag takes the object's lock.
  auto* source = const_cast<CPingDeviceProp*>(dynamic_cast<const CPingDeviceProp*>(&other));
  if (source == nullptr || source == this) return;
  SetGenerationPending(source->IsGenerationPending());
}

bool CPingDeviceProp::IsGenerationPending() {
  PropLock lock(*this);
  return m_generationPending;
}

void CPingDeviceProp::SetGenerationPending(bool pending) {
  PropLock lock(*this);
  m_generationPending = pending;
}

bool CPingDeviceProp::TakeGenerationPending() {
  PropLock lock(*this);
  // Read and cleared under one lock, so two callers cannot both get true.
  return std::exchange(m_generationPending, false);
}

}  // namespace nx::ping

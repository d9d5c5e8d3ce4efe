/*
 * Sets up and resets one device's memory; asking for the model the device already has keeps its
 * values.
 */
#include "drivers/dbsim/memtags/mem_device.h"

namespace nx::memtags {

CMemDevice::CMemDevice(int model, bool initStrings) : m_model(model) {
  nx::dbsim::ResetStringRegisters(strings, initStrings);
}

void CMemDevice::UseModel(int model) {
  if (model == m_model) return;
  m_model = model;
  d.fill(0);
}

void CMemDevice::Clear(bool initStrings) {
  d.fill(0);
  nx::dbsim::ResetStringRegisters(strings, initStrings);
}

}  // namespace nx::memtags

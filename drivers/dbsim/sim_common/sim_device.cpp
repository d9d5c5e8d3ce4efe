#include "drivers/dbsim/sim_common/sim_device.h"

namespace nx::dbsim {

CSimDevice::CSimDevice(int model, bool initStrings) : m_model(model) { ResetStringRegisters(strings, initStrings); }

void CSimDevice::UseModel(int model) {
  if (model == m_model) return;
  m_model = model;
  k.fill(0);
  r.fill(0);
}

}  // namespace nx::dbsim

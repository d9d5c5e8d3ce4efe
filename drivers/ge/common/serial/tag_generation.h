// The GE serial drivers' tag generation: the device's variable import file (its settings)
// imported beside the channel's ticks, one import at a time in the driver. While a device waits
// for its import or the import runs, its channel takes no requests.
#pragma once

#include "drivers/kit/jobs/generation_job.h"

class CChannelContext;
class CDevice;

namespace nx::ge {

class GeSerialTagGeneration {
 public:
  explicit GeSerialTagGeneration(CChannelContext* context);

  void Request(CDevice* device) { m_device = device; }
  // From the tick, with no request in progress: starts the recorded device's import once no
  // other channel's runs, and hands an ended one over. True while the channel must take no
  // requests.
  bool Holds();

 private:
  CDevice* m_device = nullptr;
  kit::TagGenerationJob m_job;  // last: its thread ends before the rest goes
};

}  // namespace nx::ge

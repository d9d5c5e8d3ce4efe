// A device's tag import beside a serial engine's requests: recorded when the server asks for
// it, started on a job of its own while no request is under way, and handed to the server by a
// later tick; no request goes meanwhile. The import reads the file the device's settings name
// (tag_import_prop.h).
#pragma once

#include "drivers/kit/jobs/generation_job.h"

class CChannelContext;
class CDevice;

namespace nx::adkoyo {

class DeviceTagImport {
 public:
  explicit DeviceTagImport(CChannelContext* context);

  void Record(CDevice* device) { m_device = device; }
  // Between requests: hands an ended import over and starts a recorded one.
  void Tick();
  // An import recorded or not yet handed over: no request may go.
  bool Holding() const { return m_device != nullptr || m_job.Busy(); }

 private:
  CDevice* m_device = nullptr;
  kit::TagGenerationJob m_job;
};

}  // namespace nx::adkoyo

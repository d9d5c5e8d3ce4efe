// Automatic tag generation for one device of a Modbus or Virel driver: the device's Concept
// variable file is imported by the kit's generation job, on a thread of its own while the
// channel is idle, and the tags (or the failure) go to the server on a tick after the thread
// has ended. The tick never waits for the import.
#pragma once

#include "drivers/kit/jobs/concept_import.h"
#include "drivers/kit/jobs/generation_job.h"
#include "platform/mfc/cstring.h"

class CChannelContext;
class CDevice;

namespace nx::kit {

// What a driver's device settings say of the import, and the driver's own message IDs (the
// low-memory text also stands for a thread that cannot start).
struct ImportRequest {
  CString file;
  bool descriptions = true;
  ImportMessages messages;
};

class ConceptTagGeneration {
 public:
  ConceptTagGeneration(CChannelContext* context, CDevice* device, ImportRequest request);
  ConceptTagGeneration(const ConceptTagGeneration&) = delete;
  ConceptTagGeneration& operator=(const ConceptTagGeneration&) = delete;

  CDevice* Device() const { return m_device; }

  // The first call starts the import; later calls look whether it has ended. True once the
  // tags (or the failure: the low-memory text when the thread cannot start or memory runs
  // out) have been handed to the server.
  bool Poll();

 private:
  CDevice* const m_device;
  const ImportRequest m_request;
  bool m_started = false;
  nx::kit::TagGenerationJob m_import;
};

}  // namespace nx::kit

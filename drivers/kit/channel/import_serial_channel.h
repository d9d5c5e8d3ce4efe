// The channel object of a serial driver whose devices' tags are imported from their
// Concept variable files (concept_tag_generation.h): the kit's serial channel, whose requests
// wait while an import runs or waits to be handed to the server. The driver says what a
// device's settings ask of its import.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <memory>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/kit/jobs/concept_tag_generation.h"

class CDevice;

namespace nx::kit {

class ImportSerialChannel : public kit::SerialChannel {
 public:
  // The device's tags are wanted: the import starts at the next idle tick, in place of any
  // import before it.
  void AutoGenerateTagDatabase(CDevice* device);

 protected:
  using kit::SerialChannel::SerialChannel;

  // What the device's settings ask of its import.
  virtual ImportRequest ImportOf(CDevice& device) const = 0;

 private:
  bool StartOwnWork() final;

  std::unique_ptr<ConceptTagGeneration> m_import;
};

}  // namespace nx::kit

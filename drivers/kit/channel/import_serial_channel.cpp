#include "drivers/kit/channel/import_serial_channel.h"

namespace nx::kit {

void ImportSerialChannel::AutoGenerateTagDatabase(CDevice* device) {
  m_import = std::make_unique<ConceptTagGeneration>(Context(), device, ImportOf(*device));
}

// An import holds the requests until its tags are with the server.
bool ImportSerialChannel::StartOwnWork() {
  if (!m_import) return false;
  if (m_import->Poll()) m_import.reset();
  return true;
}

}  // namespace nx::kit

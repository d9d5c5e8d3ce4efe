/*
 * Runs a device's variable import as a background job, fed from the device's settings and driven
 * by repeated calls to Holds.
 */
#include "drivers/ge/common/serial/tag_generation.h"

#include <string>

#include "common/contract/device.h"
#include "drivers/ge/common/serial/device_prop.h"
#include "drivers/ge/common/varimport/import_messages.h"
#include "drivers/ge/common/varimport/variable_import.h"
#include "drivers/kit/jobs/tag_names.h"

namespace nx::ge {
namespace {

kit::GenerationWork ImportWork(CDevice* device) {
  varimport::ImportOptions options{.serial = true};
  std::u16string path;
  // Without GE serial settings on the device, the path stays empty and the options keep their
  // defaults.
  if (auto* settings = dynamic_cast<CGeSerialDeviceProp*>(device->GetCustomProp())) {
    path = static_cast<const WCHAR*>(settings->GetVariableImportFile());
    options.fileType = static_cast<varimport::FileType>(settings->GetVariableImportFileType());
    options.descriptions = settings->GetDisplayDescriptions();
  }
  return varimport::VariableImportWork(std::move(path), options, kit::FrameworkImportLog());
}

}  // namespace

GeSerialTagGeneration::GeSerialTagGeneration(CChannelContext* context)
    : m_job(kit::HandToServer(context), CString(varimport::messages::kLowMemory), kit::JobScope::kDriver) {}

bool GeSerialTagGeneration::Holds() {
  m_job.Poll();
  // The device is forgotten once Start accepts the job; a refused start keeps it for the next
  // call, which reads the settings again.
  if (m_device != nullptr && m_job.Start(m_device, ImportWork(m_device))) m_device = nullptr;
  return m_device != nullptr || m_job.Busy();
}

}  // namespace nx::ge

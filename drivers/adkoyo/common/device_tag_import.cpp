/*
 * Runs a device's tag import on a generation job, kept apart from the channel's requests. Tick
 * polls the job first and starts a recorded device only once the job is idle; the job then calls
 * back to build the tags from the file in the device's settings, and a failure reaches the server
 * as the container's message text.
 */
#include "drivers/adkoyo/common/device_tag_import.h"

#include <utility>

#include "common/contract/device.h"
#include "drivers/adkoyo/common/elemdoc/importer.h"
#include "drivers/adkoyo/common/tag_import_prop.h"
#include "drivers/adkoyo/common/tag_import_strings.h"
#include "drivers/kit/jobs/tag_builder.h"

namespace nx::adkoyo {
namespace {

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The device's tags from the file its settings name.
bool ImportDeviceTags(CDevice* device, CTagDatabaseContainer& tags) {
  const TagImportSettings settings = TagImportSettingsOf(device->GetCustomProp());
  kit::TagBuilder builder(tags, settings.DisplayDescriptions());
  ElementDocImport import({.programFile = settings.programFile != 0}, builder, kit::FrameworkImportLog());
  const ImportResult result = import.RunFile(settings.importFile);
  if (result == ImportResult::Imported) return true;
  tags.SetMessageText(ImportFailureText(result).c_str());
  return false;
}

}  // namespace

DeviceTagImport::DeviceTagImport(CChannelContext* context)
    : m_job(kit::HandToServer(context), Loaded(tag_import_strings::kLowMemory)) {}

void DeviceTagImport::Tick() {
  m_job.Poll();
  if (m_device == nullptr || m_job.Busy()) return;
  // Clearing m_device before the start lets one record start one import; from here Holding depends
  // on the job alone.
  CDevice* device = std::exchange(m_device, nullptr);
  m_job.Start(device, [device](CTagDatabaseContainer& tags) { return ImportDeviceTags(device, tags); });
}

}  // namespace nx::adkoyo

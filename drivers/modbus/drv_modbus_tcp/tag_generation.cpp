#include "drivers/modbus/drv_modbus_tcp/tag_generation.h"

#include "common/contract/tag_database_container.h"
#include "drivers/modbus/common/concept_import.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/modbus/drv_modbus_tcp/strings.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_tcp {
namespace {

constexpr int kImportGrowStep = 1000;
constexpr std::uint32_t kDisplayDescriptions = 1;

std::unique_ptr<CTagDatabaseContainer> NewContainer(CDevice* device) {
  auto tags = std::make_unique<CTagDatabaseContainer>(kImportGrowStep);
  tags->SetDevice(device);
  return tags;
}

}  // namespace

TagGeneration::TagGeneration(CChannelContext* context, CDevice* device) : context_(context), device_(device) {}

bool TagGeneration::Poll() {
  std::unique_ptr<CTagDatabaseContainer> tags;
  if (!import_.Running()) {
    const DeviceSettings settings = DeviceSettingsOf(device_);
    const bool started = import_.Start([tags = NewContainer(device_), settings]() mutable {
      const CString path(settings.importFile.c_str());
      if (!modbus_import::ImportConceptVariableFile(*tags, path, (settings.importFlags & kDisplayDescriptions) != 0)) {
        tags->SetFailed(true);
      }
      return std::move(tags);
    });
    if (started) return false;
    tags = NewContainer(device_);
    CString text;
    text.LoadString(strings::kImportLowMemory);
    tags->SetFailed(true);
    tags->SetMessageText(text);
  } else {
    std::optional<std::unique_ptr<CTagDatabaseContainer>> imported = import_.TakeResult();
    if (!imported) return false;
    tags = std::move(*imported);
  }
  FwAddGeneratedTags(context_, tags.get());
  return true;
}

}  // namespace nx::modbus_tcp

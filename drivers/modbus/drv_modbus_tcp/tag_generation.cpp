#include "drivers/modbus/drv_modbus_tcp/tag_generation.h"

#include <system_error>

#include "common/contract/tag_database_container.h"
#include "drivers/modbus/common/concept_import.h"
#include "drivers/modbus/drv_modbus_tcp/device_context.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_tcp {
namespace {

constexpr UINT kMsgImportLowMemory = 2503;
constexpr int kImportGrowStep = 1000;
constexpr std::uint32_t kDisplayDescriptions = 1;

}  // namespace

TagGeneration::TagGeneration(CChannelContext* context, CDevice* device) : context_(context), device_(device) {}

TagGeneration::~TagGeneration() {
  if (thread_.joinable()) thread_.join();
}

bool TagGeneration::Poll() {
  if (!tags_) {
    tags_ = std::make_unique<CTagDatabaseContainer>(kImportGrowStep);
    tags_->SetDevice(device_);
    const DeviceSettings settings = DeviceSettingsOf(device_);
    try {
      thread_ = std::thread([this, settings] {
        const CString path(settings.importFile.c_str());
        if (!modbus_import::ImportConceptVariableFile(*tags_, path,
                                                      (settings.importFlags & kDisplayDescriptions) != 0)) {
          tags_->SetFailed(true);
        }
        ended_.store(true);
      });
      return false;
    } catch (const std::system_error&) {
      CString text;
      text.LoadString(kMsgImportLowMemory);
      tags_->SetFailed(true);
      tags_->SetMessageText(text);
    }
  } else if (!ended_.load()) {
    return false;
  } else {
    thread_.join();
  }
  FwAddGeneratedTags(context_, tags_.get());
  return true;
}

}  // namespace nx::modbus_tcp

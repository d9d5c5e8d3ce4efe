#include "drivers/modbus/common/concept_tag_generation.h"

#include <utility>

#include "common/contract/tag_database_container.h"
#include "drivers/vallib_3/services.h"

namespace nx::modbus_import {
namespace {

constexpr int kImportGrowStep = 1000;

std::unique_ptr<CTagDatabaseContainer> NewContainer(CDevice* device) {
  auto tags = std::make_unique<CTagDatabaseContainer>(kImportGrowStep);
  tags->SetDevice(device);
  return tags;
}

}  // namespace

ConceptTagGeneration::ConceptTagGeneration(CChannelContext* context, CDevice* device, ImportRequest request)
    : context_(context), device_(device), request_(std::move(request)) {}

bool ConceptTagGeneration::Poll() {
  std::unique_ptr<CTagDatabaseContainer> tags;
  if (!import_.Running()) {
    const bool started = import_.Start([tags = NewContainer(device_), request = request_]() mutable {
      if (!ImportConceptVariableFile(*tags, request.file, request.descriptions, request.messages)) {
        tags->SetFailed(true);
      }
      return std::move(tags);
    });
    if (started) return false;
    tags = NewContainer(device_);
    CString text;
    text.LoadString(request_.messages.lowMemory);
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

}  // namespace nx::modbus_import

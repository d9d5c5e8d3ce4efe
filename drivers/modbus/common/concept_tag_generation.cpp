/*
 * Runs a variable file import as a background task that the caller drives by calling Poll until it
 * returns true. One call starts the task and later calls look for its result. A finished import, a
 * failed one and one that could not start all end in a container handed to FwAddGeneratedTags.
 */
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
    : m_context(context), m_device(device), m_request(std::move(request)) {}

bool ConceptTagGeneration::Poll() {
  std::unique_ptr<CTagDatabaseContainer> tags;
  if (!m_import.Running()) {
    // The task works on its own copy of the request and owns the container until it returns it.
    const bool started = m_import.Start([tags = NewContainer(m_device), request = m_request]() mutable {
      if (!ImportConceptVariableFile(*tags, request.file, request.descriptions, request.messages)) {
        tags->SetFailed(true);
      }
      // A captured unique_ptr is not moved out implicitly, so the move is spelled out.
      return std::move(tags);
    });
    if (started) return false;
    tags = NewContainer(m_device);
    CString text;
    text.LoadString(m_request.messages.lowMemory);
    tags->SetFailed(true);
    tags->SetMessageText(text);
  } else {
    std::optional<std::unique_ptr<CTagDatabaseContainer>> imported = m_import.TakeResult();
    if (!imported) return false;
    tags = std::move(*imported);
  }
  FwAddGeneratedTags(m_context, tags.get());
  return true;
}

}  // namespace nx::modbus_import

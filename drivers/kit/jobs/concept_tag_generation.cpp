#include "drivers/kit/jobs/concept_tag_generation.h"

#include <utility>

#include "common/contract/tag_database_container.h"

namespace nx::kit {
namespace {

CString LoadedText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

ConceptTagGeneration::ConceptTagGeneration(CChannelContext* context, CDevice* device, ImportRequest request)
    : m_device(device),
      m_request(std::move(request)),
      m_import(nx::kit::HandToServer(context), LoadedText(m_request.messages.lowMemory)) {}

bool ConceptTagGeneration::Poll() {
  if (!m_started) {
    m_started = m_import.Start(m_device, [request = m_request](CTagDatabaseContainer& tags) {
      return ImportConceptVariableFile(tags, request.file, request.descriptions, request.messages);
    });
    return false;
  }
  return m_import.Poll();
}

}  // namespace nx::kit

#include "server/nexres/resource_file.h"

#include "platform/resources/library.h"
#include "server/nexres/edition.h"

namespace nx::nexres {

CResourceFile::~CResourceFile() { Free(); }

bool CResourceFile::Load(const WCHAR* fileName) {
  Free();
  m_module = LoadLibrary(fileName);
  if (m_module == nullptr) return false;
  m_editionQuery = reinterpret_cast<EditionQuery>(GetProcAddress(m_module, kEditionQueryName));
  if (m_editionQuery == nullptr) Free();
  return m_module != nullptr;
}

std::int32_t CResourceFile::GetEditionCode() const {
  return m_editionQuery != nullptr ? m_editionQuery() : kStandardEdition;
}

void CResourceFile::Free() {
  if (m_module != nullptr) FreeLibrary(m_module);
  m_module = nullptr;
  m_editionQuery = nullptr;
}

}  // namespace nx::nexres

/*
 * Both constructors end in Read, which fills the fixed block and the texts from the module's
 * record; Format uses the fixed block alone.
 */
#include "platform/ui/file_version.h"

#include "platform/resources/library.h"

namespace nx::ui {
namespace {

constexpr DWORD kMaxModuleName = 261;

}  // namespace

CFileVersion::CFileVersion(const WCHAR* path) {
  if (!path || !*path) return;
  // GetModuleHandle adds no reference, so only a module loaded here is freed.
  if (HMODULE loaded = GetModuleHandle(path)) {
    Read(loaded);
  } else if (HMODULE module = LoadLibrary(path)) {
    Read(module);
    FreeLibrary(module);
  }
}

CFileVersion::CFileVersion(HMODULE module) {
  WCHAR name[kMaxModuleName];
  const DWORD length = GetModuleFileName(module, name, kMaxModuleName);
  // A length equal to the buffer size means the name was cut off.
  if (length == 0 || length >= kMaxModuleName) return;
  Read(module);
}

void CFileVersion::Read(HMODULE module) {
  auto record = nx::resources::GetModuleVersion(module);
  if (!record) return;
  // The fixed block is taken first, because the move may empty the record.
  m_fixed = nx::resources::FixedFileInfoOf(*record);
  m_texts = std::move(*record);
}

void CFileVersion::Format(CString& text) const { text = nx::resources::FormatFileVersion(m_fixed).c_str(); }

}  // namespace nx::ui

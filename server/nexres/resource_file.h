// The server's resource file "nexres.dll": loaded by bare name before anything is shown and
// kept until the process ends; every later lookup of a string or dialog by ID is served
// from it. A missing file or a missing edition query leaves the resource file unloaded, and
// the application ends without a message.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace nx::nexres {

class CResourceFile {
 public:
  static constexpr const WCHAR* kFileName = u"nexres.dll";

  CResourceFile() = default;
  ~CResourceFile();
  CResourceFile(const CResourceFile&) = delete;
  CResourceFile& operator=(const CResourceFile&) = delete;

  // Loads the file (a bare name: the program folder, then the library search) and binds
  // its edition query; false, leaving nothing loaded, when either is missing.
  bool Load(const WCHAR* fileName = kFileName);
  bool IsLoaded() const { return m_module != nullptr; }
  HMODULE GetModule() const { return m_module; }
  // What the edition query answers; the standard edition while nothing is loaded.
  std::int32_t GetEditionCode() const;

 private:
  void Free();

  HMODULE m_module = nullptr;
  std::int32_t (*m_editionQuery)() = nullptr;
};

}  // namespace nx::nexres

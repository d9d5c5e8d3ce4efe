// A fresh folder under the temporary directory that stands as the program's folder while it
// lives, so that files kept beside the program (the diagnostics autosave file) land there; it
// is removed with its files afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "platform/paths/paths.h"
#include "tests/support/temp_folder.h"

namespace nx::opc::testing {

class TempProgramFolder {
 public:
  explicit TempProgramFolder(const std::string& name)
      : m_folder(Fresh(ProcessTempPath(name))), m_program(Text(m_folder)) {}
  ~TempProgramFolder() { std::filesystem::remove_all(m_folder); }
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  const std::filesystem::path& Path() const { return m_folder; }

 private:
  static std::filesystem::path Fresh(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
  }
  static std::u16string Text(const std::filesystem::path& folder) {
    const std::string narrow = folder.string();
    return std::u16string(narrow.begin(), narrow.end());
  }

  std::filesystem::path m_folder;
  paths::ScopedProgramFolder m_program;
};

}  // namespace nx::opc::testing

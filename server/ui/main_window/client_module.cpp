/*
 * Loads a client's module from the program folder, looks up its entry and calls it to open the
 * client's window in this process. The constructor only checks that the file exists; Open does the
 * loading and reports a failure to the callback with the module's path.
 */
#include "server/ui/main_window/client_module.h"

#include <filesystem>
#include <utility>

#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/win/last_error.h"

namespace nx::ui::main_window {

CClientModule::CClientModule(std::u16string programFolder, const ClientModuleNames& names, FailureLog logFailure)
    : m_programFolder(std::move(programFolder)), m_names(names), m_logFailure(std::move(logFailure)) {
  // The overload with an error code keeps a failing file check from throwing; the module then
  // counts as absent.
  std::error_code error;
  m_present = std::filesystem::is_regular_file(nx::paths::ToOs(ModulePath()), error);
}

std::u16string CClientModule::ModulePath() const { return nx::paths::Join(m_programFolder, m_names.moduleName); }

std::u16string CClientModule::ProgramPath() const { return nx::paths::Join(m_programFolder, m_names.programName); }

bool CClientModule::Open(const std::vector<std::u16string>& arguments) {
  const std::u16string modulePath = ModulePath();
  HMODULE module = LoadLibrary(modulePath.c_str());
  DWORD error = GetLastError();
  const auto open =
      module != nullptr ? reinterpret_cast<DxClientOpenFunction>(GetProcAddress(module, m_names.openName)) : nullptr;
  std::int32_t result = kDxClientFailed;
  if (open != nullptr) {
    const std::u16string programPath = ProgramPath();
    // The pointers borrow the caller's strings, which outlive the call to the entry.
    std::vector<const WCHAR*> texts;
    for (const std::u16string& argument : arguments) texts.push_back(argument.c_str());
    DxClientStart start;
    start.programPath = programPath.c_str();
    start.arguments = texts.data();
    start.argumentCount = static_cast<std::uint32_t>(texts.size());
    result = open(&start);
  } else if (module != nullptr) {
    // The code is read at once, before FreeLibrary or the callback can overwrite it.
    error = GetLastError();
  }
  // The first client keeps the module loaded for good (its windows and posted work live in
  // it); every other load is let go.
  if (module != nullptr && result != kDxClientOpened) FreeLibrary(module);
  if (result == kDxClientFailed) {
    if (m_logFailure) m_logFailure(CString(modulePath.c_str()), error);
    return false;
  }
  return true;
}

}  // namespace nx::ui::main_window

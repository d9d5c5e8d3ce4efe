/*
 * Loads the client's module by its full path, calls its exported entry and turns the outcome into
 * a bool. Each call of Open loads the module anew, and the entry's result decides whether that
 * load is kept or given back.
 */
#include "server/ui/main_window/exchange_client.h"

#include <filesystem>
#include <utility>

#include "common/contract/dxclient_entry.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/win/last_error.h"

namespace nx::ui::main_window {

CExchangeClient::CExchangeClient(std::u16string programFolder, FailureLog logFailure)
    : m_programFolder(std::move(programFolder)), m_logFailure(std::move(logFailure)) {
  // With the error_code overload a failed file query yields false instead of throwing.
  std::error_code error;
  m_present = std::filesystem::is_regular_file(nx::paths::ToOs(ModulePath()), error);
}

std::u16string CExchangeClient::ModulePath() const { return nx::paths::Join(m_programFolder, kDxClientModuleName); }

std::u16string CExchangeClient::ProgramPath() const { return nx::paths::Join(m_programFolder, u"dxclient"); }

bool CExchangeClient::Open() {
  const std::u16string modulePath = ModulePath();
  HMODULE module = LoadLibrary(modulePath.c_str());
  // Saved at once, because later system calls, FreeLibrary among them, can overwrite the thread's
  // error code before it is logged.
  DWORD error = GetLastError();
  const auto open =
      module != nullptr ? reinterpret_cast<DxClientOpenFunction>(GetProcAddress(module, kDxClientOpenName)) : nullptr;
  std::int32_t result = kDxClientFailed;
  if (open != nullptr) {
    // The start structure holds a bare pointer into this string, so the string has to outlive the
    // call of the entry.
    const std::u16string programPath = ProgramPath();
    DxClientStart start;
    start.programPath = programPath.c_str();
    result = open(&start);
  } else if (module != nullptr) {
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

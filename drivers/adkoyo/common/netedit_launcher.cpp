/*
 * Shows the vendor's device utility on request. RunNetEditWizard first looks for an open window by
 * its title; without one it builds the program's path from the registry, starts it and reports a
 * failed start in a message box.
 */
#include "drivers/adkoyo/common/netedit_launcher.h"

#include <cerrno>
#include <string>

#include "drivers/vallib_3/services.h"
#include "platform/mfc/cstring.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "platform/ui/shell_execute.h"
#include "platform/ui/window_functions.h"

namespace nx::adkoyo {
namespace {

constexpr const WCHAR* kAppPathKey = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\NetEdit3.exe";
constexpr const WCHAR* kProgramFile = u"NetEdit3.exe";
constexpr DWORD kMaxPathBytes = 520;

// The folder the machine names for the utility; empty when it names none.
std::u16string UtilityFolder() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kAppPathKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
  // 520 bytes are 260 units, and the zeroed 261st ends the text even when the stored value has no
  // terminator.
  WCHAR folder[kMaxPathBytes / sizeof(WCHAR) + 1] = {};  // the last unit stays the end
  DWORD bytes = kMaxPathBytes;
  DWORD type = REG_NONE;
  const LONG result = RegQueryValueEx(key, u"Path", nullptr, &type, reinterpret_cast<BYTE*>(folder), &bytes);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  return folder;
}

bool BringToFront(HWND window) {
  if (window == nullptr) return false;
  if (GetWindowLongW(window, GWL_STYLE) & WS_MINIMIZE) ShowWindow(window, SW_RESTORE);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return true;
}

}  // namespace

void RunNetEditWizard(UINT titleId, UINT notLaunchedId) {
  CString title;
  title.LoadString(titleId);
  if (BringToFront(FindWindowW(nullptr, title))) return;
  const std::u16string folder = UtilityFolder();
  // An unknown folder leaves the command empty, as "\NetEdit3.exe" alone would point to the root
  // of the current drive.
  const std::u16string command = folder.empty() ? std::u16string() : folder + u"\\" + kProgramFile;
  // Cleared so that the message cannot show an error left by an earlier call.
  errno = 0;
  if (!ui::LaunchProgram({paths::ToOs(command)})) FwMessageBox(notLaunchedId, command.c_str(), errno);
}

}  // namespace nx::adkoyo

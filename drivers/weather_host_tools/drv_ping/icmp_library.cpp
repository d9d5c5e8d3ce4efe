/*
 * Finds the system directory's copy of the library and binds its three echo functions, all or
 * none.
 */
#include "drivers/weather_host_tools/drv_ping/icmp_library.h"

#include <vector>

#include "platform/win/system_directory.h"

namespace nx::ping {

CString CIcmpLibrary::LibraryPath() {
  // With no buffer the call returns the size needed, terminating null included.
  const UINT needed = GetSystemDirectoryW(nullptr, 0);
  if (needed == 0) return CString();
  std::vector<WCHAR> folder(needed);
  if (GetSystemDirectoryW(folder.data(), needed) == 0) return CString();
  return CString(folder.data()) + u"\\icmp.dll";
}

DWORD CIcmpLibrary::Bind(const CString& path) {
  m_bound = false;
  m_functions = {};
  if (path.IsEmpty() || !Load(path)) return kMsgLibraryMissing;
  // Filled locally first: if the third name is missing, m_functions keeps its null pointers and
  // IsBound stays false.
  IcmpFunctions functions;
  if (!GetProc("IcmpCreateFile", functions.createFile) || !GetProc("IcmpCloseHandle", functions.closeHandle) ||
      !GetProc("IcmpSendEcho", functions.sendEcho)) {
    return kMsgFunctionMissing;
  }
  m_functions = functions;
  m_bound = true;
  return 0;
}

}  // namespace nx::ping

#include "server/model/driver_host/wrapper_bindings.h"

CHelpwrapBinding::CHelpwrapBinding() {
  if (!Load(u"helpwrap.dll") || !GetProc("HTMLHELP", &m_htmlHelp)) {
    m_htmlHelp = nullptr;
    Free();
  }
}

HWND CHelpwrapBinding::HtmlHelp(HWND window, const WCHAR* file, UINT command, DWORD_PTR data) {
  return m_htmlHelp != nullptr ? m_htmlHelp(window, file, command, data) : nullptr;
}

CIpHelperWrapper::CIpHelperWrapper() {
  if (!Load(u"iphelper_shim.dll") || !GetProc("GETIPADDRTABLE", &m_getIpAddrTable) ||
      !GetProc("GETIFENTRY", &m_getIfEntry)) {
    Unload();
  }
}

void CIpHelperWrapper::Unload() {
  m_getIpAddrTable = nullptr;
  m_getIfEntry = nullptr;
  Free();
}

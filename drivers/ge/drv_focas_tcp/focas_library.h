// The driver's binding of the CNC vendor's Focas1 library, through the Focas wrappers in the
// driver's own folder: "focaswrapx_u.edl" (with the unsolicited-message functions) when it is
// there, else "focaswrap_u.edl". Every export is bound by name; the first one missing unloads
// the wrapper and fails the load, without trying the other wrapper. One binding per driver
// module; loads count up, one unload forgets everything.
//
// Each call operation returns the library's 16-bit result (0: success), or 1001 without a call
// while nothing is loaded; the five unsolicited operations also while the loaded wrapper lacks
// them. Calls run without a lock of their own: the binding changes only in the driver's start
// and stop, when no channel exists.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "common/contract/focas_api.h"
#include "drivers/vallib_3/extension_dll.h"
#include "platform/win/types.h"

namespace nx::focas_tcp {

inline constexpr SHORT kNotLoaded = 1001;
inline constexpr const WCHAR* kExtendedWrapper = u"focaswrapx_u.edl";
inline constexpr const WCHAR* kCommonWrapper = u"focaswrap_u.edl";

class CFocasLibrary {
 public:
  CFocasLibrary() = default;
  CFocasLibrary(const CFocasLibrary&) = delete;
  CFocasLibrary& operator=(const CFocasLibrary&) = delete;

  // Loads a wrapper from `folder` (ending with '/'), or counts up when one is loaded.
  bool Load(std::u16string_view folder);
  void Unload();
  bool IsLoaded() const { return m_loads > 0; }
  int LoadCount() const { return m_loads; }
  // Whether the loaded wrapper offers the unsolicited functions; cleared for good once a load
  // fell back to the common wrapper.
  bool HasUnsolicited() const { return m_unsolicited; }

  SHORT AllclibHndl3(const char* address, USHORT port, LONG timeoutSeconds, USHORT* handle) const;
  SHORT FreelibHndl(USHORT handle) const;
  SHORT SetTimeout(USHORT handle, LONG timeoutSeconds) const;
  SHORT RdPmcRng(USHORT handle, SHORT area, SHORT kind, USHORT first, USHORT last, USHORT length, void* buffer) const;
  SHORT WrPmcRng(USHORT handle, SHORT length, void* buffer) const;
  SHORT RdTofs(USHORT handle, SHORT number, SHORT type, SHORT length, void* offset) const;
  SHORT WrTofs(USHORT handle, SHORT number, SHORT type, SHORT length, LONG value) const;
  SHORT RdZofs(USHORT handle, SHORT number, SHORT axis, SHORT length, void* offset) const;
  SHORT WrZofs(USHORT handle, SHORT length, void* offset) const;
  SHORT RdMacro(USHORT handle, SHORT number, SHORT length, void* macro) const;
  SHORT WrMacro(USHORT handle, SHORT number, SHORT length, LONG mantissa, SHORT exponent) const;
  SHORT RdMacroR(USHORT handle, SHORT first, SHORT last, SHORT length, void* macros) const;
  SHORT WrMacroR(USHORT handle, SHORT length, void* macros) const;
  SHORT WrUnsolicPrm(USHORT handle, SHORT number, void* parameters) const;
  SHORT UnsolicStart(USHORT handle, SHORT number, HWND window, LONG slot, SHORT aliveTime, SHORT* message) const;
  SHORT UnsolicStop(USHORT handle, SHORT number) const;
  SHORT RdUnsolicMsg(SHORT message, void* descriptor) const;
  SHORT GetDtailErr(USHORT handle, void* detail) const;

 private:
  struct EntryPoints {
    focas::AllclibHndl2Function allclibHndl2 = nullptr;
    focas::AllclibHndl3Function allclibHndl3 = nullptr;
    focas::FreelibHndlFunction freelibHndl = nullptr;
    focas::SetTimeoutFunction setTimeout = nullptr;
    focas::PmcRdPmcRngFunction rdPmcRng = nullptr;
    focas::PmcWrPmcRngFunction wrPmcRng = nullptr;
    focas::RdNodeNumFunction rdNodeNum = nullptr;
    focas::RdTofsFunction rdTofs = nullptr;
    focas::WrTofsFunction wrTofs = nullptr;
    focas::RdZofsFunction rdZofs = nullptr;
    focas::WrZofsFunction wrZofs = nullptr;
    focas::RdMacroFunction rdMacro = nullptr;
    focas::WrMacroFunction wrMacro = nullptr;
    focas::RdMacroRFunction rdMacroR = nullptr;
    focas::WrMacroRFunction wrMacroR = nullptr;
    focas::WrUnsolicPrmFunction wrUnsolicPrm = nullptr;
    focas::UnsolicStartFunction unsolicStart = nullptr;
    focas::UnsolicStopFunction unsolicStop = nullptr;
    focas::RdUnsolicMsgFunction rdUnsolicMsg = nullptr;
    focas::GetDtailErrFunction getDtailErr = nullptr;
  };

  bool Bind();
  template <typename Function, typename... Args>
  SHORT Call(Function function, Args... args) const;
  template <typename Function, typename... Args>
  SHORT CallUnsolicited(Function function, Args... args) const;

  CExtensionDll m_module;
  EntryPoints m_entries;
  int m_loads = 0;
  bool m_unsolicited = true;
};

// The driver module's binding.
CFocasLibrary& Library();

}  // namespace nx::focas_tcp

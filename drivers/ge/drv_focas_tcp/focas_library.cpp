/*
 * Loads a Focas wrapper module, resolves its exports into a table of function pointers and
 * forwards the driver's calls through that table. Load picks the module and hands over to Bind,
 * which fills the table; only then does the load count rise above zero. The call operations pass
 * their arguments to Call or CallUnsolicited, which check the shared state before entering the
 * library. Callers need a successful Load first.
 */
#include "drivers/ge/drv_focas_tcp/focas_library.h"

#include "platform/paths/paths.h"

namespace nx::focas_tcp {

// The function-local static is built on the first call, by one thread only; later calls return the
// same object.
CFocasLibrary& Library() {
  static CFocasLibrary library;
  return library;
}

bool CFocasLibrary::Load(std::u16string_view folder) {
  // While a wrapper is loaded, `folder` is not looked at: a second load from another folder keeps
  // the first wrapper.
  if (m_loads > 0) {
    ++m_loads;
    return true;
  }
  if (!m_module.Load(paths::Join(folder, kExtendedWrapper).c_str())) {
    // Cleared before Bind runs, because Bind reads the flag to decide whether the five unsolicited
    // exports are required.
    m_unsolicited = false;
    if (!m_module.Load(paths::Join(folder, kCommonWrapper).c_str())) {
      Unload();
      return false;
    }
  }
  if (!Bind()) {
    Unload();
    return false;
  }
  // Counted only after Bind succeeded: Call tests this number, so a half-filled table is not
  // called through.
  ++m_loads;
  return true;
}

bool CFocasLibrary::Bind() {
  EntryPoints& e = m_entries;
  // The && chain stops at the first name that is not found; Load then calls Unload, which clears
  // the pointers already filled.
  const bool common =
      m_module.GetProc("CNC_ALLCLIBHNDL2", e.allclibHndl2) && m_module.GetProc("CNC_ALLCLIBHNDL3", e.allclibHndl3) &&
      m_module.GetProc("CNC_FREELIBHNDL", e.freelibHndl) && m_module.GetProc("CNC_SETTIMEOUT", e.setTimeout) &&
      m_module.GetProc("PMC_RDPMCRNG", e.rdPmcRng) && m_module.GetProc("PMC_WRPMCRNG", e.wrPmcRng) &&
      m_module.GetProc("CNC_RDNODENUM", e.rdNodeNum) && m_module.GetProc("CNC_RDTOFS", e.rdTofs) &&
      m_module.GetProc("CNC_WRTOFS", e.wrTofs) && m_module.GetProc("CNC_RDZOFS", e.rdZofs) &&
      m_module.GetProc("CNC_WRZOFS", e.wrZofs) && m_module.GetProc("CNC_RDMACRO", e.rdMacro) &&
      m_module.GetProc("CNC_WRMACRO", e.wrMacro) && m_module.GetProc("CNC_RDMACROR", e.rdMacroR) &&
      m_module.GetProc("CNC_WRMACROR", e.wrMacroR);
  if (!common) return false;
  if (!m_unsolicited) return true;
  return m_module.GetProc("CNC_WRUNSOLICPRM", e.wrUnsolicPrm) && m_module.GetProc("CNC_UNSOLICSTART", e.unsolicStart) &&
         m_module.GetProc("CNC_UNSOLICSTOP", e.unsolicStop) && m_module.GetProc("CNC_RDUNSOLICMSG", e.rdUnsolicMsg) &&
         m_module.GetProc("CNC_GETDTAILERR", e.getDtailErr);
}

void CFocasLibrary::Unload() {
  m_module.Free();
  // The pointers lead into the module just freed, so they are cleared with it. The count goes to 0
  // whatever it was, while m_unsolicited keeps its value.
  m_entries = {};
  m_loads = 0;
}

// Function is deduced from the table's pointer, so the arguments, taken by value, are converted to
// that entry's own parameter types at the call.
template <typename Function, typename... Args>
SHORT CFocasLibrary::Call(Function function, Args... args) const {
  if (m_loads == 0 || function == nullptr) return kNotLoaded;
  return function(args...);
}

template <typename Function, typename... Args>
SHORT CFocasLibrary::CallUnsolicited(Function function, Args... args) const {
  // With the common wrapper these operations answer kNotLoaded although the library is loaded and
  // the others work.
  return m_unsolicited ? Call(function, args...) : kNotLoaded;
}

SHORT CFocasLibrary::AllclibHndl3(const char* address, USHORT port, LONG timeoutSeconds, USHORT* handle) const {
  return Call(m_entries.allclibHndl3, address, port, timeoutSeconds, handle);
}
SHORT CFocasLibrary::FreelibHndl(USHORT handle) const { return Call(m_entries.freelibHndl, handle); }
SHORT CFocasLibrary::SetTimeout(USHORT handle, LONG timeoutSeconds) const {
  return Call(m_entries.setTimeout, handle, timeoutSeconds);
}
// The buffer goes through as an untyped pointer; nothing here compares it with `length`, so the
// caller must provide enough bytes.
SHORT CFocasLibrary::RdPmcRng(USHORT handle, SHORT area, SHORT kind, USHORT first, USHORT last, USHORT length,
                              void* buffer) const {
  return Call(m_entries.rdPmcRng, handle, area, kind, first, last, length, buffer);
}
SHORT CFocasLibrary::WrPmcRng(USHORT handle, SHORT length, void* buffer) const {
  return Call(m_entries.wrPmcRng, handle, length, buffer);
}
SHORT CFocasLibrary::RdTofs(USHORT handle, SHORT number, SHORT type, SHORT length, void* offset) const {
  return Call(m_entries.rdTofs, handle, number, type, length, offset);
}
SHORT CFocasLibrary::WrTofs(USHORT handle, SHORT number, SHORT type, SHORT length, LONG value) const {
  return Call(m_entries.wrTofs, handle, number, type, length, value);
}
SHORT CFocasLibrary::RdZofs(USHORT handle, SHORT number, SHORT axis, SHORT length, void* offset) const {
  return Call(m_entries.rdZofs, handle, number, axis, length, offset);
}
SHORT CFocasLibrary::WrZofs(USHORT handle, SHORT length, void* offset) const {
  return Call(m_entries.wrZofs, handle, length, offset);
}
SHORT CFocasLibrary::RdMacro(USHORT handle, SHORT number, SHORT length, void* macro) const {
  return Call(m_entries.rdMacro, handle, number, length, macro);
}
SHORT CFocasLibrary::WrMacro(USHORT handle, SHORT number, SHORT length, LONG mantissa, SHORT exponent) const {
  return Call(m_entries.wrMacro, handle, number, length, mantissa, exponent);
}
SHORT CFocasLibrary::RdMacroR(USHORT handle, SHORT first, SHORT last, SHORT length, void* macros) const {
  return Call(m_entries.rdMacroR, handle, first, last, length, macros);
}
SHORT CFocasLibrary::WrMacroR(USHORT handle, SHORT length, void* macros) const {
  return Call(m_entries.wrMacroR, handle, length, macros);
}
SHORT CFocasLibrary::WrUnsolicPrm(USHORT handle, SHORT number, void* parameters) const {
  return CallUnsolicited(m_entries.wrUnsolicPrm, handle, number, parameters);
}
SHORT CFocasLibrary::UnsolicStart(USHORT handle, SHORT number, HWND window, LONG slot, SHORT aliveTime,
                                  SHORT* message) const {
  return CallUnsolicited(m_entries.unsolicStart, handle, number, window, slot, aliveTime, message);
}
SHORT CFocasLibrary::UnsolicStop(USHORT handle, SHORT number) const {
  return CallUnsolicited(m_entries.unsolicStop, handle, number);
}
SHORT CFocasLibrary::RdUnsolicMsg(SHORT message, void* descriptor) const {
  return CallUnsolicited(m_entries.rdUnsolicMsg, message, descriptor);
}
SHORT CFocasLibrary::GetDtailErr(USHORT handle, void* detail) const {
  return CallUnsolicited(m_entries.getDtailErr, handle, detail);
}

}  // namespace nx::focas_tcp

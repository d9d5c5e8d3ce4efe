// One diagnostics event per traced OPC call: a title with the client's ID, "[in] "/"[out] "
// lines and the outcome. Events exist only while the services capture OPC diagnostics; with
// none, the lines cost a check. Nothing here throws.
#pragma once

#include <cstdint>

#include "server/opc/server_services.h"

namespace nx::opc {

class COpcTrace {
 public:
  explicit COpcTrace(COpcServerServices& services) : m_services(services) {}
  ~COpcTrace() { End(); }
  COpcTrace(const COpcTrace&) = delete;
  COpcTrace& operator=(const COpcTrace&) = delete;

  // Title "[ClientID: %08X] title" (the title alone for client ID 0), then the line
  // "InterfacePointer = 0x%08X" with the pointer.
  void Begin(int event, const char16_t* title, DWORD clientId, const void* pointer);
  // A line formatted as printf with the system's rules, cut at 511 characters.
  void Line(const char16_t* format, ...);
  void End();
  // True while the event is being recorded (the lines are kept).
  bool IsOpen() const { return m_handle != 0; }

 private:
  COpcServerServices& m_services;
  TraceHandle m_handle = 0;
};

// The texts traced for booleans and results.
inline const char16_t* TrueFalse(bool value) { return value ? u"True" : u"False"; }
// The 32-bit value traced for a pointer.
inline DWORD PointerValue(const void* pointer) { return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(pointer)); }

}  // namespace nx::opc

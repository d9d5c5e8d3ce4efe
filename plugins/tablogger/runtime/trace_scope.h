// The debug trace of an operation: "[+] Entering <name>" when it starts and "[-] Leaving
// <name>" when it returns, each as an 8-bit line ended by CR LF on the debugger output.
#pragma once

#include <string>

#include "platform/win/debug_output.h"

namespace nx::tablogger {

class TraceScope {
 public:
  explicit TraceScope(const char* name) : m_name(name) { Write("[+] Entering "); }
  ~TraceScope() { Write("[-] Leaving "); }
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;

 private:
  void Write(const char* what) const { OutputDebugStringA((std::string(what) + m_name + "\r\n").c_str()); }

  const char* m_name;
};

}  // namespace nx::tablogger

// The server's command line: the switches that choose the kind of run ("opcrun",
// "regserver"/"register", "unregserver"/"unregister", "service", "driverinfo"; after "-" or
// "/", case ignored) and the project file to open (the last parameter that is no switch). A
// parameter that starts with "/" and holds another "/" is an absolute path, not a switch.
#pragma once

#include <span>
#include <string>

#include "platform/mfc/cstring.h"

namespace nx::app {

class CServerCommandLineInfo {
 public:
  // One parameter; `isFlag` when it began with "-" or "/" (which is then left off).
  void ParseParam(const WCHAR* param, bool isFlag, bool isLast);
  // Every parameter of the program's arguments (UTF-8, without the program's name).
  void Parse(std::span<char* const> arguments);

  bool opcrun = false;
  bool registerServer = false;
  bool unregisterServer = false;
  bool service = false;
  bool driverinfo = false;
  // The project file to open; empty when none was named.
  CString m_strFileName;

  // Neither "opcrun" nor "service".
  bool IsInteractive() const { return !opcrun && !service; }
};

}  // namespace nx::app

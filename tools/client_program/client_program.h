// The program around a client's module (the data exchange client's, the OPC test client's):
// it opens the client's window through the module's entry (the start record of
// common/contract/dxclient_entry.h), serves it on a page of its own (the "Web" section of
// its ini file, loopback by default) and prints the page's address. Started while a client
// runs, it brings that client's window forward and ends. SIGTERM and SIGINT close the window.
#pragma once

#include "platform/win/types.h"

namespace nx::tools {

struct ClientModule {
  const WCHAR* fileName;  // loaded by name from the program folder
  const char* openName;
  const char* closeName;
  const char* programName;  // begins every line the program prints
};

// Runs the program to its end; its exit code.
int RunClientProgram(const ClientModule& module, int argc, char** argv);

// From now to the process's end, SIGTERM and SIGINT close the main window (or end the message
// loop when there is none); while a modal loop runs (a dialog, a message box), they end every
// loop, the dialogs cancelled, and so the program. A second signal while the program ends is
// ignored.
void CloseMainWindowOnStopSignals();

}  // namespace nx::tools

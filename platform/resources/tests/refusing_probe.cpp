// A module whose DllMain refuses to attach.
#include "platform/resources/library.h"
#include "platform/resources/tests/probe_exports.h"

PROBE_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) { return reason != DLL_PROCESS_ATTACH; }

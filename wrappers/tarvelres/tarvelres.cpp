// "tarvelres.dll", the resource-only module of the OPC test client, which is not one of
// this system's programs: it carries no resources of this system and no code but its
// entry, which accepts every load.
#include "platform/win/types.h"
#include "wrappers/wrapper_support/wrapper_export.h"

NX_WRAPPER_EXPORT BOOL DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

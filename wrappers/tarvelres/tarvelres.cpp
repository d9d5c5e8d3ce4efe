// "tarvelres.dll", the resource-only module of the OPC test client: the client's texts (its
// window's title, menus, columns and event messages) and its dialog templates, by number
// (common/contract/tarvelres_ids.h). Its only code is its entry, which accepts every load.
#include "platform/win/types.h"
#include "wrappers/wrapper_support/wrapper_export.h"

NX_WRAPPER_EXPORT BOOL DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

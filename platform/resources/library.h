// Modules (the program and shared libraries) loaded and bound by name at run time.
//
// An HMODULE is the loader's handle of the module. A bare file name (no separator) is
// looked for in the program folder first and then through the system's library search;
// a name with a separator is taken as a path, backslashes allowed. A module may export,
// with C linkage, a "DllMain" of type DllMainFunction: LoadLibrary calls it with
// DLL_PROCESS_ATTACH when the module's first load through LoadLibrary completes, and the
// load fails with ERROR_DLL_INIT_FAILED when it answers FALSE; FreeLibrary calls it with
// DLL_PROCESS_DETACH before the last such load is released. Failures set the calling
// thread's last error (platform/win/last_error.h).
#pragma once

#include <string>

#include "platform/win/types.h"

// An entry point as GetProcAddress returns it; callers cast it to the entry's own type.
using FARPROC = void (*)();

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;

using DllMainFunction = BOOL (*)(HINSTANCE module, DWORD reason, LPVOID reserved);

// The loaded module, or null (ERROR_MOD_NOT_FOUND; ERROR_DLL_INIT_FAILED when its
// DllMain refused). Each successful call must be balanced by one FreeLibrary.
HMODULE LoadLibrary(const WCHAR* fileName);

// The module's own export of that name, or null (ERROR_PROC_NOT_FOUND). Names that the
// module only imports are not found, and neither are ordinals (names below 0x10000).
FARPROC GetProcAddress(HMODULE module, const char* procName);

// The name as the module itself resolves it: its own export or one of the libraries it was
// linked with (a library whose calls live in the libraries it depends on); null
// (ERROR_PROC_NOT_FOUND) otherwise, and for ordinals.
FARPROC FindLinkedEntry(HMODULE module, const char* procName);

// Releases one LoadLibrary of the module; FALSE (ERROR_INVALID_HANDLE) for a module that
// LoadLibrary does not hold.
BOOL FreeLibrary(HMODULE module);

// Null gives the program itself; a name gives that module when it is already loaded
// (found as LoadLibrary would find it), else null (ERROR_MOD_NOT_FOUND). Takes no
// reference.
HMODULE GetModuleHandle(const WCHAR* moduleName);

// Copies the module's full path (null module: the program) into `buffer` with a
// terminating zero and returns its length. A path that does not fit is cut to size - 1
// characters and the result is `size` (ERROR_INSUFFICIENT_BUFFER); 0 when the module is
// unknown (ERROR_MOD_NOT_FOUND).
DWORD GetModuleFileName(HMODULE module, WCHAR* buffer, DWORD size);

namespace nx::resources {

// The module's full path (null module: the program); empty when unknown.
std::u16string ModuleFileName(HMODULE module);

}  // namespace nx::resources

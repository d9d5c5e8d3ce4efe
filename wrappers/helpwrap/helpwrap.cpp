// The help wrapper "helpwrap.dll": HTMLHELP (window, file, command, data) answers 1 when the
// HTML help system opened a window for the request and 0 when it did not. This system has
// no HTML help viewer, so no request opens one: the answer is always 0, "no help".
#include <type_traits>

#include "wrappers/helpwrap/helpwrap_api.h"
#include "wrappers/wrapper_support/wrapper_export.h"

NX_WRAPPER_EXPORT int HTMLHELP(HWND, const WCHAR*, UINT, DWORD_PTR) { return 0; }

NX_WRAPPER_EXPORT BOOL DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

static_assert(std::is_same_v<decltype(&HTMLHELP), helpwrap::HtmlHelpFunction>);

// The vendor library a wrapper forwards to. Vendor libraries are not part of this system;
// where one lives is a setting: the REG_SZ value named after the library (for example
// "Fwlib32") under HKEY_LOCAL_MACHINE\<host key>\Vendor Libraries, where the host key is
// the program's own ("Software\<company>\<product>") or "Software\Valdora\Fieldset". Without
// the value the library's own file name "<name>.dll" is looked for, beside the program and
// then through the system's search, so that the real library drops in.
//
// A wrapper binds every function it forwards to, by name, when it is loaded (its DllMain):
// a missing library or function makes the wrapper's load fail, as a missing import does.
// On this system libraries export by name only; a function the vendor numbers is found by
// its name.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/library.h"
#include "platform/win/types.h"

// Where the library of that name is loaded from.
std::u16string VendorLibraryPath(std::u16string_view name);

class CVendorLibrary {
 public:
  CVendorLibrary() = default;
  CVendorLibrary(const CVendorLibrary&) = delete;
  CVendorLibrary& operator=(const CVendorLibrary&) = delete;

  // Loads the library and binds `functions` in order; false, with nothing kept, when the
  // library or any function is missing.
  bool Load(std::u16string_view name, std::span<const char* const> functions);
  void Free();

  // Calls the index-th function bound, which takes exactly these argument types; only
  // after a successful Load.
  template <typename Result, typename... Args>
  Result Call(std::size_t index, Args... args) const {
    return reinterpret_cast<Result (*)(Args...)>(m_functions[index])(args...);
  }

 private:
  HMODULE m_module = nullptr;
  std::vector<FARPROC> m_functions;
};

// The DllMain of a wrapper over one library: loads and binds it on process attach (FALSE
// when that fails) and releases it on detach.
BOOL VendorWrapperMain(CVendorLibrary& library, DWORD reason, std::u16string_view name,
                       std::span<const char* const> functions);

// The module that dialog templates, strings and bitmaps are taken from when code names them
// by ID alone: the program, unless a library (a driver building its pages) switches it to
// itself for a while.
#pragma once

#include <optional>
#include <string>

#include "platform/win/types.h"

// Null stands for the program.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

namespace nx::ui {

// The text of `id` in the resource module, else in the program's tables; nothing when neither
// has it.
std::optional<std::u16string> LoadResourceString(UINT id);

// Switches the resource module for its lifetime.
class ScopedResourceModule {
 public:
  explicit ScopedResourceModule(HINSTANCE module) : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(module); }
  ~ScopedResourceModule() { AfxSetResourceHandle(m_previous); }
  ScopedResourceModule(const ScopedResourceModule&) = delete;
  ScopedResourceModule& operator=(const ScopedResourceModule&) = delete;

 private:
  HINSTANCE m_previous;
};

}  // namespace nx::ui

#include "platform/resources/module_key.h"

#include <dlfcn.h>
#include <link.h>

namespace nx::resources {

HMODULE ProgramModule() {
  static void* const program = dlopen(nullptr, RTLD_LAZY);
  return program;
}

ModuleKey KeyOfModule(HMODULE module) {
  link_map* map = nullptr;
  if (dlinfo(module ? module : ProgramModule(), RTLD_DI_LINKMAP, &map) != 0) return nullptr;
  return map;
}

ModuleKey KeyOfAddress(const void* address) {
  Dl_info info;
  link_map* map = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) return nullptr;
  return map;
}

}  // namespace nx::resources

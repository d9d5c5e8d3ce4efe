// Stand-in of the NIO bridge "niohost".
#include "common/contract/plugin_host_callbacks.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_export.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_script.h"

namespace stubs = nx::plugins::stubs;

STUB_EXPORT int NIOInitialize(INioHostCallback* callback, BOOL brand, const char16_t* windowClass,
                              const char16_t* mutexName) {
  stubs::SetCallback("niohost", callback);
  // The detail has three parts: a nonzero brand with class W and mutex M gives "brand|W|M". The
  // leading std::u16string makes each + join text, not pointers.
  return stubs::Enter("NIOInitialize", std::u16string(brand ? u"brand|" : u"plain|") + windowClass + u"|" + mutexName);
}
#ifndef NX_STUB_PARTIAL
STUB_EXPORT int NIOUninitialize() { return stubs::Enter("NIOUninitialize"); }
#endif
STUB_EXPORT int NIOStart() { return stubs::Enter("NIOStart"); }
STUB_EXPORT int NIOStop() { return stubs::Enter("NIOStop"); }
#ifndef NX_STUB_PARTIAL
STUB_EXPORT void NIOLogMsg(const char16_t* text) { stubs::Enter("NIOLogMsg", text); }
#endif

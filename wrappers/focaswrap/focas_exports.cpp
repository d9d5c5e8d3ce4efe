// The exports both Focas wrappers offer.
#include <type_traits>

#include "common/contract/focas_api.h"
#include "wrappers/focaswrap/focas_library.h"
#include "wrappers/wrapper_support/wrapper_export.h"

namespace focas {

CVendorLibrary& Library() {
  static CVendorLibrary library;
  return library;
}

}  // namespace focas

using focas::Library;

NX_WRAPPER_EXPORT SHORT CNC_ALLCLIBHNDL2(ULONG node, USHORT* handle) {
  return Library().Call<SHORT>(focas::kAllclibHndl2, node, handle);
}
NX_WRAPPER_EXPORT SHORT CNC_ALLCLIBHNDL3(const char* address, USHORT port, LONG timeoutSeconds, USHORT* handle) {
  return Library().Call<SHORT>(focas::kAllclibHndl3, address, port, timeoutSeconds, handle);
}
NX_WRAPPER_EXPORT SHORT CNC_FREELIBHNDL(USHORT handle) { return Library().Call<SHORT>(focas::kFreelibHndl, handle); }
NX_WRAPPER_EXPORT SHORT CNC_SETTIMEOUT(USHORT handle, LONG timeoutSeconds) {
  return Library().Call<SHORT>(focas::kSetTimeout, handle, timeoutSeconds);
}
NX_WRAPPER_EXPORT SHORT CNC_RDNODENUM(LONG* node) { return Library().Call<SHORT>(focas::kRdNodeNum, node); }
NX_WRAPPER_EXPORT SHORT CNC_RDTOFS(USHORT handle, SHORT number, SHORT type, SHORT length, void* offset) {
  return Library().Call<SHORT>(focas::kRdTofs, handle, number, type, length, offset);
}
NX_WRAPPER_EXPORT SHORT CNC_WRTOFS(USHORT handle, SHORT number, SHORT type, SHORT length, LONG value) {
  return Library().Call<SHORT>(focas::kWrTofs, handle, number, type, length, value);
}
NX_WRAPPER_EXPORT SHORT CNC_RDZOFS(USHORT handle, SHORT number, SHORT axis, SHORT length, void* offset) {
  return Library().Call<SHORT>(focas::kRdZofs, handle, number, axis, length, offset);
}
NX_WRAPPER_EXPORT SHORT CNC_WRZOFS(USHORT handle, SHORT length, void* offset) {
  return Library().Call<SHORT>(focas::kWrZofs, handle, length, offset);
}
NX_WRAPPER_EXPORT SHORT CNC_RDMACRO(USHORT handle, SHORT number, SHORT length, void* macro) {
  return Library().Call<SHORT>(focas::kRdMacro, handle, number, length, macro);
}
NX_WRAPPER_EXPORT SHORT CNC_WRMACRO(USHORT handle, SHORT number, SHORT length, LONG mantissa, SHORT exponent) {
  return Library().Call<SHORT>(focas::kWrMacro, handle, number, length, mantissa, exponent);
}
NX_WRAPPER_EXPORT SHORT CNC_RDMACROR(USHORT handle, SHORT first, SHORT last, SHORT length, void* macros) {
  return Library().Call<SHORT>(focas::kRdMacroR, handle, first, last, length, macros);
}
NX_WRAPPER_EXPORT SHORT CNC_WRMACROR(USHORT handle, SHORT length, void* macros) {
  return Library().Call<SHORT>(focas::kWrMacroR, handle, length, macros);
}
NX_WRAPPER_EXPORT SHORT PMC_RDPMCRNG(USHORT handle, SHORT area, SHORT kind, USHORT first, USHORT last, USHORT length,
                                     void* buffer) {
  return Library().Call<SHORT>(focas::kPmcRdPmcRng, handle, area, kind, first, last, length, buffer);
}
NX_WRAPPER_EXPORT SHORT PMC_WRPMCRNG(USHORT handle, SHORT length, void* buffer) {
  return Library().Call<SHORT>(focas::kPmcWrPmcRng, handle, length, buffer);
}

static_assert(std::is_same_v<decltype(&CNC_ALLCLIBHNDL2), focas::AllclibHndl2Function>);
static_assert(std::is_same_v<decltype(&CNC_ALLCLIBHNDL3), focas::AllclibHndl3Function>);
static_assert(std::is_same_v<decltype(&CNC_FREELIBHNDL), focas::FreelibHndlFunction>);
static_assert(std::is_same_v<decltype(&CNC_SETTIMEOUT), focas::SetTimeoutFunction>);
static_assert(std::is_same_v<decltype(&CNC_RDNODENUM), focas::RdNodeNumFunction>);
static_assert(std::is_same_v<decltype(&CNC_RDTOFS), focas::RdTofsFunction>);
static_assert(std::is_same_v<decltype(&CNC_WRTOFS), focas::WrTofsFunction>);
static_assert(std::is_same_v<decltype(&CNC_RDZOFS), focas::RdZofsFunction>);
static_assert(std::is_same_v<decltype(&CNC_WRZOFS), focas::WrZofsFunction>);
static_assert(std::is_same_v<decltype(&CNC_RDMACRO), focas::RdMacroFunction>);
static_assert(std::is_same_v<decltype(&CNC_WRMACRO), focas::WrMacroFunction>);
static_assert(std::is_same_v<decltype(&CNC_RDMACROR), focas::RdMacroRFunction>);
static_assert(std::is_same_v<decltype(&CNC_WRMACROR), focas::WrMacroRFunction>);
static_assert(std::is_same_v<decltype(&PMC_RDPMCRNG), focas::PmcRdPmcRngFunction>);
static_assert(std::is_same_v<decltype(&PMC_WRPMCRNG), focas::PmcWrPmcRngFunction>);

// What only "focaswrapx_u.edl" has: the exports for error details and unsolicited messages,
// and its entry, which binds every function.
#include <type_traits>

#include "common/contract/focas_api.h"
#include "wrappers/focaswrap/focas_library.h"
#include "wrappers/wrapper_support/wrapper_export.h"

using focas::Library;

NX_WRAPPER_EXPORT SHORT CNC_GETDTAILERR(USHORT handle, void* detail) {
  return Library().Call<SHORT>(focas::kGetDtailErr, handle, detail);
}
NX_WRAPPER_EXPORT SHORT CNC_WRUNSOLICPRM(USHORT handle, SHORT number, void* parameters) {
  return Library().Call<SHORT>(focas::kWrUnsolicPrm, handle, number, parameters);
}
NX_WRAPPER_EXPORT SHORT CNC_UNSOLICSTART(USHORT handle, SHORT number, HWND window, LONG slot, SHORT aliveTime,
                                         SHORT* message) {
  return Library().Call<SHORT>(focas::kUnsolicStart, handle, number, window, slot, aliveTime, message);
}
NX_WRAPPER_EXPORT SHORT CNC_UNSOLICSTOP(USHORT handle, SHORT number) {
  return Library().Call<SHORT>(focas::kUnsolicStop, handle, number);
}
NX_WRAPPER_EXPORT SHORT CNC_RDUNSOLICMSG(SHORT message, void* descriptor) {
  return Library().Call<SHORT>(focas::kRdUnsolicMsg, message, descriptor);
}

NX_WRAPPER_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  return VendorWrapperMain(Library(), reason, focas::kLibraryName, focas::kTargetNames);
}

static_assert(std::is_same_v<decltype(&CNC_GETDTAILERR), focas::GetDtailErrFunction>);
static_assert(std::is_same_v<decltype(&CNC_WRUNSOLICPRM), focas::WrUnsolicPrmFunction>);
static_assert(std::is_same_v<decltype(&CNC_UNSOLICSTART), focas::UnsolicStartFunction>);
static_assert(std::is_same_v<decltype(&CNC_UNSOLICSTOP), focas::UnsolicStopFunction>);
static_assert(std::is_same_v<decltype(&CNC_RDUNSOLICMSG), focas::RdUnsolicMsgFunction>);

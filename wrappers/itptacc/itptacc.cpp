// The point-access wrapper's exports and its entry, which binds PTACC and WWHEAP.
#include <type_traits>

#include "common/contract/itptacc_api.h"
#include "wrappers/wrapper_support/vendor_library.h"
#include "wrappers/wrapper_support/wrapper_export.h"

namespace {

CVendorLibrary g_points;
CVendorLibrary g_heap;

}  // namespace

using itptacc::Accessor;
using itptacc::Point;

NX_WRAPPER_EXPORT Accessor EDL_PtAccInit(HWND window, DWORD flags) {
  return g_points.Call<Accessor>(itptacc::kInit, window, flags);
}
NX_WRAPPER_EXPORT int EDL_PtAccShutdown(Accessor accessor) { return g_points.Call<int>(itptacc::kShutdown, accessor); }
NX_WRAPPER_EXPORT Point EDL_PtAccHandleCreate(Accessor accessor, const char* tagName) {
  return g_points.Call<Point>(itptacc::kHandleCreate, accessor, tagName);
}
NX_WRAPPER_EXPORT int EDL_PtAccHandleActivate(Accessor accessor, Point point) {
  return g_points.Call<int>(itptacc::kHandleActivate, accessor, point);
}
NX_WRAPPER_EXPORT int EDL_PtAccHandleDeactivate(Accessor accessor, Point point) {
  return g_points.Call<int>(itptacc::kHandleDeactivate, accessor, point);
}
NX_WRAPPER_EXPORT int EDL_PtAccHandleDelete(Accessor accessor, Point point) {
  return g_points.Call<int>(itptacc::kHandleDelete, accessor, point);
}
NX_WRAPPER_EXPORT int EDL_PtAccReadD(Accessor accessor, Point point) {
  return g_points.Call<int>(itptacc::kReadD, accessor, point);
}
NX_WRAPPER_EXPORT LONG EDL_PtAccReadI(Accessor accessor, Point point) {
  return g_points.Call<LONG>(itptacc::kReadI, accessor, point);
}
NX_WRAPPER_EXPORT float EDL_PtAccReadR(Accessor accessor, Point point) {
  return g_points.Call<float>(itptacc::kReadR, accessor, point);
}
NX_WRAPPER_EXPORT double EDL_PtAccReadA(Accessor accessor, Point point) {
  return g_points.Call<double>(itptacc::kReadA, accessor, point);
}
NX_WRAPPER_EXPORT int EDL_PtAccReadM(Accessor accessor, Point point, char* buffer, int length) {
  return g_points.Call<int>(itptacc::kReadM, accessor, point, buffer, length);
}
NX_WRAPPER_EXPORT int EDL_PtAccWriteD(Accessor accessor, Point point, BYTE value) {
  return g_points.Call<int>(itptacc::kWriteD, accessor, point, value);
}
NX_WRAPPER_EXPORT int EDL_PtAccWriteI(Accessor accessor, Point point, LONG value) {
  return g_points.Call<int>(itptacc::kWriteI, accessor, point, value);
}
NX_WRAPPER_EXPORT int EDL_PtAccWriteR(Accessor accessor, Point point, float value) {
  return g_points.Call<int>(itptacc::kWriteR, accessor, point, value);
}
NX_WRAPPER_EXPORT int EDL_PtAccWriteA(Accessor accessor, Point point, double value) {
  return g_points.Call<int>(itptacc::kWriteA, accessor, point, value);
}
NX_WRAPPER_EXPORT int EDL_PtAccWriteM(Accessor accessor, Point point, const char* value) {
  return g_points.Call<int>(itptacc::kWriteM, accessor, point, value);
}
NX_WRAPPER_EXPORT int EDL_PtAccHandleActivateAndNotify(Accessor accessor, Point point) {
  return g_points.Call<int>(itptacc::kHandleActivateAndNotify, accessor, point);
}
NX_WRAPPER_EXPORT LONG EDL_PtAccGetExtraInt(Accessor accessor, Point point, int index) {
  return g_points.Call<LONG>(itptacc::kGetExtraInt, accessor, point, index);
}
NX_WRAPPER_EXPORT int EDL_PtAccSetExtraInt(Accessor accessor, Point point, int index, LONG value) {
  return g_points.Call<int>(itptacc::kSetExtraInt, accessor, point, index, value);
}
NX_WRAPPER_EXPORT int EDL_PtAccOK(Accessor accessor) { return g_points.Call<int>(itptacc::kOk, accessor); }

NX_WRAPPER_EXPORT ULONG_PTR EDL_wwHeap_Register(ULONG_PTR value, void* pointer) {
  return g_heap.Call<ULONG_PTR>(itptacc::kRegister, value, pointer, itptacc::kSourceFileName, itptacc::kRegisterLine);
}
NX_WRAPPER_EXPORT int EDL_wwHeap_Unregister() {
  return g_heap.Call<int>(itptacc::kUnregister, itptacc::kSourceFileName, itptacc::kUnregisterLine);
}

NX_WRAPPER_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  const BOOL points = VendorWrapperMain(g_points, reason, itptacc::kPointLibraryName, itptacc::kPointTargetNames);
  if (!points) return FALSE;
  if (VendorWrapperMain(g_heap, reason, itptacc::kHeapLibraryName, itptacc::kHeapTargetNames)) return TRUE;
  g_points.Free();
  return FALSE;
}

static_assert(std::is_same_v<decltype(&EDL_PtAccInit), itptacc::InitFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccShutdown), itptacc::ShutdownFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccHandleCreate), itptacc::HandleCreateFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccHandleActivate), itptacc::HandleFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccHandleDeactivate), itptacc::HandleFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccHandleDelete), itptacc::HandleFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccHandleActivateAndNotify), itptacc::HandleFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccReadD), itptacc::ReadDFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccReadI), itptacc::ReadIFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccReadR), itptacc::ReadRFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccReadA), itptacc::ReadAFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccReadM), itptacc::ReadMFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccWriteD), itptacc::WriteDFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccWriteI), itptacc::WriteIFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccWriteR), itptacc::WriteRFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccWriteA), itptacc::WriteAFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccWriteM), itptacc::WriteMFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccGetExtraInt), itptacc::GetExtraIntFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccSetExtraInt), itptacc::SetExtraIntFunction>);
static_assert(std::is_same_v<decltype(&EDL_PtAccOK), itptacc::OkFunction>);
static_assert(std::is_same_v<decltype(&EDL_wwHeap_Register), itptacc::HeapRegisterFunction>);
static_assert(std::is_same_v<decltype(&EDL_wwHeap_Unregister), itptacc::HeapUnregisterFunction>);

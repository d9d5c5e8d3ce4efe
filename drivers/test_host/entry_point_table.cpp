/*
 * Fills a table of typed function pointers from a loaded module by looking each export up by its
 * name. A required name that is not found leaves its pointer null and makes the whole bind fail,
 * while the lookups after it still run. The result says whether the table is complete, and the
 * first gap is reported by name.
 */
#include "drivers/test_host/entry_point_table.h"

#include <algorithm>
#include <iterator>

#include "platform/resources/library.h"

namespace nx::driver_test {
namespace {

// Function is deduced from the table field, so the cast takes the signature declared for that
// entry point. `missing` must not be null here, as it is read on a failed lookup.
template <typename Function>
bool BindOne(HMODULE module, const char* name, Function& function, const char** missing) {
  function = reinterpret_cast<Function>(GetProcAddress(module, name));
  // Only the first failure is kept: if Start and AddTag are both absent, Start stays the reported
  // name.
  if (function == nullptr && *missing == nullptr) *missing = name;
  return function != nullptr;
}

}  // namespace

// A failed bind still overwrites the fields, so check the result before calling through them. The
// name handed back is a string literal and needs no freeing.
bool EntryPointTable::Bind(HMODULE module, const char** missing) {
  const char* firstMissing = nullptr;
  // Every entry point is looked up, so that one table shows every gap.
  const bool bound[] = {
      BindOne(module, "fn_SetLogMessageCallback", SetLogMessageCallback, &firstMissing),
      BindOne(module, "fn_SetDriverGetChannelCallback", SetDriverGetChannelCallback, &firstMissing),
      BindOne(module, "fn_SetDriverShowHelpCallback", SetDriverShowHelpCallback, &firstMissing),
      BindOne(module, "fn_SetAsyncHostResolverCallback", SetAsyncHostResolverCallback, &firstMissing),
      BindOne(module, "fn_GetDriverInfo", GetDriverInfo, &firstMissing),
      BindOne(module, "fn_GetModelInfo", GetModelInfo, &firstMissing),
      BindOne(module, "fn_GetModelIndex", GetModelIndex, &firstMissing),
      BindOne(module, "fn_IsDeviceIDValid", IsDeviceIDValid, &firstMissing),
      BindOne(module, "fn_IsAddressValid", IsAddressValid, &firstMissing),
      BindOne(module, "fn_GetLastAddressError", GetLastAddressError, &firstMissing),
      BindOne(module, "fn_CreateCustomProp", CreateCustomProp, &firstMissing),
      BindOne(module, "fn_AssignChannelPropSheet", AssignChannelPropSheet, &firstMissing),
      BindOne(module, "fn_AssignDevicePropSheet", AssignDevicePropSheet, &firstMissing),
      BindOne(module, "fn_GetRuntimeFileDependencies", GetRuntimeFileDependencies, &firstMissing),
      BindOne(module, "fn_Start", Start, &firstMissing),
      BindOne(module, "fn_Stop", Stop, &firstMissing),
      BindOne(module, "fn_CreateContext", CreateContext, &firstMissing),
      BindOne(module, "fn_DeleteContext", DeleteContext, &firstMissing),
      BindOne(module, "fn_AutoGenerateTagDatabase", AutoGenerateTagDatabase, &firstMissing),
      BindOne(module, "fn_AddTag", AddTag, &firstMissing),
      BindOne(module, "fn_RemoveTag", RemoveTag, &firstMissing),
      BindOne(module, "fn_WriteTag", WriteTag, &firstMissing),
      BindOne(module, "fn_StartScan", StartScan, &firstMissing),
      BindOne(module, "fn_StopScan", StopScan, &firstMissing),
      BindOne(module, "fn_Rescan", Rescan, &firstMissing),
  };
  // Kept out of `bound`, so its absence neither fails the bind nor is named in `missing`.
  OnDeviceEnableStateChanged =
      reinterpret_cast<decltype(OnDeviceEnableStateChanged)>(GetProcAddress(module, "fn_OnDeviceEnableStateChanged"));
  // Written on success too, as null, so an old name does not linger.
  if (missing != nullptr) *missing = firstMissing;
  return std::all_of(std::begin(bound), std::end(bound), [](bool b) { return b; });
}

}  // namespace nx::driver_test

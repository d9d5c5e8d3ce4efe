// The 25 entry points of a loaded driver module and its optional one, bound by name as the server
// binds them.
#pragma once

#include "drivers/vallib_3/entry_points.h"
#include "platform/win/types.h"

namespace nx::driver_test {

struct EntryPointTable {
  decltype(&fn_SetLogMessageCallback) SetLogMessageCallback = nullptr;
  decltype(&fn_SetDriverGetChannelCallback) SetDriverGetChannelCallback = nullptr;
  decltype(&fn_SetDriverShowHelpCallback) SetDriverShowHelpCallback = nullptr;
  decltype(&fn_SetAsyncHostResolverCallback) SetAsyncHostResolverCallback = nullptr;
  decltype(&fn_GetDriverInfo) GetDriverInfo = nullptr;
  decltype(&fn_GetModelInfo) GetModelInfo = nullptr;
  decltype(&fn_GetModelIndex) GetModelIndex = nullptr;
  decltype(&fn_IsDeviceIDValid) IsDeviceIDValid = nullptr;
  decltype(&fn_IsAddressValid) IsAddressValid = nullptr;
  decltype(&fn_GetLastAddressError) GetLastAddressError = nullptr;
  decltype(&fn_CreateCustomProp) CreateCustomProp = nullptr;
  decltype(&fn_AssignChannelPropSheet) AssignChannelPropSheet = nullptr;
  decltype(&fn_AssignDevicePropSheet) AssignDevicePropSheet = nullptr;
  decltype(&fn_GetRuntimeFileDependencies) GetRuntimeFileDependencies = nullptr;
  decltype(&fn_Start) Start = nullptr;
  decltype(&fn_Stop) Stop = nullptr;
  decltype(&fn_CreateContext) CreateContext = nullptr;
  decltype(&fn_DeleteContext) DeleteContext = nullptr;
  decltype(&fn_AutoGenerateTagDatabase) AutoGenerateTagDatabase = nullptr;
  decltype(&fn_AddTag) AddTag = nullptr;
  decltype(&fn_RemoveTag) RemoveTag = nullptr;
  decltype(&fn_WriteTag) WriteTag = nullptr;
  decltype(&fn_StartScan) StartScan = nullptr;
  decltype(&fn_StopScan) StopScan = nullptr;
  decltype(&fn_Rescan) Rescan = nullptr;
  // Optional, as the server binds it: null when the module does not export it.
  decltype(&fn_OnDeviceEnableStateChanged) OnDeviceEnableStateChanged = nullptr;

  // Binds every entry point of the module; false (naming the first missing one in
  // `missing`) when one of the 25 is not exported.
  bool Bind(HMODULE module, const char** missing);
};

}  // namespace nx::driver_test

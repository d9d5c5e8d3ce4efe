// What a driver is, as data: its version record, names, IDs, port, pages, flags, models and
// run-time files. Every driver module defines kDriverDescription once (in its driver.cpp); from
// it the framework makes the module's version record, the information block (fn_GetDriverInfo),
// the model entry points (fn_GetModelIndex, fn_GetModelInfo), the run-time files
// (fn_GetRuntimeFileDependencies), and empties the driver's channel table at each start and
// stop. What a driver does beyond that it says in the drv_ hooks it
// defines (driver_hooks.h); the framework answers the others with its defaults.
//
//   constexpr DriverDescription kDriverDescription{
//       .version = DriverVersion(u"Modbus Serial", u"Modbus Serial Driver", u"drv_modbus_rtu"),
//       .identity = {.name = strings::kDriverName, .driverId = 3203, .familyId = 9},
//       .port = {.interfaceType = kInterfaceFrameworkPort, .maxChannels = 100},
//       ...
//       .models = {.count = kModelCount, .index = ModelIndexOf, .fill = FillModel},
//       .channels = &g_channels};
#pragma once

#include <span>

#include "common/contract/com_params.h"
#include "common/contract/driver_info.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "platform/resources/version.h"
#include "platform/text/compare.h"
#include "platform/win/types.h"

class CChannelSlots;
class CModelInfo;
class CStringArray;

// A driver module's version record, at version 1.0.0.0.
constexpr nx::resources::ModuleVersionRecord DriverVersion(const char16_t* productName, const char16_t* fileDescription,
                                                           const char16_t* internalName) {
  return {.fileVersion = {1, 0, 0, 0},
          .productVersion = {1, 0, 0, 0},
          .productName = productName,
          .fileDescription = fileDescription,
          .internalName = internalName,
          .fileVersionText = u"1.0.0.0"};
}

// The block's name fields, texts of the module's string table (0: the field stays empty) or a
// fixed text in their place, and its numbers.
struct DriverIdentity {
  UINT name = 0;
  UINT family = 0;
  const WCHAR* fixedName = nullptr;
  const WCHAR* fixedFamily = nullptr;
  DWORD driverId = 0;
  DWORD familyId = 0;
};

// The dialogs of the channel and device pages, in the block's layout.
struct DriverPages {
  DWORD channel[4] = {};
  WORD deviceWizardPages = 0;
  WORD channelWizardPages = 0;  // the block's server word
  DWORD device[4] = {};
};

struct DriverModels {
  DWORD count = 0;
  // The index of a model's name (never null), -1 for a name the driver does not serve.
  int (*index)(const WCHAR* name) = nullptr;
  // Fills the record of a model 0 to count - 1; false when it was not filled.
  bool (*fill)(int index, CModelInfo& info) = nullptr;
};

// The serial parameters of a driver that has none: the framework's zeros.
inline constexpr _tagCOMPARAMS kNoComParams{.dwBaudRate = 0, .nDataBits = 0, .cParity = 0, .nStopBits = 0};

// How the server reaches the driver's devices: the interface type, the channels at most, the
// default serial parameters and the size of the block buffer.
struct DriverPort {
  DWORD interfaceType = kInterfaceNoPort;
  DWORD maxChannels = 0;
  _tagCOMPARAMS defaultComParams = kNoComParams;
  DWORD blockBufferSize = 64;
};

struct DriverDescription {
  nx::resources::ModuleVersionRecord version{};
  DriverIdentity identity{};
  DriverPort port{};
  DriverPages pages{};
  DWORD flags = kDriverFlagAutoDemotion;
  // Flags added from the driver's registry key (FwReadRegistryDword) when the block is made.
  DWORD (*registryFlags)() = nullptr;
  _tagAUTODBACTION autoDbAction = AUTODB_DELETE_ON_CREATE;
  DriverModels models{};
  // The driver's channel table (channel_table.h), emptied before drv_Start and drv_Stop.
  CChannelSlots* channels = nullptr;
  // The files beside the module the driver needs at run time (fn_GetRuntimeFileDependencies).
  std::span<const WCHAR* const> runtimeFiles{};
  // The text that says what a device ID takes, with an example (shown under the server's ID
  // field): drv_DescribeDeviceId's answer for a driver that does not define it. 0: none.
  UINT deviceIdHint = 0;
};

// The driver module's description (each driver defines it).
extern const DriverDescription kDriverDescription;

// DriverModels::index of a driver with one model of that name, case ignored.
template <const WCHAR* Name>
int SingleModelIndex(const WCHAR* name) {
  return nx::text::CompareNoCase(name, Name) == 0 ? 0 : -1;
}

// DriverModels of a driver whose models are an enumeration: FindModel(name) and ModelAt(index)
// give an optional model, FillModelInfo(model, info) fills its record.
template <auto FindModel>
int EnumeratedModelIndex(const WCHAR* name) {
  const auto model = FindModel(name);
  return model ? static_cast<int>(*model) : -1;
}

template <auto ModelAt, auto FillModelInfo>
bool FillEnumeratedModel(int index, CModelInfo& info) {
  const auto model = ModelAt(index);
  if (model) FillModelInfo(*model, info);
  return model.has_value();
}

// The block of the description: the framework's defaults under the description's values. The
// names are set first, so that the registry flags read the driver's own key.
void FillDriverInfo(_tagDRIVERINFO& info, const DriverDescription& description);
// fn_GetModelIndex and fn_GetModelInfo: -1 and 0 for a null name or record, or an index out of
// range, without asking the driver.
int DescribedModelIndex(const WCHAR* name);
int DescribedModelInfo(int index, CModelInfo* info);
// fn_GetRuntimeFileDependencies: the description's files appended (none to a null list).
void AddDescribedRuntimeFiles(CStringArray* files);
// drv_DescribeDeviceId of a driver that does not define it: the description's device ID hint
// as the way to type an ID.
DeviceIdWords DescribedDeviceId();
// fn_Start and fn_Stop: the channel table emptied, then drv_Start or drv_Stop.
void StartDescribedDriver();
void StopDescribedDriver();

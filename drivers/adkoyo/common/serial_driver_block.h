// What the information blocks of the DirectLOGIC serial drivers share: their flags, port and
// model hooks, their one device page (the tag import settings, in the wizard and the property
// sheet), the description made of them, how an old model name of a project is renamed, and a
// device's model index.
#pragma once

#include <string_view>

#include "common/contract/device.h"
#include "drivers/adkoyo/common/pages/page_ids.h"
#include "drivers/vallib_3/driver_description.h"

namespace nx::adkoyo {

// Modem lines, device settings (in XML too), timing, tag generation, the encapsulation port and
// the framework's automatic demotion.
inline constexpr DWORD kSerialDriverFlags = kDriverFlagModemLines | kDriverFlagDeviceProperties | kDriverFlagTiming |
                                            kDriverFlagAutoTagGeneration | kDriverFlagEncapsulation |
                                            kDriverFlagAutoDemotion | kDriverFlagDevicePropertiesXml;
static_assert(kSerialDriverFlags == 0xC2509);

inline constexpr DriverPages kTagImportPages{
    .deviceWizardPages = 1,
    .device = {pages::kImportWizard, pages::kImportWizard, pages::kImportSheet, pages::kImportSheet}};

// The port: the framework's serial port, 100 channels, 9600 baud, 8 data bits, `parity`, 1 stop
// bit, no flow control, errors reported.
constexpr DriverPort SerialDriverPort(char parity, int blockBufferBytes) {
  return {.interfaceType = kInterfaceFrameworkPort,
          .maxChannels = 100,
          .defaultComParams = {.nPort = 1,
                               .dwBaudRate = 9600,
                               .nDataBits = 8,
                               .cParity = parity,
                               .nStopBits = 1,
                               .dwUseModem = 0,
                               .dwFlowControl = 0,
                               .dwReportErrors = 1},
          .blockBufferSize = static_cast<DWORD>(blockBufferBytes)};
}

// The models of a driver whose names `index` finds.
template <int (*Index)(std::u16string_view), bool (*Fill)(int, CModelInfo&)>
constexpr DriverModels SerialDriverModels(int count) {
  return {.count = static_cast<DWORD>(count),
          .index = [](const WCHAR* name) { return name != nullptr ? Index(name) : -1; },
          .fill = Fill};
}

// The description of a DirectLOGIC serial driver: its version and identity, its line's parity,
// its block buffer and its models (which `Index` finds and `Fill` fills), with the flags and the
// device page they all have.
template <int (*Index)(std::u16string_view), bool (*Fill)(int, CModelInfo&)>
constexpr DriverDescription SerialDriverDescription(const nx::resources::ModuleVersionRecord& version,
                                                    const DriverIdentity& identity, char parity, int blockBufferBytes,
                                                    int modelCount, CChannelSlots* channels) {
  return {.version = version,
          .identity = identity,
          .port = SerialDriverPort(parity, blockBufferBytes),
          .pages = kTagImportPages,
          .flags = kSerialDriverFlags,
          .models = SerialDriverModels<Index, Fill>(modelCount),
          .channels = channels};
}

// The index of the device's model by `index`; -1 without a device or model.
inline int ModelOfDevice(CDevice* device, int (*index)(std::u16string_view)) {
  return device != nullptr && device->GetModel() != nullptr ? index(device->GetModel()) : -1;
}

// For fn_GetNewModelName: `model` itself, or the new name `rename` gives for it.
inline const WCHAR* RenamedModel(const WCHAR* model, std::u16string_view (*rename)(std::u16string_view)) {
  if (model == nullptr) return model;
  const std::u16string_view renamed = rename(model);
  return renamed.data() == model ? model : renamed.data();
}

}  // namespace nx::adkoyo

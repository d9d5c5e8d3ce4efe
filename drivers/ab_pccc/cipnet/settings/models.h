// The sixteen models of the ControlLogix Ethernet driver, by index, and the families every
// other part of the driver tests on the index: Logix controllers reached by symbol, and the
// PLC-5, SLC 500 and MicroLogix controllers reached through PCCC.
#pragma once

#include <array>
#include <string_view>

#include "platform/win/types.h"

namespace nx::cipnet {

enum Model : int {
  kControlLogix = 0,
  kCompactLogix = 1,
  kFlexLogix = 2,
  kSoftLogix = 3,
  kDhPlusPlc5 = 4,
  kDhPlusSlc504 = 5,
  kControlNetPlc5C = 6,
  kEniControlLogix = 7,
  kEniCompactLogix = 8,
  kEniFlexLogix = 9,
  kEniMicroLogix = 10,
  kEniSlcFixed = 11,
  kEniSlcModular = 12,
  kEniPlc5 = 13,
  kMicroLogix1100 = 14,
  kMicroLogix1400 = 15,
};

inline constexpr std::array<std::u16string_view, 16> kModelNames{u"ControlLogix 5500",
                                                                 u"CompactLogix 5300",
                                                                 u"FlexLogix 5400",
                                                                 u"SoftLogix 5800",
                                                                 u"DH+ Gateway: PLC-5",
                                                                 u"DH+ Gateway: SLC 5/04",
                                                                 u"ControlNet Gateway: PLC-5C",
                                                                 u"ENI: ControlLogix 5500",
                                                                 u"ENI: CompactLogix 5300",
                                                                 u"ENI: FlexLogix 5400",
                                                                 u"ENI: MicroLogix",
                                                                 u"ENI: SLC 500 Fixed I/O",
                                                                 u"ENI: SLC 500 Modular I/O",
                                                                 u"ENI: PLC-5",
                                                                 u"MicroLogix 1100",
                                                                 u"MicroLogix 1400"};
inline constexpr int kModelCount = static_cast<int>(kModelNames.size());

inline constexpr int kMaxDevicesPerModel = 1024;
inline constexpr int kMaxInterRequestDelayMs = 30000;
inline constexpr const WCHAR* kDefaultDeviceId =
    u"255.255.255.255,1,[<Optional Routing Path>],<CPU Slot Or DH+/ControlNet Gateway Path>";

// The index of the model whose name equals `name` in any case; -1 when none does.
int ModelIndex(std::u16string_view name);
// The model's name; empty for an index out of range.
std::u16string_view ModelName(int model);
// The name a model of an older project had, as this driver names it now.
std::u16string_view NewModelName(std::u16string_view name);

// The family tests; every index outside 0 to 15 belongs to none.
bool IsLogixModel(int model);
bool IsPcccModel(int model);
bool IsGatewayModel(int model);
bool IsDhPlusGatewayModel(int model);
bool IsControlNetGatewayModel(int model);
bool IsEniLogixModel(int model);
bool IsEniPcccModel(int model);
bool IsMicroLogixEipModel(int model);
bool IsPlc5Model(int model);
bool IsSlcModel(int model);
bool IsSlcModularModel(int model);
bool IsMicroLogixModel(int model);

bool IsLogixModelName(std::u16string_view name);
bool IsSlcModularModelName(std::u16string_view name);

}  // namespace nx::cipnet

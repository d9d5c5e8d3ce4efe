// What the test driver tells about itself, for the tests that check it.
#pragma once

#include "drivers/vallib_3/channel_port.h"
#include "platform/win/types.h"

namespace test_driver {

inline constexpr const char16_t* kDriverName = u"Test Driver";
inline constexpr const char16_t* kFamilyName = u"Test Family";
inline constexpr const char16_t* kModelName = u"Test Model";
inline constexpr DWORD kMaxChannels = 16;
inline constexpr DWORD kDriverId = 9999;
inline constexpr DWORD kFamilyId = 99;
inline constexpr DWORD kBlockBufferSize = 32;
// The module's file name, and its version text as the driver logs it at its first start.
inline constexpr const char16_t* kModuleFileName = u"test_driver_u.dll";
inline constexpr const char16_t* kVersionText = u"Test Driver V1.2.3.4 - U";

// The export through which a test puts its port factory in place.
inline constexpr const char* kSetPortFactoryExport = "TestDriverSetPortFactory";
using SetPortFactoryFunction = void (*)(CChannelPortFactory* factory);

}  // namespace test_driver

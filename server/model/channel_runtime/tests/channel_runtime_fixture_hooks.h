// The stand-in driver module of the channel runtime tests (channel_runtime_fixture_driver.cpp)
// answers as the record fixture does (record_fixture_hooks.h) and, beyond that, starts,
// writes, checks device IDs and generates tags through these hooks.
#pragma once

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CChannel;
class CDevice;
class CTag;

struct ChannelRuntimeFixtureHooks {
  // Changes the information block the record hooks filled.
  void (*adjustDriverInfo)(BYTE* block) = nullptr;
  int (*start)() = nullptr;
  void (*createContext)(CChannel* channel) = nullptr;
  void (*deleteContext)(CChannel* channel) = nullptr;
  int (*stop)() = nullptr;
  int (*writeTag)(CTag* tag, VARIANT* value, DWORD handle) = nullptr;
  int (*isDeviceIDValid)(CChannel* channel, CDevice* device, const WCHAR* model, CString& id, CString* error) = nullptr;
  void (*autoGenerateTagDatabase)(CChannel* channel, CDevice* device) = nullptr;
};

// The module's export that installs the hooks (null: none).
using SetChannelRuntimeFixtureHooksEntry = void (*)(const ChannelRuntimeFixtureHooks* hooks);
inline constexpr char kSetChannelRuntimeFixtureHooksName[] = "fixture_SetRuntimeHooks";

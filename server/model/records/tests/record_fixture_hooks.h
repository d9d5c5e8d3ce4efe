// The stand-in driver module of the channel and device tests (record_fixture_driver.cpp)
// answers through these hooks, which the test process installs: the information block,
// the models, custom properties, the device ID check and the enable-state notification are
// the test's to give.
#pragma once

#include "platform/win/types.h"

class CChannel;
class CCustomProp;
class CDevice;
class CModelInfo;
class CString;
class CTableObj;

struct RecordFixtureHooks {
  // Fills the 1308-byte information block; 1 when filled.
  int (*getDriverInfo)(BYTE* block) = nullptr;
  int (*getModelInfo)(int index, CModelInfo* info) = nullptr;
  CCustomProp* (*createCustomProp)(CTableObj* record, CCustomProp* source) = nullptr;
  void (*onDeviceEnableStateChanged)(CChannel* channel, CDevice* device, bool enabled) = nullptr;
  int (*isDeviceIdValid)(CChannel* channel, const WCHAR* model, CString& id, CString* errorText) = nullptr;
};

// The module's export that installs the hooks (null: none).
using SetRecordFixtureHooksEntry = void (*)(const RecordFixtureHooks* hooks);
inline constexpr char kSetRecordFixtureHooksName[] = "fixture_SetRecordHooks";

// A stand-in driver module for the channel and device tests: it exports the entry points a
// driver module must have and forwards the few the records use to the hooks the test
// installed. Everything else answers as a driver that does nothing.
#include <atomic>

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/records/tests/fixture_module_export.h"
#include "server/model/records/tests/record_fixture_hooks.h"

class CDriverPageEntry;
class CFile;
class CStringArray;
class CTag;
class CXmlFile;

namespace {

std::atomic<const RecordFixtureHooks*> g_hooks{nullptr};

const RecordFixtureHooks* Hooks() { return g_hooks.load(); }

}  // namespace

FIXTURE_EXPORT void fixture_SetRecordHooks(const RecordFixtureHooks* hooks) { g_hooks = hooks; }

FIXTURE_EXPORT int fn_GetDriverInfo(BYTE* block) {
  const RecordFixtureHooks* hooks = Hooks();
  return hooks != nullptr && hooks->getDriverInfo != nullptr ? hooks->getDriverInfo(block) : 0;
}

FIXTURE_EXPORT int fn_GetModelInfo(int index, CModelInfo* info) {
  const RecordFixtureHooks* hooks = Hooks();
  return hooks != nullptr && hooks->getModelInfo != nullptr ? hooks->getModelInfo(index, info) : 0;
}

FIXTURE_EXPORT CCustomProp* fn_CreateCustomProp(CTableObj* record, CCustomProp* source) {
  const RecordFixtureHooks* hooks = Hooks();
  return hooks != nullptr && hooks->createCustomProp != nullptr ? hooks->createCustomProp(record, source) : nullptr;
}

FIXTURE_EXPORT void fn_OnDeviceEnableStateChanged(CChannel* channel, CDevice* device, bool enabled) {
  const RecordFixtureHooks* hooks = Hooks();
  if (hooks != nullptr && hooks->onDeviceEnableStateChanged != nullptr) {
    hooks->onDeviceEnableStateChanged(channel, device, enabled);
  }
}

FIXTURE_EXPORT int fn_IsAddressValid(CDevice*, CString&, int&, int&, bool, bool) { return 1; }
FIXTURE_EXPORT const WCHAR* fn_GetLastAddressError() { return u""; }
FIXTURE_EXPORT int fn_IsDeviceIDValid(CChannel* channel, const WCHAR* model, CString& id, CString* errorText) {
  const RecordFixtureHooks* hooks = Hooks();
  return hooks != nullptr && hooks->isDeviceIdValid != nullptr ? hooks->isDeviceIdValid(channel, model, id, errorText)
                                                               : 0;
}
FIXTURE_EXPORT int fn_GetModelIndex(const WCHAR*) { return 0; }
FIXTURE_EXPORT void fn_GetRuntimeFileDependencies(CStringArray*) {}
FIXTURE_EXPORT void fn_AssignChannelPropSheet(CDriverPageEntry*) {}
FIXTURE_EXPORT int fn_AssignDevicePropSheet(CDriverPageEntry*) { return 0; }
FIXTURE_EXPORT void fn_StartScan(CTag*) {}
FIXTURE_EXPORT void fn_StopScan(CTag*) {}
FIXTURE_EXPORT void fn_Rescan(CTag*) {}
FIXTURE_EXPORT int fn_AddTag(CTag*) { return 0; }
FIXTURE_EXPORT int fn_RemoveTag(CTag*) { return 1; }
FIXTURE_EXPORT int fn_WriteTag(CTag*, VARIANT*, DWORD) { return 0; }
FIXTURE_EXPORT void fn_AutoGenerateTagDatabase(CChannel*, CDevice*) {}
FIXTURE_EXPORT int fn_Start(HINSTANCE, HWND) { return 0; }
FIXTURE_EXPORT int fn_Stop() { return 1; }
FIXTURE_EXPORT void fn_CreateContext(CChannel*) {}
FIXTURE_EXPORT void fn_DeleteContext(CChannel*) {}

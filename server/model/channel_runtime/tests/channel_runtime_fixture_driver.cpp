// A stand-in driver module for the channel runtime tests: the record fixture's answers for
// the driver information, models and custom properties, and hooks of the test for starting,
// stopping, writing, checking device IDs and generating tags. Without a hook it answers as a
// driver that starts and does nothing else.
#include <atomic>

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/channel_runtime/tests/channel_runtime_fixture_hooks.h"
#include "server/model/records/tests/fixture_module_export.h"
#include "server/model/records/tests/record_fixture_hooks.h"

// Forward declarations are enough here, since the exports pass these types on as pointers and
// never look inside them.
class CDriverPageEntry;
class CStringArray;
class CTag;

namespace {

// The module keeps only the pointers, so the hook structures belong to the test and must stay
// alive until they are replaced or set to null. The atomics cover the pointers for calls from
// other threads, not the fields behind them.
std::atomic<const RecordFixtureHooks*> g_recordHooks{nullptr};
std::atomic<const ChannelRuntimeFixtureHooks*> g_runtimeHooks{nullptr};

// The hook when the test gave one.
template <typename Hook>
Hook RuntimeHook(Hook ChannelRuntimeFixtureHooks::*member) {
  // Loads the pointer once, so the null check and the member access use the same structure even if
  // the test installs another one in between. The result is null both without a structure and with
  // an unset member.
  const ChannelRuntimeFixtureHooks* hooks = g_runtimeHooks.load();
  return hooks != nullptr ? hooks->*member : nullptr;
}

template <typename Hook>
Hook RecordHook(Hook RecordFixtureHooks::*member) {
  const RecordFixtureHooks* hooks = g_recordHooks.load();
  return hooks != nullptr ? hooks->*member : nullptr;
}

}  // namespace

// Installing null takes the hooks away, and the exports fall back to their fixed answers.
FIXTURE_EXPORT void fixture_SetRecordHooks(const RecordFixtureHooks* hooks) { g_recordHooks = hooks; }
FIXTURE_EXPORT void fixture_SetRuntimeHooks(const ChannelRuntimeFixtureHooks* hooks) { g_runtimeHooks = hooks; }

// The record hook has to fill the block first, since adjustDriverInfo only changes what is there.
// Without a record hook, or when it returns 0, the adjustment is skipped and the module reports no
// driver information.
FIXTURE_EXPORT int fn_GetDriverInfo(BYTE* block) {
  auto hook = RecordHook(&RecordFixtureHooks::getDriverInfo);
  if (hook == nullptr || hook(block) == 0) return 0;
  if (auto adjust = RuntimeHook(&ChannelRuntimeFixtureHooks::adjustDriverInfo)) adjust(block);
  return 1;
}

// Returns 0 without a hook, leaving info untouched.
FIXTURE_EXPORT int fn_GetModelInfo(int index, CModelInfo* info) {
  auto hook = RecordHook(&RecordFixtureHooks::getModelInfo);
  return hook != nullptr ? hook(index, info) : 0;
}

FIXTURE_EXPORT CCustomProp* fn_CreateCustomProp(CTableObj* record, CCustomProp* source) {
  auto hook = RecordHook(&RecordFixtureHooks::createCustomProp);
  return hook != nullptr ? hook(record, source) : nullptr;
}

FIXTURE_EXPORT void fn_OnDeviceEnableStateChanged(CChannel* channel, CDevice* device, bool enabled) {
  if (auto hook = RecordHook(&RecordFixtureHooks::onDeviceEnableStateChanged)) hook(channel, device, enabled);
}

// Accepts every ID when the test gave no hook.
FIXTURE_EXPORT int fn_IsDeviceIDValidEx(CChannel* channel, CDevice* device, const WCHAR* model, CString& id,
                                        CString* error) {
  auto hook = RuntimeHook(&ChannelRuntimeFixtureHooks::isDeviceIDValid);
  return hook != nullptr ? hook(channel, device, model, id, error) : 1;
}
// The form without a device goes through the same hook with a null device, so a hook must not
// assume that it gets one.
FIXTURE_EXPORT int fn_IsDeviceIDValid(CChannel* channel, const WCHAR* model, CString& id, CString* error) {
  return fn_IsDeviceIDValidEx(channel, nullptr, model, id, error);
}

// Without a hook the answer is 0, which a caller of CChannel::WriteTag sees as a refused write.
FIXTURE_EXPORT int fn_WriteTag(CTag* tag, VARIANT* value, DWORD handle) {
  auto hook = RuntimeHook(&ChannelRuntimeFixtureHooks::writeTag);
  return hook != nullptr ? hook(tag, value, handle) : 0;
}

// Without a hook the request is dropped and no result follows, so the device would keep its place
// in the channel's generation queue.
FIXTURE_EXPORT void fn_AutoGenerateTagDatabase(CChannel* channel, CDevice* device) {
  if (auto hook = RuntimeHook(&ChannelRuntimeFixtureHooks::autoGenerateTagDatabase)) hook(channel, device);
}

// The hook gets neither the instance nor the window. The default 1 lets the channel start; a hook
// that returns 0 refuses the start.
FIXTURE_EXPORT int fn_Start(HINSTANCE, HWND) {
  auto hook = RuntimeHook(&ChannelRuntimeFixtureHooks::start);
  return hook != nullptr ? hook() : 1;
}

FIXTURE_EXPORT int fn_Stop() {
  auto hook = RuntimeHook(&ChannelRuntimeFixtureHooks::stop);
  return hook != nullptr ? hook() : 1;
}

// The context calls lie inside the start and stop calls: a started and stopped channel gives
// start, create, delete, stop.
FIXTURE_EXPORT void fn_CreateContext(CChannel* channel) {
  if (auto hook = RuntimeHook(&ChannelRuntimeFixtureHooks::createContext)) hook(channel);
}

FIXTURE_EXPORT void fn_DeleteContext(CChannel* channel) {
  if (auto hook = RuntimeHook(&ChannelRuntimeFixtureHooks::deleteContext)) hook(channel);
}

// From here on the answers are fixed, as no hook exists for them. This one accepts any address and
// leaves the reference parameters as they were.
FIXTURE_EXPORT int fn_IsAddressValid(CDevice*, CString&, int&, int&, bool, bool) { return 1; }
FIXTURE_EXPORT const WCHAR* fn_GetLastAddressError() { return u""; }
FIXTURE_EXPORT int fn_GetModelIndex(const WCHAR*) { return 0; }
FIXTURE_EXPORT void fn_GetRuntimeFileDependencies(CStringArray*) {}
FIXTURE_EXPORT void fn_AssignChannelPropSheet(CDriverPageEntry*) {}
FIXTURE_EXPORT int fn_AssignDevicePropSheet(CDriverPageEntry*) { return 0; }
FIXTURE_EXPORT void fn_StartScan(CTag*) {}
FIXTURE_EXPORT void fn_StopScan(CTag*) {}
FIXTURE_EXPORT void fn_Rescan(CTag*) {}
FIXTURE_EXPORT int fn_AddTag(CTag*) { return 0; }
FIXTURE_EXPORT int fn_RemoveTag(CTag*) { return 1; }

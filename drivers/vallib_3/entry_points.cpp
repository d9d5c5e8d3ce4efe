// The entry points: each turns the server's call into work on the driver object, its
// contexts and scan records, or into a call of the driver's hook. Apart from fn_CreateContext,
// whose failure the server expects as an exception, none lets an exception out: it becomes
// the entry point's failure result and an internal-error message.
#include "drivers/vallib_3/entry_points.h"

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_database_container.h"
#include "drivers/vallib_3/channel_context.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_module.h"
#include "drivers/vallib_3/entry_guard.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/bytes/byte_reader.h"

namespace {

// Set as the last step of fn_Start and cleared in fn_Stop before the teardown begins. DllMain
// reads it through IsDriverStarted to decide whether a release of the module has to stop the
// driver first.
std::atomic<bool> g_started{false};
// True while fn_Stop tears the driver down, whether or not a step of the teardown throws.
std::atomic<bool> g_stopping{false};
// The version text is logged at the first start of the module in the process.
std::atomic<bool> g_versionPending{true};

constexpr int kVersionEventType = 0;
constexpr int kContainerGrowStep = 64;

// The tag's driver ID is the address of its scan record stored as a number. A null tag or an ID of
// zero gives null, which the tag calls below take as a tag without a record.
CScanTag* RecordOf(CTag* tag) { return tag != nullptr ? reinterpret_cast<CScanTag*>(tag->GetDriverID()) : nullptr; }

// The channel whose context holds the tag: the owner of the tag's table, or when that is a
// device, the owner of the device's table.
CTableObj* OwningChannel(CTag* tag) {
  // One step up is enough: for a tag in a device the parent is the device and its parent the
  // channel, while for a tag directly in a channel the parent is already the result. A tag without
  // a parent gives null.
  CTableObj* owner = tag->GetParent();
  if (owner != nullptr && owner->GetType() == kRecordDevice) owner = owner->GetParent();
  return owner;
}

// Reports the failure through the same call that delivers tags: a container with no tags added,
// marked failed and carrying text 2016. The container lives on this stack frame, so it exists only
// until OnAddTags returns.
void HandOverFailedGeneration(CChannel* channel, CDevice* device) {
  CTagDatabaseContainer tags(kContainerGrowStep);
  CString message;
  message.LoadString(nx::framework_strings::kTagGenerationFailed);
  tags.SetDevice(device);
  tags.SetFailed(true);
  tags.SetMessageText(message);
  channel->OnAddTags(&tags);
}

}  // namespace

bool IsDriverStarted() { return g_started.load(); }
bool IsDriverStopping() { return g_stopping.load(); }

// The result is the argument itself and so does not show whether it was kept: without a driver
// object nothing stores it. The same holds for the three setters that follow.
NX_DRIVER_EXPORT fnDriverLogMsg fn_SetLogMessageCallback(fnDriverLogMsg callback) {
  if (CDriverModule* module = GetDriverModule()) module->Callbacks().log.store(callback);
  return callback;
}

NX_DRIVER_EXPORT fnDriverGetChannel fn_SetDriverGetChannelCallback(fnDriverGetChannel callback) {
  if (CDriverModule* module = GetDriverModule()) module->Callbacks().getChannel.store(callback);
  return callback;
}

NX_DRIVER_EXPORT fnDriverShowHelp fn_SetDriverShowHelpCallback(fnDriverShowHelp callback) {
  if (CDriverModule* module = GetDriverModule()) module->Callbacks().showHelp.store(callback);
  return callback;
}

NX_DRIVER_EXPORT fnResolveHostByName fn_SetAsyncHostResolverCallback(fnResolveHostByName callback) {
  if (CDriverModule* module = GetDriverModule()) module->Callbacks().resolveHost.store(callback);
  return callback;
}

NX_DRIVER_EXPORT int fn_GetDriverInfo(BYTE* block) {
  CDriverModule* const module = GetDriverModule();
  if (module == nullptr || block == nullptr) return 0;
  nx::bytes::ByteReader sizeWord(block, sizeof(DWORD));
  DWORD size = 0;
  // The size is checked before anything is written, because the copy below fills 1308 bytes
  // whatever the caller allocated. A block that announces another size is left as it was.
  if (!sizeWord.u32le(size) || size != kDriverInfoSize) return 0;
  return Guarded(0, [&] {
    // The block is built in a buffer of its own first, so an exception while it is being written
    // leaves the caller's memory unchanged.
    std::vector<std::uint8_t> bytes;
    WriteDriverInfo(bytes, module->GetDriverInfo());
    std::memcpy(block, bytes.data(), kDriverInfoSize);
    return 1;
  });
}

NX_DRIVER_EXPORT int fn_GetModelInfo(int index, CModelInfo* info) {
  return Guarded(0, [&] { return DescribedModelInfo(index, info); });
}

NX_DRIVER_EXPORT int fn_GetModelIndex(const WCHAR* modelName) {
  // The result is an index, so failure is -1 here and not the 0 of the neighbouring calls.
  return Guarded(-1, [&] { return DescribedModelIndex(modelName); });
}

NX_DRIVER_EXPORT int fn_IsDeviceIDValid(CChannel* channel, const WCHAR* modelName, CString& deviceId,
                                        CString* errorText) {
  return Guarded(0, [&] { return drv_IsDeviceIDValid(channel, modelName, deviceId, errorText); });
}

NX_DRIVER_EXPORT int fn_DescribeDeviceId(const WCHAR* modelName, const WCHAR* deviceId, CString& target,
                                         CString& howToType) {
  if (modelName == nullptr || deviceId == nullptr) return 0;
  return Guarded(0, [&] {
    DeviceIdWords words = drv_DescribeDeviceId(modelName, deviceId);
    // One text is enough to count as a description. With a target but no typing hint the result is
    // 1 and howToType is overwritten with an empty string; with neither, both outputs keep their
    // old contents.
    if (words.target.IsEmpty() && words.howToType.IsEmpty()) return 0;
    target = words.target;
    howToType = words.howToType;
    return 1;
  });
}

NX_DRIVER_EXPORT CCustomProp* fn_CreateCustomProp(CTableObj* record, CCustomProp* source) {
  if (record == nullptr) return nullptr;
  // The cast fixes the guard's result type, which is deduced from this argument: a bare nullptr
  // would make it std::nullptr_t, to which the hooks' pointer cannot be converted.
  return Guarded(static_cast<CCustomProp*>(nullptr), [&] {
    return record->GetType() == kRecordChannel ? drv_CreateChannelCustomProp(record, source)
                                               : drv_CreateDeviceCustomProp(record, source);
  });
}

NX_DRIVER_EXPORT void fn_AssignChannelPropSheet(CDriverPageEntry* pageEntry) {
  Guarded([&] { drv_AssignChannelPropSheet(pageEntry); });
}

NX_DRIVER_EXPORT int fn_AssignDevicePropSheet(CDriverPageEntry* pageEntry) {
  return Guarded(0, [&] { return drv_AssignDevicePropSheet(pageEntry); });
}

NX_DRIVER_EXPORT void fn_GetRuntimeFileDependencies(CStringArray* files) {
  Guarded([&] { AddDescribedRuntimeFiles(files); });
}

NX_DRIVER_EXPORT int fn_Start(HINSTANCE, HWND) {
  CDriverModule* const module = GetDriverModule();
  if (module == nullptr) return 0;
  // Start uses its own try blocks instead of Guarded, so that a failure is logged as message 1004
  // and the second step can undo the first.
  try {
    StartDescribedDriver();
  } catch (...) {
    FwLogMessage(nx::framework_strings::kDriverFailedToInitialize);
    return 0;
  }
  try {
    // The timer comes after the driver, so ticks begin when the driver is ready. If the timer
    // fails, the driver just started is stopped again and the start can be repeated.
    module->StartTimer();
  } catch (...) {
    StopDescribedDriver();
    FwLogMessage(nx::framework_strings::kDriverFailedToInitialize);
    return 0;
  }
  // A failed start returns before this point and leaves the version text for the next one. The
  // exchange lets a single caller see true, so a start, stop and start again log it once.
  if (g_versionPending.exchange(false)) module->LogText(module->GetVersionText(), kVersionEventType);
  g_started.store(true);
  return 1;
}

NX_DRIVER_EXPORT int fn_Stop() {
  CDriverModule* const module = GetDriverModule();
  if (module == nullptr || !g_started.load()) return 0;
  // Stopping is raised before started is cleared, so a thread that finds the driver no longer
  // started can already see that it is stopping.
  g_stopping.store(true);
  g_started.store(false);
  Guarded([&] {
    // Start is undone in reverse: the timer that ticks the contexts goes first, then the contexts,
    // then the driver they work with. An exception skips the steps after it and is logged; the
    // result of fn_Stop is 1 all the same.
    module->StopTimer();
    module->DeleteAllContexts();
    StopDescribedDriver();
  });
  g_stopping.store(false);
  return 1;
}

NX_DRIVER_EXPORT void fn_CreateContext(CChannel* channel) {
  CDriverModule* const module = GetDriverModule();
  if (module == nullptr) throw std::runtime_error("the driver module is not loaded");
  // No channel, no context: a context without one would be found for every tag without a
  // device and ticked with nothing to ask.
  if (channel == nullptr) return;
  module->CreateContext(channel);
}

NX_DRIVER_EXPORT void fn_DeleteContext(CChannel* channel) {
  CDriverModule* const module = GetDriverModule();
  if (module == nullptr) return;
  Guarded([&] { module->DeleteContext(channel); });
}

NX_DRIVER_EXPORT void fn_AutoGenerateTagDatabase(CChannel* channel, CDevice* device) {
  CDriverModule* const module = GetDriverModule();
  if (module == nullptr || channel == nullptr) return;
  // False covers two cases: the channel has no context, or the call threw and the guard supplied
  // its failure result. Both lead to the failure report below.
  const bool passedOn = Guarded(false, [&] {
    return module->WithContextOf(channel, [&](CChannelContext& context) { context.AutoGenerateTagDatabase(device); });
  });
  // The server waits in OnAddTags for its user-interface thread, which may need the
  // context lock: the failure goes out after the lock is released.
  if (!passedOn) Guarded([&] { HandOverFailedGeneration(channel, device); });
}

NX_DRIVER_EXPORT void fn_OnDeviceEnableStateChanged(CChannel* channel, CDevice* device, bool enabled) {
  CDriverModule* const module = GetDriverModule();
  if (module == nullptr || channel == nullptr) return;
  Guarded([&] {
    module->WithContextOf(channel,
                          [&](CChannelContext& context) { context.OnDeviceEnableStateChanged(device, enabled); });
  });
}

NX_DRIVER_EXPORT int fn_AddTag(CTag* tag) {
  CDriverModule* const module = GetDriverModule();
  if (module == nullptr || tag == nullptr) return 0;
  return Guarded(0, [&] {
    // Stays null when no context is found for the channel or the table makes no record, and the
    // server then gets 0.
    CScanTag* record = nullptr;
    module->WithContextOf(OwningChannel(tag),
                          [&](CChannelContext& context) { record = context.GetTagTable().AddTag(tag); });
    return record != nullptr ? 1 : 0;
  });
}

NX_DRIVER_EXPORT int fn_RemoveTag(CTag* tag) {
  // The record knows its context, so this and the later tag calls need no search by channel as
  // fn_AddTag does.
  CScanTag* const record = RecordOf(tag);
  if (record == nullptr) return 1;  // never added: nothing to remove
  // An exception also gives 0, which the caller reads as a removal to try again.
  return Guarded(0, [&] { return record->context->QueueRemoveTag(record); });
}

NX_DRIVER_EXPORT int fn_WriteTag(CTag* tag, VARIANT* value, DWORD handle) {
  CScanTag* const record = RecordOf(tag);
  // The value is dereferenced below, so a null one is refused here, as is a tag without a record.
  if (record == nullptr || value == nullptr) return 0;
  return Guarded(0, [&] { return record->context->QueueWrite(record, *value, handle); });
}

NX_DRIVER_EXPORT void fn_StartScan(CTag* tag) {
  // Starts are counted, not switched: two starts need two calls of fn_StopScan to bring the count
  // back to where it was.
  if (CScanTag* const record = RecordOf(tag))
    Guarded([&] { record->context->GetTagTable().AdjustScanCount(record, 1); });
}

NX_DRIVER_EXPORT void fn_StopScan(CTag* tag) {
  if (CScanTag* const record = RecordOf(tag))
    Guarded([&] { record->context->GetTagTable().AdjustScanCount(record, -1); });
}

NX_DRIVER_EXPORT void fn_Rescan(CTag* tag) {
  if (CScanTag* const record = RecordOf(tag)) Guarded([&] { record->context->GetTagTable().Rescan(record); });
}

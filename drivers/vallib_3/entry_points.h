// The entry points every driver module exports, with C linkage, and through which alone the
// server (or the driver test host) drives it. The module's load entry, DllMain, builds the
// driver object; these calls then work on it. Besides them a driver exports nothing.
//
// The context of a tag is the scan tag record fn_AddTag made for it, which the server's tag
// keeps (CTag::GetDriverID).
#pragma once

#include "drivers/vallib_3/server_callbacks.h"
#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CChannel;
class CCustomProp;
class CDevice;
class CDriverPageEntry;
class CModelInfo;
class CStringArray;
class CTableObj;
class CTag;

#define NX_DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

// Each setter stores the callback and returns it.
NX_DRIVER_EXPORT fnDriverLogMsg fn_SetLogMessageCallback(fnDriverLogMsg callback);
NX_DRIVER_EXPORT fnDriverGetChannel fn_SetDriverGetChannelCallback(fnDriverGetChannel callback);
NX_DRIVER_EXPORT fnDriverShowHelp fn_SetDriverShowHelpCallback(fnDriverShowHelp callback);
NX_DRIVER_EXPORT fnResolveHostByName fn_SetAsyncHostResolverCallback(fnResolveHostByName callback);

// `block` is a 1308-byte driver information block (driver_info.h) whose first 32-bit word
// must be 1308: then the whole block is written over it and the result is 1. Otherwise 0,
// and nothing is written.
NX_DRIVER_EXPORT int fn_GetDriverInfo(BYTE* block);
NX_DRIVER_EXPORT int fn_GetModelInfo(int index, CModelInfo* info);
NX_DRIVER_EXPORT int fn_GetModelIndex(const WCHAR* modelName);
NX_DRIVER_EXPORT int fn_IsDeviceIDValid(CChannel* channel, const WCHAR* modelName, CString& deviceId,
                                        CString* errorText);
// The ID in words (drv_DescribeDeviceId, driver_hooks.h): 1 when the driver says anything.
NX_DRIVER_EXPORT int fn_DescribeDeviceId(const WCHAR* modelName, const WCHAR* deviceId, CString& target,
                                         CString& howToType);
// Trims the address (the caller's string changes) and checks it: 0 when valid, else a
// check code (driver_hooks.h) whose message fn_GetLastAddressError returns afterwards.
// `dataType` and `access` are in and out. With `showHelp` the message is shown with an
// offer of the model's help; with `retryDefault` a bad data type is retried as Default.
NX_DRIVER_EXPORT int fn_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access, bool showHelp,
                                       bool retryDefault);
// The message of the last address check; empty after a valid address.
NX_DRIVER_EXPORT const WCHAR* fn_GetLastAddressError();
// A channel record (type 0) gets the driver's channel property, any other its device
// property; copied from `source` when given.
NX_DRIVER_EXPORT CCustomProp* fn_CreateCustomProp(CTableObj* record, CCustomProp* source);
NX_DRIVER_EXPORT void fn_AssignChannelPropSheet(CDriverPageEntry* pageEntry);
NX_DRIVER_EXPORT int fn_AssignDevicePropSheet(CDriverPageEntry* pageEntry);
NX_DRIVER_EXPORT void fn_GetRuntimeFileDependencies(CStringArray* files);

// 1 when the driver and its timer thread started, else 0 (logged).
NX_DRIVER_EXPORT int fn_Start(HINSTANCE serverInstance, HWND mainWindow);
// 0 when not started; else stops the timer, deletes every context, stops the driver: 1.
NX_DRIVER_EXPORT int fn_Stop();
// Lets an exception through when the driver has no room for the channel.
NX_DRIVER_EXPORT void fn_CreateContext(CChannel* channel);
NX_DRIVER_EXPORT void fn_DeleteContext(CChannel* channel);
NX_DRIVER_EXPORT void fn_AutoGenerateTagDatabase(CChannel* channel, CDevice* device);
// The device of the channel was enabled or disabled (drv_OnDeviceEnableStateChanged); nothing
// for a channel the driver has no context of.
NX_DRIVER_EXPORT void fn_OnDeviceEnableStateChanged(CChannel* channel, CDevice* device, bool enabled);

// 1 when the tag got a scan record.
NX_DRIVER_EXPORT int fn_AddTag(CTag* tag);
// 0 when the removal cannot be queued yet (the caller tries again).
NX_DRIVER_EXPORT int fn_RemoveTag(CTag* tag);
NX_DRIVER_EXPORT int fn_WriteTag(CTag* tag, VARIANT* value, DWORD handle);
NX_DRIVER_EXPORT void fn_StartScan(CTag* tag);
NX_DRIVER_EXPORT void fn_StopScan(CTag* tag);
NX_DRIVER_EXPORT void fn_Rescan(CTag* tag);

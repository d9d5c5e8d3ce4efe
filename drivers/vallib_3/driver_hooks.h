// The hooks that make a driver, beside its description (driver_description.h): the framework
// calls them. Every driver defines the slot hooks (drv_CreateChannel to drv_DecodeTagValue and
// drv_AutoGenerateTagDatabase, often through NX_FORWARD_SLOT_HOOKS); for the others the
// framework carries a default (hook_defaults.cpp), said with each, that a driver's own
// definition replaces. "Slot" is the number drv_CreateChannel returned for a channel.
//
// drv_Tick comes from the timer thread, drv_ReceiveByte from the port threads of the same
// channel, drv_DecodeTagValue from the thread that completes a block read (normally the
// timer thread within the driver's tick; a driver's own thread completes inside its slot's
// operation, channel_table.h); the rest come from the server's threads. The driver's channel
// table lock (channel_table.h) serialises the slot hooks.
#pragma once

#include "common/contract/driver_info.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CCustomProp;
class CDevice;
class CDriverPageEntry;
class CModelInfo;
class CScanTag;
class CStringArray;
class CTableObj;

// Address check codes of drv_IsAddressValid (and fn_IsAddressValid).
inline constexpr int kAddressValid = 0;
inline constexpr int kAddressSyntaxError = 1;  // any code not listed means a syntax error
inline constexpr int kAddressBadDataType = 2;
inline constexpr int kAddressReadOnly = 3;
inline constexpr int kAddressModelNotServed = 4;
inline constexpr int kAddressOutOfRange = 5;
inline constexpr int kAddressNotSupportedByModel = 6;
inline constexpr int kAddressBadArraySize = 7;
inline constexpr int kAddressNoArrays = 8;
inline constexpr int kAddressMissing = 9;

// Access values of an address check.
inline constexpr int kAccessReadOnly = 0;
inline constexpr int kAccessReadWrite = 1;
inline constexpr int kAccessDriverChooses = -1;

// Non-zero when the ID is valid; otherwise `errorText` (when not null) may explain why.
// Default: every ID is valid.
int drv_IsDeviceIDValid(CChannel* channel, const WCHAR* modelName, CString& deviceId, CString* errorText);
// A device ID of the model in words, for the ID pages, the new-device summary and the
// device's "not responding" event: where the driver's requests go (`target`, e.g. "unit 0 at
// 10.78.0.2"; empty when the text is no ID the driver takes) and how to type another ID
// (`howToType`). Default: the way to type an ID that the driver's description gives
// (DriverDescription::deviceIdHint), else nothing: the ID speaks for itself.
struct DeviceIdWords {
  CString target;
  CString howToType;
};
DeviceIdWords drv_DescribeDeviceId(const WCHAR* modelName, const WCHAR* deviceId);
// The address comes trimmed and not empty; array types come reduced to their base type.
// The hook may change the data type and the access, and on success writes the address's
// normal form back into `address`. Returns one of the codes above. Default: a syntax error.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access);
// Called from within drv_IsAddressValid as it refuses an address: why, in the driver's own words
// (which model takes the address, what a name may not hold); the framework adds it to its
// message of the code. The last reason given counts; a check without one keeps the message.
void FwExplainAddressRefusal(const CString& reason);
// The settings object of a new record, a copy of `source` when given. Default: none.
CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source);
CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source);
// The driver's pages. Default: none (0).
void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry);
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry);
// After the channel table is emptied; an exception means the driver cannot start.
// Default: nothing more.
void drv_Start();
// Called after every context is gone and the channel table is emptied; also when the start
// fails after drv_Start. Default: nothing more.
void drv_Stop();
// Slot 0 to 99 for the new channel, or -1 when none is free.
int drv_CreateChannel(CChannelContext* context, CChannel* channel);
void drv_DeleteChannel(int slot);
void drv_Tick(int slot, DWORD elapsedMs);
// One received byte; `pending` bytes of the same batch follow.
void drv_ReceiveByte(int slot, BYTE byte, DWORD pending);
// Fills the driver area and the address fields of a new record; 0 refuses the tag. Default:
// every tag refused.
int drv_ParseTagAddress(CScanTag* record);
// Decodes a block member's value from its block's data.
void drv_DecodeTagValue(int slot, CScanTag* record);
// The driver generates the device's tags later and hands them over with FwAddGeneratedTags.
void drv_AutoGenerateTagDatabase(int slot, CDevice* device);
// The server enabled or disabled a device of the slot's channel (fn_OnDeviceEnableStateChanged,
// from the server's thread; `device` may be null). Default: nothing.
void drv_OnDeviceEnableStateChanged(int slot, CDevice* device, bool enabled);

// The hooks that make a driver: every driver module defines each of these functions, and
// the framework calls them. "Slot" is the number drv_CreateChannel returned for a channel.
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

// The block comes zeroed, with the framework's defaults; non-zero accepts it, 0 makes the
// module's load fail.
int drv_GetDriverInfo(_tagDRIVERINFO* info);
// The model's index, or -1 for a name the driver does not serve.
int drv_GetModelIndex(const WCHAR* modelName);
// Non-zero when the record was filled.
int drv_GetModelInfo(int index, CModelInfo* info);
// Non-zero when the ID is valid; otherwise `errorText` (when not null) may explain why.
int drv_IsDeviceIDValid(CChannel* channel, const WCHAR* modelName, CString& deviceId, CString* errorText);
// The address comes trimmed and not empty; array types come reduced to their base type.
// The hook may change the data type and the access, and on success writes the address's
// normal form back into `address`. Returns one of the codes above.
int drv_IsAddressValid(CDevice* device, CString& address, int& dataType, int& access);
CCustomProp* drv_CreateChannelCustomProp(CTableObj* channel, CCustomProp* source);
CCustomProp* drv_CreateDeviceCustomProp(CTableObj* device, CCustomProp* source);
void drv_AssignChannelPropSheet(CDriverPageEntry* pageEntry);
int drv_AssignDevicePropSheet(CDriverPageEntry* pageEntry);
// Appends the names of files the driver needs at run time.
void drv_GetRuntimeFileDependencies(CStringArray* files);
// An exception means the driver cannot start.
void drv_Start();
// Called after every context is gone; also when the start fails after drv_Start.
void drv_Stop();
// Slot 0 to 99 for the new channel, or -1 when none is free.
int drv_CreateChannel(CChannelContext* context, CChannel* channel);
void drv_DeleteChannel(int slot);
void drv_Tick(int slot, DWORD elapsedMs);
// One received byte; `pending` bytes of the same batch follow.
void drv_ReceiveByte(int slot, BYTE byte, DWORD pending);
// Fills the driver area and the address fields of a new record; 0 refuses the tag.
int drv_ParseTagAddress(CScanTag* record);
// Decodes a block member's value from its block's data.
void drv_DecodeTagValue(int slot, CScanTag* record);
// The driver generates the device's tags later and hands them over with FwAddGeneratedTags.
void drv_AutoGenerateTagDatabase(int slot, CDevice* device);

// The driver services: what a driver's own code calls of the framework. They hand out
// requests, send frames, complete reads and writes (and so push values, qualities and
// write results into the server's tags), keep the device error state, log through the
// server, show help, read and write the driver's registry settings and convert BCD.
//
// Every driver of the system uses only the services below, by these names. Some older
// drivers knew a few of them by other names; those names are listed after the service
// and are not provided:
//
//   Requests
//     FwGetNextRequest      next write or due read of a channel
//     FwReleaseRequest      give a request back without a result
//                           (also known as FwCancelRequest, FwEndRequest, FwReleaseTag)
//     FwRescheduleRequest   give a read back and ask for it again at once
//     FwGetTagData          where a record's data is
//     FwGetBlockMemberCount, FwGetBlockMember
//                           the members of a block record, one taken at a time
//                           (also known as FwGetBlockTagCount, FwGetBlockTag)
//     FwAcquireBlock        a block record of a channel by block keys, taken busy
//     FwLockBlock           a block record of a channel by block index, taken busy
//                           (also known as FwGetBlock)
//     FwReleaseBlock        give back a record taken by the four services above
//                           (also known as FwUnlockBlock)
//   Read and write completion
//     FwTagUpdate, FwReadSucceeded, FwReadFailed, FwTagInvalidate, FwDeactivateTag,
//     FwIllegalAddress, FwCompleteWrite
//   Device state
//     FwSetDeviceError, FwUpdateDeviceErrorState,
//     FwGetDeviceErrorState (also known as FwIsDeviceInError)
//   Ports (of drivers whose port the framework owns)
//     FwSendData, FwSendChar (also known as FwSendByte), FwSetRTS, FwSetDTR, FwClosePort,
//     FwRequestBreak, FwGetCharTime
//   Messages, help and settings
//     FwLogMessage, FwLogMessageText, FwLogFormatted, FwLogText, FwMessageBox, FwShowHelp,
//     FwReadRegistryDword, FwWriteRegistryDword, FwReadRegistryString,
//     FwWriteRegistryString, FwGetResourceHandle
//   Channels and the server
//     FwGetChannel, FwGetChannelContext, FwAddGeneratedTags,
//     FwCallHostResolver (also known as FwResolveHost),
//     FwResolveHostAddresses (also known as FwResolveHostName)
//   Conversions
//     FwBcdToByte, FwBcdToWord, FwBcdToDword, FwByteToBcd, FwWordToBcd, FwDwordToBcd,
//     FwHexTextToInt (also known as HexToValue)
//
// Beside them a driver uses: CScanTag and CScanTag::GetDeviceName (scan/scan_tag.h),
// CChannelContext, CVariantValue, CByteBuffer, CRingBuffer, CExtensionDll
// (extension_dll.h), the optional scan hooks (scan/scan_hooks.h), the data type helpers
// GetDataTypeName, GetDataTypeSize, ParseDataTypeName and VarTypeToDataType
// (common/values/datatype.h), ReadFileString and WriteFileString
// (common/tables/file_string.h), CTagDatabaseContainer and CCustomProp (common/contract).
//
// Every service tolerates a missing port (0 result) and a missing server callback
// (nothing happens). Completion services take the scan tag table lock of the record's
// context; they may be called from the driver's tick and from port threads.
#pragma once

#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/mfc/cstring_array.h"
#include "platform/win/time.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;
class CTagDatabaseContainer;

// ---- Requests ----

// The channel's next request, marked in progress, or null (also on any failure inside).
// Kind 0: queued writes (at most the channel's maximum consecutive writes in a row), then
// due reads; 1: due reads only; 2: queued writes only.
CScanTag* FwGetNextRequest(CChannelContext* context, int kind);
// Gives a request back without a result: a write completes as failed (2012 logged), the
// in-progress marks are cleared and a read keeps its last value. A removal that came
// meanwhile is carried out by the next maintenance pass.
void FwReleaseRequest(CScanTag* record);
// Gives a read request back as FwReleaseRequest does and asks for an immediate read of it.
void FwRescheduleRequest(CScanTag* record);
// An array tag's element data, a block member's bytes inside its block buffer (the byte
// holding the bit for a bit-addressed member), else null.
void* FwGetTagData(CScanTag* record);
// The number of members of a block record's block; 0 for any other record.
int FwGetBlockMemberCount(CScanTag* block);
// The member at `index` (from 0) of a block record's block, marked in progress; null past
// the last member or for a record that is no block. Give it back with FwReleaseBlock.
CScanTag* FwGetBlockMember(CScanTag* block, int index);
// The block record whose block keys are these, marked in progress; null when the channel
// has no such block or it is busy. Give it back with FwReleaseBlock.
CScanTag* FwAcquireBlock(CChannelContext* context, DWORD blockKey1, DWORD blockKey2);
// The block record at `blockIndex`, marked in progress; null when there is none or it is
// busy. Give it back with FwReleaseBlock.
CScanTag* FwLockBlock(CChannelContext* context, int blockIndex);
// Gives back a record taken by FwGetBlockMember, FwAcquireBlock, FwLockBlock or
// FwGetNextRequest without completing anything: its in-progress marks are cleared.
void FwReleaseBlock(CScanTag* record);

// ---- Read completions (each also clears the record's immediate-served flag) ----

// Good value: the record's value goes to the server tag with the quality and time stamp
// given (null: the tag's defaults); with clearDeviceError the device leaves its error
// state.
void FwTagUpdate(CScanTag* record, bool clearDeviceError, const WORD* quality, const FILETIME* timestamp);
// A block's (or a member's block's) read succeeded: its members are decoded and delivered;
// any other record: FwTagUpdate without quality or time.
void FwReadSucceeded(CScanTag* record, bool clearDeviceError);
// The read failed: a block (or a member's block) fails all its members; any other record
// is invalidated. With updateDevice the device enters its error state (2001 logged when
// report is set and the state changes).
void FwReadFailed(CScanTag* record, bool report, bool updateDevice);
// Bad value for one tag: the server tag is invalidated while the record is active.
void FwTagInvalidate(CScanTag* record, const WORD* quality, const FILETIME* timestamp);
// Unless DisableDeactivateTag is set the record is deactivated (no longer read, its writes
// fail); then it is invalidated.
void FwDeactivateTag(CScanTag* record);
// The device refused the address: a block deactivates every member, any other record is
// deactivated; with DisableDeactivateTag set it is a plain read failure.
void FwIllegalAddress(CScanTag* record);

// ---- Write completion ----

// Handle for FwCompleteWrite: the record's own write handle or handle list.
inline constexpr DWORD kOwnWriteHandles = 0xFFFFFFFFu;

// Ends a write: the server tag hears the outcome once per handle (kOwnWriteHandles: the
// record's own handle, or every handle of a merged write); a failure with logFailure logs
// 2012; a success asks for an immediate read of an active tag. With updateDevice and the
// device's auto-demotion on, the device's error state becomes the opposite of success.
void FwCompleteWrite(CScanTag* record, bool success, bool logFailure, DWORD handle, bool updateDevice);

// ---- Device state ----

// FwUpdateDeviceErrorState for the record's device; with error and report on a channel
// whose port is the Ethernet encapsulation client, its socket is closed.
void FwSetDeviceError(CScanTag* record, bool error, bool report);
// Sets the device's error state; when it changes to error with report, logs 2001
// "Device '%s' is not responding." with the device's full name.
void FwUpdateDeviceErrorState(CDevice* device, bool error, bool report);
// The device's error state; FALSE for a null device.
BOOL FwGetDeviceErrorState(CDevice* device);

// ---- Ports ----

// Sends a frame on the channel's port (length 0: the zero-terminated 8-bit text); wait
// writes at once on a serial port. Bytes sent or queued; 0 without a port or on failure.
int FwSendData(CChannelContext* context, const void* data, DWORD length, bool wait, CDevice* device);
// Sends one character at once, ahead of queued output. 1 sent, 0 without a port.
int FwSendChar(CChannelContext* context, BYTE character, CDevice* device);
// Raise or drop RTS / DTR on the channel's serial port; 0 without a serial port.
int FwSetRTS(CChannelContext* context, bool raise);
int FwSetDTR(CChannelContext* context, bool raise);
// Closes the channel's port when it is open; the next send opens it again.
void FwClosePort(CChannelContext* context);
// Asks the serial port to hold a break for `characters` character times before its next
// transmission; the break's length in ms (at least 10, a multiple of 10), 0 without a port.
DWORD FwRequestBreak(CChannelContext* context, DWORD characters);
// One character's time on the channel's serial port in ms; 1.0 without an open port.
double FwGetCharTime(CChannelContext* context);

// ---- Messages, help and settings ----

// Logs text `id` of the driver's string table formatted with the arguments (at most 511
// characters); event type 2 for IDs 1000-1999, 1 for 2000-2999, 3 for 4000-4999, else 0.
// A missing text logs "<<Message text unavailable for ID '%d'>>". The callback's result.
int FwLogMessage(UINT id, ...);
// Logs `text`, message `id` already formatted (by code that also sends its messages elsewhere),
// cut and with the event type as FwLogMessage.
int FwLogMessageText(UINT id, const WCHAR* text);
// Logs a printf-style text of the caller (at most 511 characters) with event type 3.
int FwLogFormatted(const WCHAR* format, ...);
// Calls the log callback with the driver name, the text and the event type; 0 without one.
int FwLogText(const WCHAR* text, int eventType);
// Shows text `id` formatted as FwLogMessage does in a message box captioned with the
// driver name: stop icon for IDs 1000-1999, exclamation for 2000-2999, else information.
// The button pressed, -1 without a driver module.
int FwMessageBox(UINT id, ...);
// Calls the show-help callback with the driver name; 0 without one.
int FwShowHelp(UINT command, DWORD contextId);
// A REG_DWORD of the driver's registry key, or the default when the key or value is
// missing.
DWORD FwReadRegistryDword(const WCHAR* name, DWORD defaultValue);
// Writes a REG_DWORD under the driver's key, which must exist; false when it does not.
bool FwWriteRegistryDword(const WCHAR* name, DWORD value);
// A REG_SZ of the driver's key into `value`, or the default when the key or value is
// missing.
void FwReadRegistryString(const WCHAR* name, const WCHAR* defaultValue, CString& value);
// Writes a REG_SZ under the driver's key, which must exist; false when it does not.
bool FwWriteRegistryString(const WCHAR* name, const WCHAR* value);
// The driver module's handle (its string table and dialogs).
HINSTANCE FwGetResourceHandle();

// ---- Channels and the server ----

// The index-th (from 0) channel of this driver through the server; null past the last or
// without the callback.
CChannel* FwGetChannel(int index);
// The driver's index-th channel context; null past the last.
CChannelContext* FwGetChannelContext(int index);
// Hands generated tag definitions (or the container's failure) to the server through the
// context's channel; nothing for a null context.
void FwAddGeneratedTags(CChannelContext* context, CTagDatabaseContainer* container);
// Resolves a host name through the server's resolver within `timeoutMs`, appending every
// IPv4 address (network byte order) to `addresses`; the resolver's result (0 success), -1
// without a resolver or for a null host.
int FwCallHostResolver(const WCHAR* host, DWORD timeoutMs, std::vector<DWORD>& addresses);
// The host's IPv4 addresses as dotted texts in `addresses` (emptied first); true when the
// resolver succeeded with at least one address.
bool FwResolveHostAddresses(const WCHAR* host, DWORD timeoutMs, CStringArray& addresses);

// ---- Conversions ----

// Packed BCD to binary, digit by digit (nibbles above 9 are used as they are).
BYTE FwBcdToByte(BYTE bcd);
WORD FwBcdToWord(WORD bcd);
DWORD FwBcdToDword(DWORD bcd);
// Binary to packed BCD; a value above 99, 9999 or 99999999 gives 0 and sets the overflow
// flag (when given) to 1, else it is set to 0.
BYTE FwByteToBcd(BYTE value, BOOL* overflow);
WORD FwWordToBcd(WORD value, BOOL* overflow);
DWORD FwDwordToBcd(DWORD value, BOOL* overflow);
// `count` characters read as one hexadecimal number, most significant first: a character
// with bit 0x40 set counts as its code less 55, any other as its code less 48; no check.
DWORD FwHexTextToInt(const char* text, int count);

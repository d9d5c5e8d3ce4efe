// Telephony line functions in the shape of the 2.x line API, over this system's own line
// provider: each line device is an AT-command modem on a serial port (modem_lines.h says
// which). Only what the server's line manager uses is here.
//
// Handles are 32-bit numbers from tables (stale numbers find nothing). Requests that finish
// later (make call, answer, drop) return a positive request ID and are answered by a
// LINE_REPLY message; failures are negative LINEERR_ codes. Line messages reach the callback
// given to lineInitialize on the thread that called it, through that thread's message queue:
// the thread must serve its queue (GetMessage/DispatchMessage or PeekMessage).
//
// Variable-size structures start with dwTotalSize (set by the caller), dwNeededSize and
// dwUsedSize; texts and data follow the fixed part, located by size/offset pairs counted from
// the start of the structure. A structure too small for its fixed part gives
// LINEERR_STRUCTURETOOSMALL; one too small for the data gives success with dwNeededSize set.
#pragma once

#include "platform/win/types.h"

using HLINEAPP = DWORD;
using HLINE = DWORD;
using HCALL = DWORD;

// Messages.
inline constexpr DWORD LINE_CALLSTATE = 2;
inline constexpr DWORD LINE_CLOSE = 3;
inline constexpr DWORD LINE_LINEDEVSTATE = 8;
inline constexpr DWORD LINE_REPLY = 12;

// Call states (LINE_CALLSTATE dwParam1, LINECALLSTATUS::dwCallState).
inline constexpr DWORD LINECALLSTATE_IDLE = 0x1;
inline constexpr DWORD LINECALLSTATE_OFFERING = 0x2;
inline constexpr DWORD LINECALLSTATE_ACCEPTED = 0x4;
inline constexpr DWORD LINECALLSTATE_DIALING = 0x10;
inline constexpr DWORD LINECALLSTATE_BUSY = 0x40;
inline constexpr DWORD LINECALLSTATE_CONNECTED = 0x100;
inline constexpr DWORD LINECALLSTATE_DISCONNECTED = 0x4000;

// Disconnect modes (dwParam2 of a disconnected call state).
inline constexpr DWORD LINEDISCONNECTMODE_NORMAL = 0x1;
inline constexpr DWORD LINEDISCONNECTMODE_BUSY = 0x20;
inline constexpr DWORD LINEDISCONNECTMODE_NOANSWER = 0x40;
inline constexpr DWORD LINEDISCONNECTMODE_BADADDRESS = 0x80;
inline constexpr DWORD LINEDISCONNECTMODE_NODIALTONE = 0x1000;

inline constexpr DWORD LINEDEVSTATE_REINIT = 0x40000;
inline constexpr DWORD LINECALLPRIVILEGE_OWNER = 0x4;
inline constexpr DWORD LINECALLSELECT_CALL = 0x4;
inline constexpr DWORD LINEBEARERMODE_VOICE = 0x1;
inline constexpr DWORD LINEMEDIAMODE_DATAMODEM = 0x10;
inline constexpr DWORD LINEFEATURE_MAKECALL = 0x8;
inline constexpr DWORD LINEADDRESSMODE_ADDRESSID = 0x1;
inline constexpr DWORD LINEADDRFEATURE_MAKECALL = 0x2;
inline constexpr DWORD LINECALLPARAMFLAGS_IDLE = 0x2;
inline constexpr DWORD STRINGFORMAT_UNICODE = 0x3;
inline constexpr DWORD STRINGFORMAT_BINARY = 0x4;

// The one API version the provider speaks (1.4).
inline constexpr DWORD kTapiVersion14 = 0x00010004;

// Errors.
inline constexpr LONG LINEERR_ALLOCATED = static_cast<LONG>(0x80000001u);
inline constexpr LONG LINEERR_BADDEVICEID = static_cast<LONG>(0x80000002u);
inline constexpr LONG LINEERR_CALLUNAVAIL = static_cast<LONG>(0x80000007u);
inline constexpr LONG LINEERR_INCOMPATIBLEAPIVERSION = static_cast<LONG>(0x8000000Cu);
inline constexpr LONG LINEERR_INVALADDRESS = static_cast<LONG>(0x80000010u);
inline constexpr LONG LINEERR_INVALAPPHANDLE = static_cast<LONG>(0x80000015u);
inline constexpr LONG LINEERR_INVALCALLHANDLE = static_cast<LONG>(0x80000018u);
inline constexpr LONG LINEERR_INVALCALLSTATE = static_cast<LONG>(0x8000001Cu);
inline constexpr LONG LINEERR_INVALDEVICECLASS = static_cast<LONG>(0x80000023u);
inline constexpr LONG LINEERR_INVALLINEHANDLE = static_cast<LONG>(0x8000002Bu);
inline constexpr LONG LINEERR_INVALPARAM = static_cast<LONG>(0x80000032u);
inline constexpr LONG LINEERR_INVALPOINTER = static_cast<LONG>(0x80000035u);
inline constexpr LONG LINEERR_OPERATIONFAILED = static_cast<LONG>(0x80000048u);
inline constexpr LONG LINEERR_RESOURCEUNAVAIL = static_cast<LONG>(0x8000004Bu);
inline constexpr LONG LINEERR_STRUCTURETOOSMALL = static_cast<LONG>(0x8000004Du);

struct VARSTRING {
  DWORD dwTotalSize;
  DWORD dwNeededSize;
  DWORD dwUsedSize;
  DWORD dwStringFormat;
  DWORD dwStringSize;
  DWORD dwStringOffset;
};

struct LINEEXTENSIONID {
  DWORD dwExtensionID0, dwExtensionID1, dwExtensionID2, dwExtensionID3;
};

struct LINEDEVCAPS {
  DWORD dwTotalSize;
  DWORD dwNeededSize;
  DWORD dwUsedSize;
  DWORD dwPermanentLineID;
  DWORD dwStringFormat;
  DWORD dwLineNameSize;  // bytes, with the terminating null
  DWORD dwLineNameOffset;
  DWORD dwAddressModes;
  DWORD dwNumAddresses;
  DWORD dwBearerModes;
  DWORD dwMediaModes;
  DWORD dwLineFeatures;
};

struct LINEADDRESSSTATUS {
  DWORD dwTotalSize;
  DWORD dwNeededSize;
  DWORD dwUsedSize;
  DWORD dwNumInUse;
  DWORD dwNumActiveCalls;
  DWORD dwAddressFeatures;
};

struct LINETRANSLATEOUTPUT {
  DWORD dwTotalSize;
  DWORD dwNeededSize;
  DWORD dwUsedSize;
  DWORD dwDialableStringSize;  // bytes, with the terminating null
  DWORD dwDialableStringOffset;
};

struct LINECALLPARAMS {
  DWORD dwTotalSize;
  DWORD dwBearerMode;
  DWORD dwMinRate;
  DWORD dwMaxRate;
  DWORD dwMediaMode;
  DWORD dwCallParamFlags;
  DWORD dwAddressMode;
  DWORD dwAddressID;
};

struct LINECALLSTATUS {
  DWORD dwTotalSize;
  DWORD dwNeededSize;
  DWORD dwUsedSize;
  DWORD dwCallState;
  DWORD dwCallStateMode;
  DWORD dwCallPrivilege;
};

struct LINECALLINFO {
  DWORD dwTotalSize;
  DWORD dwNeededSize;
  DWORD dwUsedSize;
  HLINE hLine;
  DWORD dwLineDeviceID;
  DWORD dwAddressID;
  DWORD dwBearerMode;
  DWORD dwRate;  // the rate the modems connected at, bits per second
  DWORD dwMediaMode;
};

// hDevice is a line handle for line messages and a call handle for call messages; instance
// is the value given to lineOpen for the line (LINE_REPLY too: param1 is the request ID,
// param2 the result).
using LINECALLBACK = void (*)(DWORD hDevice, DWORD message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2,
                              DWORD_PTR param3);

LONG lineInitialize(HLINEAPP* app, HINSTANCE instance, LINECALLBACK callback, LPCWSTR appName, DWORD* numDevices);
LONG lineShutdown(HLINEAPP app);
LONG lineNegotiateAPIVersion(HLINEAPP app, DWORD deviceID, DWORD lowVersion, DWORD highVersion, DWORD* apiVersion,
                             LINEEXTENSIONID* extensionID);
LONG lineGetDevCapsW(HLINEAPP app, DWORD deviceID, DWORD apiVersion, DWORD extVersion, LINEDEVCAPS* caps);
LONG lineOpenW(HLINEAPP app, DWORD deviceID, HLINE* line, DWORD apiVersion, DWORD extVersion, DWORD_PTR instance,
               DWORD privileges, DWORD mediaModes, const LINECALLPARAMS* params);
LONG lineClose(HLINE line);
LONG lineGetAddressStatusW(HLINE line, DWORD addressID, LINEADDRESSSTATUS* status);
LONG lineTranslateAddressW(HLINEAPP app, DWORD deviceID, DWORD apiVersion, LPCWSTR addressIn, DWORD card,
                           DWORD translateOptions, LINETRANSLATEOUTPUT* output);
LONG lineMakeCallW(HLINE line, HCALL* call, LPCWSTR destAddress, DWORD countryCode, const LINECALLPARAMS* params);
LONG lineAnswer(HCALL call, LPCSTR userUserInfo, DWORD size);
LONG lineDrop(HCALL call, LPCSTR userUserInfo, DWORD size);
LONG lineDeallocateCall(HCALL call);
LONG lineGetCallStatus(HCALL call, LINECALLSTATUS* status);
LONG lineGetCallInfoW(HCALL call, LINECALLINFO* info);
// "comm/datamodem" with LINECALLSELECT_CALL on a connected call: a binary string whose first
// bytes are the HANDLE of the call's serial port (an nx::serial::SerialPort*), followed by the
// port's name. The handle stays the provider's; give it back with CloseCommHandle.
LONG lineGetIDW(HLINE line, DWORD addressID, HCALL call, DWORD select, VARSTRING* deviceID, LPCWSTR deviceClass);
LONG lineGetDevConfigW(DWORD deviceID, VARSTRING* deviceConfig, LPCWSTR deviceClass);
LONG lineSetDevConfigW(DWORD deviceID, LPCVOID deviceConfig, DWORD size, LPCWSTR deviceClass);
// The dialogs are answered by the line dialog answerer (modem_lines.h).
LONG lineConfigDialogEditW(DWORD deviceID, HWND owner, LPCWSTR deviceClass, LPCVOID deviceConfigIn, DWORD size,
                           VARSTRING* deviceConfigOut);
LONG lineTranslateDialogW(HLINEAPP app, DWORD deviceID, DWORD apiVersion, HWND owner, LPCWSTR addressIn);

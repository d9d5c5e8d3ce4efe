// The DDE management library in the shape the DDE server and the DDE client driver call it:
// instances, string handles, data handles, service names, conversations and transactions,
// all inside this process (several instances may talk to each other, on one thread or on
// several).
//
// Every instance belongs to the thread that initialised it. Its callback runs only on that
// thread, from that thread's message loop (GetMessageW/DispatchMessageW), or while that
// thread waits in a synchronous call of this library. Handles (instances, strings, data,
// conversations) are numbers from tables with generations, never addresses; they fit in
// 32 bits.
//
// Network DDE does not exist here. The unsuffixed names are the wide ones, as in a Unicode
// build.
#pragma once

#include <cstdint>

#include "platform/ui/clipboard_formats.h"
#include "platform/win/types.h"

namespace nx::dde {
struct StringHandleTag;
struct DataHandleTag;
struct ConversationHandleTag;
struct ConversationListHandleTag;
}  // namespace nx::dde

using HSZ = nx::dde::StringHandleTag*;
using HDDEDATA = nx::dde::DataHandleTag*;
using HCONV = nx::dde::ConversationHandleTag*;
using HCONVLIST = nx::dde::ConversationListHandleTag*;  // conversation lists are not made here

// The security a client asks for; carried with the conversation context and otherwise unused.
struct SECURITY_QUALITY_OF_SERVICE {
  DWORD Length;
  int ImpersonationLevel;
  BYTE ContextTrackingMode;
  BYTE EffectiveOnly;
};
inline constexpr int SecurityImpersonation = 2;

// The conversation context a client gives DdeConnect; the server's XTYP_CONNECT and
// XTYP_WILDCONNECT callbacks get a pointer to it in their first data argument. A client that
// gives none passes the default one: cb set, the Unicode code page, everything else zero but
// the quality of service (impersonation, effective only).
struct CONVCONTEXT {
  UINT cb;
  UINT wFlags;
  UINT wCountryID;
  int iCodePage;
  DWORD dwLangID;
  DWORD dwSecurity;
  SECURITY_QUALITY_OF_SERVICE qos;
};

// What DdeQueryConvInfo tells of a conversation (and of one of its transactions).
struct CONVINFO {
  DWORD cb;            // in: the room the caller gives; out: the structure's size
  DWORD_PTR hUser;     // DdeSetUserHandle's value, of the conversation or of the transaction
  HCONV hConvPartner;  // the other end's handle, for DdeQueryConvInfo only
  HSZ hszSvcPartner;   // the server's service name (null on the server's side)
  HSZ hszServiceReq;   // the service name the conversation was made for
  HSZ hszTopic;
  HSZ hszItem;          // of the transaction
  UINT wFmt;            // of the transaction
  UINT wType;           // of the transaction
  UINT wStatus;         // ST_ flags
  UINT wConvst;         // XST_ state
  UINT wLastError;      // the instance's last error (left as it is)
  HCONVLIST hConvList;  // always null
  CONVCONTEXT ConvCtxt;
  HWND hwnd;         // the library's window of this end's instance
  HWND hwndPartner;  // and of the other end's
};

// One entry of the answer to XTYP_WILDCONNECT; the array ends with a pair of nulls.
struct HSZPAIR {
  HSZ hszSvc;
  HSZ hszTopic;
};

// A data handle given to a callback (poke, execute, advise data, a completed request) is the
// library's and lives until the callback returns. A data handle the callback returns (request,
// advise request, wild connection) is handed to the library, see DdeCreateDataHandle.
using PFNCALLBACK = HDDEDATA (*)(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                 ULONG_PTR data1, ULONG_PTR data2);

// Instance classes and commands (DdeInitializeW).
inline constexpr DWORD APPCLASS_STANDARD = 0x00000000;
inline constexpr DWORD APPCLASS_MONITOR = 0x00000001;  // refused: there is no monitor here
inline constexpr DWORD APPCMD_CLIENTONLY = 0x00000010;
inline constexpr DWORD APPCMD_FILTERINITS = 0x00000020;

// Callback filters (DdeInitializeW).
inline constexpr DWORD CBF_FAIL_SELFCONNECTIONS = 0x00001000;
inline constexpr DWORD CBF_FAIL_CONNECTIONS = 0x00002000;
inline constexpr DWORD CBF_FAIL_ADVISES = 0x00004000;
inline constexpr DWORD CBF_FAIL_EXECUTES = 0x00008000;
inline constexpr DWORD CBF_FAIL_POKES = 0x00010000;
inline constexpr DWORD CBF_FAIL_REQUESTS = 0x00020000;
inline constexpr DWORD CBF_FAIL_ALLSVRXACTIONS = 0x0003F000;
inline constexpr DWORD CBF_SKIP_CONNECT_CONFIRMS = 0x00040000;
inline constexpr DWORD CBF_SKIP_REGISTRATIONS = 0x00080000;
inline constexpr DWORD CBF_SKIP_UNREGISTRATIONS = 0x00100000;
inline constexpr DWORD CBF_SKIP_DISCONNECTS = 0x00200000;
inline constexpr DWORD CBF_SKIP_ALLNOTIFICATIONS = 0x003C0000;

// Transaction classes, flags and types.
inline constexpr UINT XCLASS_MASK = 0xFC00;
inline constexpr UINT XCLASS_BOOL = 0x1000;
inline constexpr UINT XCLASS_DATA = 0x2000;
inline constexpr UINT XCLASS_FLAGS = 0x4000;
inline constexpr UINT XCLASS_NOTIFICATION = 0x8000;

inline constexpr UINT XTYPF_NOBLOCK = 0x0002;
inline constexpr UINT XTYPF_NODATA = 0x0004;  // warm link: advise notifications carry no data
inline constexpr UINT XTYPF_ACKREQ = 0x0008;  // one advise update in flight per link

inline constexpr UINT XTYP_ERROR = 0x0000 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
inline constexpr UINT XTYP_ADVDATA = 0x0010 | XCLASS_FLAGS;
inline constexpr UINT XTYP_ADVREQ = 0x0020 | XCLASS_DATA | XTYPF_NOBLOCK;
inline constexpr UINT XTYP_ADVSTART = 0x0030 | XCLASS_BOOL;
inline constexpr UINT XTYP_ADVSTOP = 0x0040 | XCLASS_NOTIFICATION;
inline constexpr UINT XTYP_EXECUTE = 0x0050 | XCLASS_FLAGS;
inline constexpr UINT XTYP_CONNECT = 0x0060 | XCLASS_BOOL | XTYPF_NOBLOCK;
inline constexpr UINT XTYP_CONNECT_CONFIRM = 0x0070 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
inline constexpr UINT XTYP_XACT_COMPLETE = 0x0080 | XCLASS_NOTIFICATION;
inline constexpr UINT XTYP_POKE = 0x0090 | XCLASS_FLAGS;
inline constexpr UINT XTYP_REGISTER = 0x00A0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
inline constexpr UINT XTYP_REQUEST = 0x00B0 | XCLASS_DATA;
inline constexpr UINT XTYP_DISCONNECT = 0x00C0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
inline constexpr UINT XTYP_UNREGISTER = 0x00D0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK;
inline constexpr UINT XTYP_WILDCONNECT = 0x00E0 | XCLASS_DATA | XTYPF_NOBLOCK;
inline constexpr UINT XTYP_MASK = 0x00F0;
inline constexpr UINT XTYP_SHIFT = 4;

// Status flags in the answers of XCLASS_FLAGS transactions.
inline constexpr UINT DDE_FACK = 0x8000;
inline constexpr UINT DDE_FBUSY = 0x4000;
inline constexpr UINT DDE_FNOTPROCESSED = 0x0000;

inline constexpr DWORD TIMEOUT_ASYNC = 0xFFFFFFFFu;
// The transaction number of "the synchronous one" (DdeQueryConvInfo, DdeSetUserHandle).
inline constexpr DWORD QID_SYNC = 0xFFFFFFFFu;

// A callback's answer to a blockable transaction that holds the conversation: the transaction
// comes again once callbacks of the conversation are enabled (DdeEnableCallback).
inline const HDDEDATA CBR_BLOCK = reinterpret_cast<HDDEDATA>(~std::uintptr_t{0});

// Conversation status (CONVINFO::wStatus).
inline constexpr UINT ST_CONNECTED = 0x0001;
inline constexpr UINT ST_ADVISE = 0x0002;
inline constexpr UINT ST_ISLOCAL = 0x0004;
inline constexpr UINT ST_BLOCKED = 0x0008;
inline constexpr UINT ST_CLIENT = 0x0010;
inline constexpr UINT ST_TERMINATED = 0x0020;
inline constexpr UINT ST_INLIST = 0x0040;
inline constexpr UINT ST_BLOCKNEXT = 0x0080;
inline constexpr UINT ST_ISSELF = 0x0100;

// Conversation and transaction states (CONVINFO::wConvst).
inline constexpr UINT XST_NULL = 0;
inline constexpr UINT XST_INCOMPLETE = 1;
inline constexpr UINT XST_CONNECTED = 2;
inline constexpr UINT XST_REQSENT = 5;
inline constexpr UINT XST_DATARCVD = 6;
inline constexpr UINT XST_POKESENT = 7;
inline constexpr UINT XST_POKEACKRCVD = 8;
inline constexpr UINT XST_EXECSENT = 9;
inline constexpr UINT XST_EXECACKRCVD = 10;
inline constexpr UINT XST_ADVSENT = 11;
inline constexpr UINT XST_UNADVSENT = 12;
inline constexpr UINT XST_ADVACKRCVD = 13;
inline constexpr UINT XST_UNADVACKRCVD = 14;

// Error codes (DdeInitializeW, DdeGetLastError).
inline constexpr UINT DMLERR_NO_ERROR = 0;
inline constexpr UINT DMLERR_FIRST = 0x4000;
inline constexpr UINT DMLERR_ADVACKTIMEOUT = 0x4000;
inline constexpr UINT DMLERR_BUSY = 0x4001;
inline constexpr UINT DMLERR_DATAACKTIMEOUT = 0x4002;
inline constexpr UINT DMLERR_DLL_NOT_INITIALIZED = 0x4003;
inline constexpr UINT DMLERR_DLL_USAGE = 0x4004;
inline constexpr UINT DMLERR_EXECACKTIMEOUT = 0x4005;
inline constexpr UINT DMLERR_INVALIDPARAMETER = 0x4006;
inline constexpr UINT DMLERR_LOW_MEMORY = 0x4007;
inline constexpr UINT DMLERR_MEMORY_ERROR = 0x4008;
inline constexpr UINT DMLERR_NOTPROCESSED = 0x4009;
inline constexpr UINT DMLERR_NO_CONV_ESTABLISHED = 0x400A;
inline constexpr UINT DMLERR_POKEACKTIMEOUT = 0x400B;
inline constexpr UINT DMLERR_POSTMSG_FAILED = 0x400C;
inline constexpr UINT DMLERR_REENTRANCY = 0x400D;
inline constexpr UINT DMLERR_SERVER_DIED = 0x400E;
inline constexpr UINT DMLERR_SYS_ERROR = 0x400F;
inline constexpr UINT DMLERR_UNADVACKTIMEOUT = 0x4010;
inline constexpr UINT DMLERR_UNFOUND_QUEUE_ID = 0x4011;
inline constexpr UINT DMLERR_LAST = 0x4011;

// Callback gating (DdeEnableCallback).
inline constexpr UINT EC_ENABLEALL = 0;
inline constexpr UINT EC_ENABLEONE = 0x0080;
inline constexpr UINT EC_DISABLE = 0x0008;
inline constexpr UINT EC_QUERYWAITING = 2;

// Service names (DdeNameService).
inline constexpr UINT DNS_REGISTER = 0x0001;
inline constexpr UINT DNS_UNREGISTER = 0x0002;
inline constexpr UINT DNS_FILTERON = 0x0004;
inline constexpr UINT DNS_FILTEROFF = 0x0008;

// Code pages of string handles; the wide calls take CP_WINUNICODE (or 0 for it).
inline constexpr int CP_WINANSI = 1004;
inline constexpr int CP_WINUNICODE = 1200;

// DdeCreateDataHandle: the creating instance keeps the handle after handing it to the library.
inline constexpr UINT HDATA_APPOWNED = 0x0001;

// --- Instances ---

// Makes an instance for the calling thread. `*instanceId` must be 0 on entry and receives the
// new identifier. Returns DMLERR_NO_ERROR, or DMLERR_INVALIDPARAMETER (null arguments, a
// non-zero identifier, APPCLASS_MONITOR) or DMLERR_SYS_ERROR (no room).
UINT DdeInitializeW(DWORD* instanceId, PFNCALLBACK callback, DWORD commands, DWORD reserved);

// Ends every conversation of the instance (the partners get XTYP_DISCONNECT), withdraws its
// service names (the other instances get XTYP_UNREGISTER), frees its string and data handles and drops its waiting
// transactions. Only the instance's thread may; FALSE otherwise or for an unknown instance.
BOOL DdeUninitialize(DWORD instanceId);

// The instance's last error, which the call resets; DMLERR_DLL_NOT_INITIALIZED for an
// unknown instance.
UINT DdeGetLastError(DWORD instanceId);

// EC_DISABLE holds the blockable transactions (those without XTYPF_NOBLOCK) of one
// conversation, or of the whole instance when `conversation` is null: they wait in order,
// while connections, advise requests, disconnections and registrations still run. A
// callback that answers a blockable transaction with CBR_BLOCK holds its conversation the
// same way, the transaction first in line. EC_ENABLEALL releases them (they run from the
// thread's message loop), EC_ENABLEONE lets the next one through, EC_QUERYWAITING tells
// whether any wait (TRUE/FALSE).
BOOL DdeEnableCallback(DWORD instanceId, HCONV conversation, UINT command);

// DNS_REGISTER or DNS_UNREGISTER a service name (a null name unregisters them all), and/or
// DNS_FILTERON (the default: once the instance has registered names, only connections to
// them reach the callback) or DNS_FILTEROFF. Each name registered or unregistered is told to
// every other instance with XTYP_REGISTER or XTYP_UNREGISTER: hsz1 the name, hsz2 the
// instance-specific name "name(0xNNNNNNNN)" (the instance number in hexadecimal), which
// connects to this instance alone. An instance with no registered names is asked for every
// connection, unless it was made with APPCMD_FILTERINITS and keeps the filter on. Non-zero on
// success.
HDDEDATA DdeNameService(DWORD instanceId, HSZ service, HSZ reserved, UINT command);

// --- String handles ---

// Texts equal but for letter case share one counted handle, which keeps the first
// spelling. At most 255 characters; an empty or null text gives the null handle.
HSZ DdeCreateStringHandleW(DWORD instanceId, LPCWSTR text, int codePage);
BOOL DdeFreeStringHandle(DWORD instanceId, HSZ handle);
// One more reference for the instance, freed by one more DdeFreeStringHandle.
BOOL DdeKeepStringHandle(DWORD instanceId, HSZ handle);
// Without a buffer: the text length in characters. With one: copies at most `capacity` - 1
// characters and a terminating null and returns the count copied. 0 for an unknown handle.
DWORD DdeQueryStringW(DWORD instanceId, HSZ handle, LPWSTR buffer, DWORD capacity, int codePage);
// 0 when the texts are equal ignoring case, else -1 or 1 by case-insensitive order.
int DdeCmpStringHandles(HSZ first, HSZ second);

// --- Data handles ---

// Copies `size` bytes from `source` + `offset` (zeros without a source). The handle belongs to
// the instance until it is handed to the library (returned from a callback): then it is the
// library's, unless HDATA_APPOWNED was given, in which case the library takes a copy.
HDDEDATA DdeCreateDataHandle(DWORD instanceId, const BYTE* source, DWORD size, DWORD offset, HSZ item, UINT format,
                             UINT commands);
// The bytes and (when asked) their count, until DdeUnaccessData; null for an unknown handle.
BYTE* DdeAccessData(HDDEDATA data, DWORD* size);
BOOL DdeUnaccessData(HDDEDATA data);
// Without a destination: the data size. With one: copies up to `capacity` bytes from
// `offset` on and returns the count copied.
DWORD DdeGetData(HDDEDATA data, BYTE* destination, DWORD capacity, DWORD offset);
// Writes `size` bytes at `offset` of a handle its instance still owns and has not handed to
// the library, growing the block as needed (new bytes between are zero). The handle stays the
// same; null (DMLERR_INVALIDPARAMETER, or DMLERR_MEMORY_ERROR past the size limit) otherwise.
HDDEDATA DdeAddData(HDDEDATA data, const BYTE* source, DWORD size, DWORD offset);
// Data still accessed stays readable until DdeUnaccessData.
BOOL DdeFreeDataHandle(HDDEDATA data);

// --- Conversations and transactions ---

// Connects to the first instance that accepts the service and topic (XTYP_CONNECT); a null
// service or topic asks the servers with XTYP_WILDCONNECT and takes the first pair offered.
// The server's callback gets a pointer to the context (the default one when null). Waits for
// each server's thread; null with DMLERR_NO_CONV_ESTABLISHED when none accepts.
HCONV DdeConnect(DWORD instanceId, HSZ service, HSZ topic, const CONVCONTEXT* context);
// Either side may end a conversation; the other side gets XTYP_DISCONNECT.
BOOL DdeDisconnect(HCONV conversation);

// XTYP_REQUEST, XTYP_POKE, XTYP_EXECUTE, XTYP_ADVSTART (with XTYPF_NODATA and/or
// XTYPF_ACKREQ) or XTYP_ADVSTOP on a client conversation. With TIMEOUT_ASYNC: TRUE and the
// transaction number in `*result`; the outcome arrives as XTYP_XACT_COMPLETE. Otherwise waits
// up to `timeoutMs`: a request gives its data (the caller frees it), the others TRUE; the
// status flags go to `*result` whenever the server answered (a refused poke or execute gives
// 0 with DDE_FBUSY or DDE_FNOTPROCESSED there); 0 on failure or time-out (see
// DdeGetLastError). An XTYP_ADVSTOP to a server made with CBF_FAIL_ADVISES is answered
// DDE_FNOTPROCESSED. `size` (DWORD)-1 (data given as a handle) is not supported.
HDDEDATA DdeClientTransaction(const BYTE* data, DWORD size, HCONV conversation, HSZ item, UINT format, UINT type,
                              DWORD timeoutMs, DWORD* result);

// Asks the instance's own callback for fresh data once per advise link of the topic and item
// (null: every topic or item) with XTYP_ADVREQ, within this call, and hands each answer to
// the client.
BOOL DdePostAdvise(DWORD instanceId, HSZ topic, HSZ item);

// Ends an asynchronous transaction of the instance's client conversation without its
// XTYP_XACT_COMPLETE: the server's answer, when it comes, is dropped. Transaction 0 abandons
// every one of the conversation, a null conversation every one of the instance.
// DMLERR_UNFOUND_QUEUE_ID for a transaction that is not outstanding.
BOOL DdeAbandonTransaction(DWORD instanceId, HCONV conversation, DWORD transaction);

// Fills `info` (up to info->cb bytes) about the conversation end and, for an outstanding
// asynchronous transaction number, about that transaction (QID_SYNC: the transaction whose
// callback is running on this end, if any). Returns the bytes written, 0 on failure.
UINT DdeQueryConvInfo(HCONV conversation, DWORD transaction, CONVINFO* info);
// Keeps an application value with the conversation end (QID_SYNC) or with an outstanding
// asynchronous transaction (until its XTYP_XACT_COMPLETE has run); DdeQueryConvInfo gives it
// back in hUser.
BOOL DdeSetUserHandle(HCONV conversation, DWORD transaction, DWORD_PTR user);

inline UINT DdeInitialize(DWORD* instanceId, PFNCALLBACK callback, DWORD commands, DWORD reserved) {
  return DdeInitializeW(instanceId, callback, commands, reserved);
}
inline HSZ DdeCreateStringHandle(DWORD instanceId, LPCWSTR text, int codePage) {
  return DdeCreateStringHandleW(instanceId, text, codePage);
}
inline DWORD DdeQueryString(DWORD instanceId, HSZ handle, LPWSTR buffer, DWORD capacity, int codePage) {
  return DdeQueryStringW(instanceId, handle, buffer, capacity, codePage);
}

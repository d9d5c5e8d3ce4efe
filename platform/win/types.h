// Fixed-width basic types and result codes in the shapes the server and drivers use.
// Widths are those of the 32/64-bit Windows data model: DWORD and ULONG are 32-bit,
// handles and pointer-sized integers follow the pointer.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using UCHAR = std::uint8_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using BOOL = std::int32_t;
using BOOLEAN = std::uint8_t;
using FLOAT = float;
using DOUBLE = double;

// Wide text is UTF-16, as on the system's own platform (Linux wchar_t is 32-bit).
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;

using HANDLE = void*;
using HMODULE = void*;
using HINSTANCE = void*;
using HWND = void*;

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr DWORD INFINITE = 0xFFFFFFFFu;

// Result codes of COM-style interfaces: negative means failure.
using HRESULT = std::int32_t;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr HRESULT HRESULT_FROM_CODE(std::uint32_t code) { return static_cast<HRESULT>(code); }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = HRESULT_FROM_CODE(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = HRESULT_FROM_CODE(0x80004002u);
inline constexpr HRESULT E_POINTER = HRESULT_FROM_CODE(0x80004003u);
inline constexpr HRESULT E_ABORT = HRESULT_FROM_CODE(0x80004004u);
inline constexpr HRESULT E_FAIL = HRESULT_FROM_CODE(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = HRESULT_FROM_CODE(0x8000FFFFu);
inline constexpr HRESULT E_ACCESSDENIED = HRESULT_FROM_CODE(0x80070005u);
inline constexpr HRESULT E_HANDLE = HRESULT_FROM_CODE(0x80070006u);
inline constexpr HRESULT E_OUTOFMEMORY = HRESULT_FROM_CODE(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = HRESULT_FROM_CODE(0x80070057u);
inline constexpr HRESULT DISP_E_BADVARTYPE = HRESULT_FROM_CODE(0x80020008u);
inline constexpr HRESULT DISP_E_OVERFLOW = HRESULT_FROM_CODE(0x8002000Au);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = HRESULT_FROM_CODE(0x80020005u);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = HRESULT_FROM_CODE(0x8002000Du);
inline constexpr HRESULT DISP_E_BADINDEX = HRESULT_FROM_CODE(0x8002000Bu);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT_FROM_CODE(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HRESULT_FROM_CODE(0x80040111u);
inline constexpr HRESULT CO_E_CLASSSTRING = HRESULT_FROM_CODE(0x800401F3u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT_FROM_CODE(0x80040154u);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = HRESULT_FROM_CODE(0x80040200u);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = HRESULT_FROM_CODE(0x80040201u);

// System error codes (GetLastError values) that messages and callers test.
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_MORE_DATA = 234;
inline constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_TIMEOUT = 1460;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED_0 = 0x80;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

constexpr WORD MAKEWORD(BYTE low, BYTE high) { return static_cast<WORD>(low | (high << 8)); }
constexpr DWORD MAKELONG(WORD low, WORD high) { return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16); }
constexpr WORD LOWORD(DWORD v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return static_cast<WORD>(v >> 16); }
constexpr BYTE LOBYTE(WORD v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(WORD v) { return static_cast<BYTE>(v >> 8); }

static_assert(sizeof(DWORD) == 4 && sizeof(ULONG) == 4 && sizeof(LONG) == 4);
static_assert(sizeof(WCHAR) == 2);

// System error codes of serial and device I/O.
inline constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr DWORD ERROR_GEN_FAILURE = 31;
inline constexpr DWORD ERROR_NOT_SUPPORTED = 50;
inline constexpr DWORD ERROR_OPERATION_ABORTED = 995;
inline constexpr DWORD ERROR_IO_DEVICE = 1117;

// Locale identifiers and status codes of OLE Automation conversions.
using LCID = DWORD;
using SCODE = LONG;

// System error codes of file operations.
inline constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
inline constexpr DWORD ERROR_WRITE_PROTECT = 19;
inline constexpr DWORD ERROR_LOCK_VIOLATION = 33;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
inline constexpr DWORD ERROR_SEEK_ON_DEVICE = 132;
inline constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
inline constexpr DWORD ERROR_BUSY = 170;
inline constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr DWORD ERROR_FILE_TOO_LARGE = 223;
inline constexpr DWORD ERROR_CANT_RESOLVE_FILENAME = 1921;

// System error codes of module loading and the registry.
inline constexpr DWORD ERROR_WRITE_FAULT = 29;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_KEY_DELETED = 1018;
inline constexpr DWORD ERROR_DLL_INIT_FAILED = 1114;

// System error codes of synchronisation objects, threads and message queues.
inline constexpr DWORD ERROR_NOT_OWNER = 288;
inline constexpr DWORD ERROR_TOO_MANY_POSTS = 298;
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;
inline constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;

// Result codes of the component object model: apartments, activation, calls to objects
// behind a disconnected boundary, connection points, data transfer, streams and component
// categories.
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
  return error == 0 ? S_OK : static_cast<HRESULT>((error & 0xFFFFu) | 0x80070000u);
}
inline constexpr DWORD ERROR_NOT_LOCKED = 158;
inline constexpr DWORD RPC_S_SERVER_UNAVAILABLE = 1722;
inline constexpr HRESULT CO_S_NOTALLINTERFACES = HRESULT_FROM_CODE(0x00080012u);
inline constexpr HRESULT CO_E_NOTINITIALIZED = HRESULT_FROM_CODE(0x800401F0u);
inline constexpr HRESULT CO_E_OBJNOTREG = HRESULT_FROM_CODE(0x800401FBu);
inline constexpr HRESULT RPC_E_CHANGED_MODE = HRESULT_FROM_CODE(0x80010106u);
inline constexpr HRESULT RPC_E_DISCONNECTED = HRESULT_FROM_CODE(0x80010108u);
inline constexpr HRESULT RPC_E_TOO_LATE = HRESULT_FROM_CODE(0x80010119u);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = HRESULT_FROM_CODE(0x80040202u);
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = HRESULT_FROM_CODE(0x80040003u);
inline constexpr HRESULT OLE_E_NOCONNECTION = HRESULT_FROM_CODE(0x80040004u);
inline constexpr HRESULT DV_E_FORMATETC = HRESULT_FROM_CODE(0x80040064u);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = HRESULT_FROM_CODE(0x80030001u);
inline constexpr HRESULT STG_E_INVALIDPOINTER = HRESULT_FROM_CODE(0x80030009u);
inline constexpr HRESULT STG_E_MEDIUMFULL = HRESULT_FROM_CODE(0x80030070u);
inline constexpr HRESULT CAT_E_CATIDNOEXIST = HRESULT_FROM_CODE(0x80040160u);
inline constexpr HRESULT CAT_E_NODESCRIPTION = HRESULT_FROM_CODE(0x80040161u);

// Handles of the user interface: menus, device contexts and drawing objects, cursors and
// icons. Each is a distinct type so that calls taking one kind do not take another.
struct MenuHandleTag;
struct DeviceContextTag;
struct GdiObjectTag;
struct FontTag;
struct BitmapTag;
struct BrushTag;
struct CursorTag;
struct IconTag;
using HMENU = MenuHandleTag*;
using HDC = DeviceContextTag*;
using HGDIOBJ = GdiObjectTag*;
using HFONT = FontTag*;
using HBITMAP = BitmapTag*;
using HBRUSH = BrushTag*;
using HCURSOR = CursorTag*;
using HICON = IconTag*;
using COLORREF = DWORD;

// System error codes of the IP helper functions.
inline constexpr DWORD ERROR_INVALID_DATA = 13;

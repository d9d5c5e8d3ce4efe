// The registry: a process-wide store of keys and typed values in the registry's shape,
// kept in a text file (registry_store.h says which). Three hives: HKEY_LOCAL_MACHINE,
// HKEY_CURRENT_USER and HKEY_CLASSES_ROOT. Key and value names compare without case and
// keep the case they were created with; subkeys enumerate in that order of names, values
// in the order they were first set. Every change is written to the file before the call
// returns; a change that cannot be written is not made (ERROR_WRITE_FAULT).
//
// Not kept: access rights (every key opens with any access), security, classes, volatile
// keys and write times.
#pragma once

#include <cstdint>

#include "platform/win/time.h"
#include "platform/win/types.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000});
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002});

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;         // UTF-16 text with its terminating zero
inline constexpr DWORD REG_EXPAND_SZ = 2;  // the same, stored and returned unexpanded
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;     // 32-bit little-endian
inline constexpr DWORD REG_MULTI_SZ = 7;  // texts each with its zero, then one more zero

// Access rights, accepted and not enforced.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Every call returns ERROR_SUCCESS or an error code. A sub-key path is a run of names
// joined by backslashes; a null or empty one names the key itself. A handle opened by
// these calls stays valid until RegCloseKey; once its key is deleted, calls on it give
// ERROR_KEY_DELETED. An unknown handle gives ERROR_INVALID_HANDLE.

// ERROR_FILE_NOT_FOUND when the key does not exist.
LONG RegOpenKeyEx(HKEY key, const WCHAR* subKey, DWORD options, REGSAM desired, PHKEY result);

// Opens the key, creating it and any missing keys above it; `disposition` (may be null)
// tells which. Names holding control characters are refused (ERROR_INVALID_PARAMETER).
LONG RegCreateKeyEx(HKEY key, const WCHAR* subKey, DWORD reserved, WCHAR* keyClass, DWORD options, REGSAM desired,
                    void* securityAttributes, PHKEY result, DWORD* disposition);

// Closing a hive's handle does nothing and succeeds.
LONG RegCloseKey(HKEY key);

// A null or empty name is the key's default value. `type` and `dataSize` may be null.
// With `data` null the size alone is reported. A buffer smaller than the value gives
// ERROR_MORE_DATA with the size needed in `*dataSize`. A missing value gives
// ERROR_FILE_NOT_FOUND.
LONG RegQueryValueEx(HKEY key, const WCHAR* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);

// Stores the bytes as given: text values should count their terminating zero.
LONG RegSetValueEx(HKEY key, const WCHAR* valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);

LONG RegDeleteValue(HKEY key, const WCHAR* valueName);

// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED otherwise, and for a hive);
// ERROR_FILE_NOT_FOUND when it does not exist. An empty `subKey` deletes the handle's own
// key.
LONG RegDeleteKey(HKEY key, const WCHAR* subKey);

// The index-th subkey's name. `*nameLength` holds the buffer's size in characters on the
// way in and the name's length (without its zero) on the way out; a short buffer gives
// ERROR_MORE_DATA with the length needed. Past the last subkey: ERROR_NO_MORE_ITEMS.
// A class, when asked for, is empty; a write time is zero.
LONG RegEnumKeyEx(HKEY key, DWORD index, WCHAR* name, DWORD* nameLength, DWORD* reserved, WCHAR* keyClass,
                  DWORD* classLength, FILETIME* lastWriteTime);

// The index-th value: its name as RegEnumKeyEx gives a subkey's, its type and data as
// RegQueryValueEx gives them. ERROR_MORE_DATA when either buffer is short.
LONG RegEnumValue(HKEY key, DWORD index, WCHAR* valueName, DWORD* valueNameLength, DWORD* reserved, DWORD* type,
                  BYTE* data, DWORD* dataSize);

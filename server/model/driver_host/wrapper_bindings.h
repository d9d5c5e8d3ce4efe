// The two wrapper modules the server binds by name: the HTML help wrapper and the IP
// helper wrapper. The application object owns one of each.
#pragma once

#include "platform/win/types.h"
#include "server/model/driver_host/library_holder.h"

struct MIB_IPADDRTABLE;
struct MIB_IFROW;

class CHelpwrapBinding : public CDynamicLibrary {
 public:
  using HtmlHelpEntry = HWND (*)(HWND window, const WCHAR* file, UINT command, DWORD_PTR data);

  // Loads "helpwrap.dll" and binds "HTMLHELP"; when either fails nothing stays loaded.
  CHelpwrapBinding();

  bool IsBound() const { return m_htmlHelp != nullptr; }
  // The wrapper's answer (null: failure); null when not bound.
  HWND HtmlHelp(HWND window, const WCHAR* file, UINT command, DWORD_PTR data);

 private:
  HtmlHelpEntry m_htmlHelp = nullptr;
};

class CIpHelperWrapper : public CDynamicLibrary {
 public:
  using GetIpAddrTableEntry = DWORD (*)(MIB_IPADDRTABLE* table, ULONG* size, BOOL sort);
  using GetIfEntryEntry = DWORD (*)(MIB_IFROW* row);

  // Loads "iphelper_shim.dll" and binds "GETIPADDRTABLE" and "GETIFENTRY"; when any step
  // fails nothing stays loaded and both entries are null.
  CIpHelperWrapper();

  bool IsBound() const { return m_getIpAddrTable != nullptr && m_getIfEntry != nullptr; }
  // Only while bound (IsBound).
  DWORD GetIpAddrTable(MIB_IPADDRTABLE* table, ULONG* size, BOOL sort) { return m_getIpAddrTable(table, size, sort); }
  DWORD GetIfEntry(MIB_IFROW* row) { return m_getIfEntry(row); }
  // Clears both entries and releases the module.
  void Unload();

 private:
  GetIpAddrTableEntry m_getIpAddrTable = nullptr;
  GetIfEntryEntry m_getIfEntry = nullptr;
};

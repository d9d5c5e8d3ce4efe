// The entry points of a driver module as the driver host calls them, and the table the
// host binds them into. Drivers export them with C linkage under the names "fn_<member>".
#pragma once

#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CChannel;
class CCustomProp;
class CDevice;
class CDriverPageEntry;
class CFile;
class CModelInfo;
class CStringArray;
class CTableObj;
class CTag;
class CWnd;
class CXmlFile;

namespace nx::model::host {

// The four server callbacks, as a driver receives them.
using LogMessageCallback = int (*)(const WCHAR* source, const WCHAR* text, int eventType);
using GetChannelCallback = CChannel* (*)(const WCHAR* driverName, int index);
using ShowHelpCallback = int (*)(const WCHAR* driverName, UINT command, DWORD data);
// The host name and the caller's address array travel pointer-wide (arguments 6 and 9).
using ResolveHostCallback = int (*)(DWORD, DWORD, DWORD, DWORD, DWORD, ULONG_PTR, DWORD, DWORD, ULONG_PTR);

// The callback setters: each stores the callback in the driver and returns it.
using SetLogMessageCallbackEntry = LogMessageCallback (*)(LogMessageCallback);
using SetGetChannelCallbackEntry = GetChannelCallback (*)(GetChannelCallback);
using SetShowHelpCallbackEntry = ShowHelpCallback (*)(ShowHelpCallback);
using SetResolveHostCallbackEntry = ResolveHostCallback (*)(ResolveHostCallback);

struct DriverEntryPoints {
  // 0 when the address is valid, else the driver's check code; the address, data type and
  // access may come back changed.
  int (*IsAddressValid)(CDevice* device, CString& address, int& dataType, int& access, bool showHelp,
                        bool retryDefault) = nullptr;
  const WCHAR* (*GetLastAddressError)() = nullptr;
  int (*IsDeviceIDValid)(CChannel* channel, const WCHAR* model, CString& deviceId, CString* errorText) = nullptr;
  int (*IsDeviceIDValidEx)(CChannel* channel, CDevice* device, const WCHAR* model, CString& deviceId,
                           CString* errorText) = nullptr;
  // `block` is the 1308-byte information block with its size word set; 1 when filled.
  int (*GetDriverInfo)(BYTE* block) = nullptr;
  int (*GetModelInfo)(int index, CModelInfo* info) = nullptr;
  int (*GetModelIndex)(const WCHAR* model) = nullptr;
  // The current name of a model that may have been renamed.
  const WCHAR* (*GetNewModelName)(const WCHAR* model) = nullptr;
  void (*GetRuntimeFileDependencies)(CStringArray* files) = nullptr;
  CCustomProp* (*CreateCustomProp)(CTableObj* record, CCustomProp* source) = nullptr;
  void (*AssignChannelPropSheet)(CDriverPageEntry* pageEntry) = nullptr;
  int (*AssignDevicePropSheet)(CDriverPageEntry* pageEntry) = nullptr;
  void (*StartScan)(CTag* tag) = nullptr;
  void (*StopScan)(CTag* tag) = nullptr;
  void (*Rescan)(CTag* tag) = nullptr;
  int (*AddTag)(CTag* tag) = nullptr;
  int (*RemoveTag)(CTag* tag) = nullptr;
  int (*WriteTag)(CTag* tag, VARIANT* value, DWORD handle) = nullptr;
  void (*AutoGenerateTagDatabase)(CChannel* channel, CDevice* device) = nullptr;
  int (*Start)(HINSTANCE serverInstance, HWND mainWindow) = nullptr;
  int (*Stop)() = nullptr;
  void (*CreateContext)(CChannel* channel) = nullptr;
  void (*DeleteContext)(CChannel* channel) = nullptr;
  void (*OnDeviceEnableStateChanged)(CChannel* channel, CDevice* device, bool enabled) = nullptr;
  // Non-zero when the driver says in words where requests to a device of that model and ID
  // go (`target`, empty for an ID it does not take) and how to type another ID.
  int (*DescribeDeviceId)(const WCHAR* model, const WCHAR* deviceId, CString& target, CString& howToType) = nullptr;
  // Non-zero when the driver's wizard put a device ID into `deviceId`.
  int (*OnDeviceIDWizard)(CWnd* page, CChannel* channel, CDevice* device, CString& deviceId) = nullptr;
  // Non-zero on success; `load` non-zero loads, else saves.
  int (*LoadSaveGlobalData)(int load, CFile* file) = nullptr;
  int (*LoadSaveGlobalDataXml)(int load, CXmlFile* xml, void* parent, const WCHAR* prefix) = nullptr;
};

}  // namespace nx::model::host

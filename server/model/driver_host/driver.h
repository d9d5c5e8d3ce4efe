// One driver module found in the program's drivers folder ("<name>_u.dll"). The object lives
// for the whole process: the first load reads the driver's information block and its model
// records and unloads the module again; later loads (a channel starting, a configuration
// question) bind the entry points again and keep the module while channels use it.
//
// Failures of the driver host are thrown as the int -1; every caller catches them.
//
// No lock: the table of drivers is filled once at start-up, and channel start and stop are
// the only code that changes the use count.
#pragma once

#include <memory>

#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/driver_host/driver_entry_points.h"
#include "server/model/driver_host/library_holder.h"

class CChannel;
class CCustomProp;
class CDevice;
class CDriverPageEntry;
class CFile;
class CStringArray;
class CTableObj;
class CTag;
class CWnd;
class CXmlFile;

class CDriver : public CDynamicLibrary {
 public:
  // Does not load the module. The help file path is "<folder above the DLL's>\Help\<file
  // name up to its last underscore><help extension>", the short name that part lower-cased
  // without blanks.
  explicit CDriver(const WCHAR* dllPath);
  ~CDriver();
  CDriver(const CDriver&) = delete;
  CDriver& operator=(const CDriver&) = delete;

  // ---- binding (driver.cpp) ----

  // Loads the module and binds its entry points; the first load also reads the information
  // block and the models and unloads again. Throws the int -1 when the module is missing,
  // a required entry point is missing or the driver refuses its information block.
  void LoadDriver();
  // Clears every entry point and releases the module.
  void UnloadDriver();

  const WCHAR* GetPath() const { return m_path; }
  // The DLL's file name (after the last separator).
  CString GetFileName() const;
  const WCHAR* GetHelpPath() const { return m_helpPath; }
  // Whether the help file the path names is there: help that cannot open is not offered.
  bool HasHelpFile() const;
  const WCHAR* GetShortName() const { return m_shortName; }
  const _tagDRIVERINFO& GetDriverInfo() const { return m_info; }
  const WCHAR* GetDriverName() const { return m_info.szName; }
  const WCHAR* GetFamilyName() const { return m_info.szFamilyName; }
  DWORD GetFlags() const { return m_info.dwFlags; }
  int GetUseCount() const { return m_useCount; }
  // The bound entry points; all null while the module is not loaded.
  const nx::model::host::DriverEntryPoints& Entry() const { return m_entry; }

  // Appends "socket_shim.edl" when the driver offers encapsulation or a listener, then the
  // driver's own files when the module is loaded. True when the list is not empty.
  bool GetRuntimeFileDependencies(CStringArray& files);
  // The model of that name (case ignored), else the first model; null without models.
  CModelInfo* FindModel(const WCHAR* name);
  // No range check: callers stay below the number of models.
  CModelInfo* GetModel(int index) { return &m_models[index]; }
  int GetModelCount() const { return static_cast<int>(m_info.dwNumModels); }
  // The driver's current name for a model when it tells and is loaded; else the name.
  CString GetNewModelName(const WCHAR* name);

  // ---- calls (driver_calls.cpp) ----

  // Loads on demand; the first channel starts the driver. 1 when the channel's context was
  // made, else 0 (the channel stays stopped).
  int Start(CChannel* channel);
  // Deletes the channel's context; the last channel stops the driver and unloads it unless
  // the driver keeps custom property objects (flag bits 3 or 4).
  void Stop(CChannel* channel);
  // Non-zero when the driver accepted the tag. Only while the module is loaded.
  int AddTag(CTag* tag) { return m_entry.AddTag(tag); }
  void AutoGenerateTagDatabase(CChannel* channel, CDevice* device);
  bool IsAddressValid(CDevice* device, CString& address, int& dataType, int& access, bool showHelp, bool retryDefault);
  CString GetLastAddressError();
  int IsDeviceIDValid(CChannel* channel, CDevice* device, const WCHAR* model, CString& deviceId, CString* errorText);
  CCustomProp* CreateCustomProp(CTableObj* record, CCustomProp* source);
  void AssignChannelPropSheet(CDriverPageEntry* pageEntry);
  void AssignDevicePropSheet(CDriverPageEntry* pageEntry);
  void OnDeviceEnableStateChanged(CChannel* channel, CDevice* device, bool enabled);
  int OnDeviceIDWizard(CWnd* page, CChannel* channel, CDevice* device, CString& deviceId);
  // True when the driver describes the ID in words (DriverEntryPoints::DescribeDeviceId).
  bool DescribeDeviceId(const WCHAR* model, const WCHAR* deviceId, CString& target, CString& howToType);
  int LoadSaveGlobalData(int load, CFile* file);
  int LoadSaveGlobalDataXml(int load, CXmlFile* xml, void* parent, const WCHAR* prefix);
  // Opens the driver's help file; always 1.
  int ShowHelp(UINT command, DWORD data);
  int ShowModelHelp(const WCHAR* model);

  // Entry points called straight through, without loading and without a guard: only while
  // a channel of the driver runs. RemoveTag's 0 means "not yet": the caller tries again.
  int RemoveTag(CTag* tag) { return m_entry.RemoveTag(tag); }
  int WriteTag(CTag* tag, VARIANT* value, DWORD handle) { return m_entry.WriteTag(tag, value, handle); }
  void StartScan(CTag* tag) { m_entry.StartScan(tag); }
  void StopScan(CTag* tag) { m_entry.StopScan(tag); }
  void Rescan(CTag* tag) { m_entry.Rescan(tag); }

 private:
  void BindEntryPoints();
  void ReadDriverInfoAndModels();
  // Loads the module when it is not loaded; false (module released) when that failed.
  bool EnsureLoaded();

  nx::model::host::DriverEntryPoints m_entry;
  CString m_path;
  CString m_helpPath;
  CString m_shortName;
  _tagDRIVERINFO m_info;
  std::unique_ptr<CModelInfo[]> m_models;
  int m_useCount = 0;
  bool m_firstLoad = true;
};

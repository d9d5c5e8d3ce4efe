// A device's settings and what the driver knows of its symbols.
//
// Settings (kept in the project; XML elements and a binary record of version 2, older records
// read with the later fields' defaults): the ADS port (801, 800 for a BC/BX controller loaded
// without one), the default data type (Word), the import method (Online: upload from the
// device; Offline: read the symbol file), the symbol file ("*.tpy") and its auto-sync, the two
// OPC compatibility options and the filter string.
//
// What the device thread and the runtime use (every call takes the locks it needs):
//   GetPort, GetDefaultType, GetImportMethod, GetSymbolFile, GetAutoSync,
//   GetRespectOpcProperties, GetOnlyOpcVariables, GetFilterString, ModelIndex;
//   GetAppliedTimeout / SetAppliedTimeout (not a setting: no modified mark);
//   GetCompatibilityMap (null while both OPC options are off, or when it could not be made);
//   GetPendingReleases, IncrementPendingReleases (the new count), ResetPendingReleases;
//   IsRuntimeErrorReported / SetRuntimeErrorReported;
//   GetModel (the offline symbol model, shared; null while empty), GetSymbolCount,
//   GetModelGeneration, ClearSymbols;
//   ReloadSymbolFile (the symbol file into the model; the reason text on failure) and
//   ParseSymbolFile (an open document into the model).
//
// A copy (an editing copy of the device) takes the settings and the runtime marks but owns its
// own model (empty), map and watcher, and no pending handle releases: destroying it leaves the
// device's alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "common/values/datatype.h"
#include "drivers/kit/settings/schema_prop.h"
#include "drivers/twincat_optilogic/adsdrv/channel/compatibility_map.h"
#include "drivers/twincat_optilogic/adsdrv/symbols/symbol_file_watcher.h"
#include "drivers/twincat_optilogic/adsdrv/symbols/symbol_model.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/ordered_mutex.h"

class CDevice;
class IXmlFile;

namespace nx::adsdrv {

inline constexpr WORD kDefaultAdsPort = 801;
inline constexpr WORD kDefaultBcBxPort = 800;

inline constexpr std::uint32_t kImportOnline = 0;
inline constexpr std::uint32_t kImportOffline = 1;

struct AdsSettings {
  std::uint16_t port = kDefaultAdsPort;
  std::int32_t defaultType = DATATYPE_WORD;
  std::uint32_t importMethod = kImportOnline;
  std::uint32_t autoSync = 0;
  CString symbolFile = u"*.tpy";
  std::uint32_t respectOpcProperties = 0;
  std::uint32_t onlyOpcVariables = 0;
  CString filterString;
};

class CAdsDeviceSettings final : public nx::kit::SchemaProp<AdsSettings>, private SymbolFileListener {
 public:
  static constexpr WORD kVersion = 2;

  // The defaults, or a copy of `source`'s settings.
  explicit CAdsDeviceSettings(CTableObj* device, CAdsDeviceSettings* source = nullptr);
  ~CAdsDeviceSettings() override;

  // The settings and runtime marks of `other`; the map and the watcher as they then say.
  void Copy(const CCustomProp& other) override;

  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file) override;
  using SchemaProp::Save;

  // The owner device's model index (0 TwinCAT PLC, 1 BC/BX), 0 without one.
  int ModelIndex() const;
  bool IsBcBx() const;

  WORD GetPort() { return Stored().port; }
  // Marks the settings modified even when the port is unchanged.
  void SetPort(WORD port);
  DATATYPE GetDefaultType() { return static_cast<DATATYPE>(Stored().defaultType); }
  void SetDefaultType(DATATYPE type);
  std::uint32_t GetImportMethod() { return Stored().importMethod; }
  void SetImportMethod(std::uint32_t method);
  CString GetSymbolFile() { return Stored().symbolFile; }
  // A BC/BX device with auto-sync on watches the new file.
  void SetSymbolFile(const CString& name);
  bool GetAutoSync() { return Stored().autoSync != 0; }
  // Starts (again) or stops the watcher.
  void SetAutoSync(bool on);
  bool GetRespectOpcProperties() { return Stored().respectOpcProperties != 0; }
  void SetRespectOpcProperties(bool on);
  bool GetOnlyOpcVariables() { return Stored().onlyOpcVariables != 0; }
  void SetOnlyOpcVariables(bool on);
  CString GetFilterString() { return Stored().filterString; }
  void SetFilterString(const CString& filter);

  DWORD GetAppliedTimeout() const { return m_appliedTimeout.load(); }
  void SetAppliedTimeout(DWORD timeout) { m_appliedTimeout.store(timeout); }
  CompatibilityMap* GetCompatibilityMap() const { return m_map.load(); }
  std::uint32_t GetPendingReleases() const { return m_pendingReleases.load(); }
  std::uint32_t IncrementPendingReleases() { return ++m_pendingReleases; }
  void ResetPendingReleases() { m_pendingReleases.store(0); }
  bool IsRuntimeErrorReported() const { return m_runtimeErrorReported.load(); }
  void SetRuntimeErrorReported(bool reported) { m_runtimeErrorReported.store(reported); }

  // The offline model as it is now; null while it is empty. Holding it keeps it alive.
  std::shared_ptr<const OfflineSymbolModel> GetModel() const;
  std::size_t GetSymbolCount() const;
  std::uint32_t GetModelGeneration() const { return m_modelGeneration.load(); }
  void ClearSymbols();
  // Reads the open document into the model (the caller cleared it) and closes it. On failure
  // the error text; symbols read until then stay in the model until it is cleared, so that the
  // device thread does not read a broken file again on every cycle.
  bool ParseSymbolFile(IXmlFile& xml, CString& error);
  // Reads the symbol file into the model; false with the reason text when it does not exist or
  // does not parse.
  bool ReloadSymbolFile(CString& reason);

  // Whether a watcher follows the symbol file now (for tests and the pages).
  bool IsWatching();

  // Called with a device's settings when they go, to release the symbol handles still
  // registered for the device; installed by the handle release registry.
  using ReleaseFlush = void (*)(CAdsDeviceSettings& settings);
  static void SetReleaseFlush(ReleaseFlush flush);

 private:
  AdsSettings NewRecord() const override;
  int Variant() const override { return ModelIndex(); }
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, AdsSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const AdsSettings& settings) override;
  void AppendSummaryPart(CString& text, const AdsSettings& settings) override;

  void OnSymbolFileChanged() override;

  // After a load: the map as the options say, the watcher as the model and auto-sync say.
  void AfterLoad();
  // The map made when absent, emptied when present.
  void ResetCompatibilityMap();
  // A new watcher on the current file (2522 when it cannot start), or none.
  void RestartWatcher(bool watch);
  CString DeviceName() const;

  std::atomic<DWORD> m_appliedTimeout{0};
  std::atomic<std::uint32_t> m_pendingReleases{0};
  std::atomic<bool> m_runtimeErrorReported{false};
  std::atomic<std::uint32_t> m_modelGeneration{0};
  // Made on the configuration thread when an option turns on, deleted only with the settings.
  std::atomic<CompatibilityMap*> m_map{nullptr};

  // The watcher is replaced on the configuration thread only; the mutex keeps its replacement
  // apart from IsWatching.
  nx::sync::OrderedMutex m_watcherMutex{nx::sync::LockLevel::kDriverLeaf};
  std::unique_ptr<CSymbolFileWatcher> m_watcher;

  mutable nx::sync::OrderedMutex m_modelMutex{nx::sync::LockLevel::kDriverLeaf};
  std::shared_ptr<const OfflineSymbolModel> m_model;  // under m_modelMutex
};

// The default data type of a device of this driver; Word for any other object.
DATATYPE DefaultDataTypeOf(CDevice* device);

}  // namespace nx::adsdrv

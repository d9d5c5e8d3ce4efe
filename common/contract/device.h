// A device as drivers see it: one station on a channel with its model, ID, timing,
// encapsulation and auto-demotion settings, its switches and its driver-defined settings.
//
// Drivers call only the virtual operations; their order (the 25 of CTableObj, then the
// device's own) is part of the server-driver contract and never changes. The server
// implements them, together with the non-virtual operations below, which only the server
// calls.
//
// Settings with an internal tag: every change of the setting, through its setter or through
// a client's write of the tag, also gives the tag the new value. Setters do not check
// ranges; writes of the internal tags do. The record lock guards the settings.
//
// Auto-demotion (drivers with flag bit 18): after the set number of counted failures the
// device is demoted for the set period, measured on the 32-bit millisecond tick; a success,
// disabling the device or switching auto-demotion off ends the period early, and the first
// IsDemoted after the period ends it.
#pragma once

#include <atomic>

#include "common/contract/enums.h"
#include "common/tables/table_obj.h"
#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CChannel;
class CCustomProp;
class CDriver;
class CInternalTag;
class CModelInfo;
class CTag;
class CTagGroup;
class CTagGroupTable;
class CTagTable;
class CStdioFile;
class CStringArray;
class CWnd;

namespace nx::bytes {
class ByteReader;
}

class CDevice : public CTableObj {
  // The table prepares the devices that enter it (InitializeHints).
  friend class CDeviceTable;

 public:
  // Format version of the device record.
  static constexpr unsigned short kDeviceRecordVersion = 10;
  // The ID format when none was chosen: the model's is taken.
  static constexpr int kNoIdFormat = -1;

  // A record with the default settings and nothing more (no driver, no internal tags): for
  // classes that stand in for the server's device.
  CDevice(bool tracked, unsigned short version) : CTableObj(kRecordDevice, tracked, version) {}
  // A new device of the driver: the default settings (the duplicate-tag action is the
  // driver's), custom properties from a driver that keeps them for devices, the internal tag
  // group and its tags. Throws the int -1 when such a driver makes no custom properties.
  explicit CDevice(CDriver* driver);
  // A copy for the driver: every setting, the tags and groups of the source; run-time state
  // starts fresh (enabled, not simulated, no error, not pending, not demoted, device number
  // -1), and the internal tags, which are the copy's own, show it.
  CDevice(CDevice& source, CDriver* driver);
  CDevice(const CDevice&) = delete;
  CDevice& operator=(const CDevice&) = delete;
  ~CDevice() override;
  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file, bool settingsOnly) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file, bool settingsOnly) override;

  virtual const WCHAR* GetModel();
  virtual void SetModel(const WCHAR* model);
  virtual void SetId(int id);
  virtual void SetId(const WCHAR* id);
  virtual const WCHAR* GetStringId();
  virtual int GetIntId();
  virtual void SetEncapsulationIP(const WCHAR* address);
  virtual const WCHAR* GetEncapsulationIP();
  virtual void SetEncapsulationPort(int port);
  virtual int GetEncapsulationPort();
  virtual void SetEncapsulationProtocol(ETHERNET_PROTOCOL protocol);
  virtual ETHERNET_PROTOCOL GetEncapsulationProtocol();
  virtual void SetAttempts(int attempts);
  virtual int GetAttempts();
  // Milliseconds.
  virtual void SetRequestTimeout(int ms);
  virtual int GetRequestTimeout();
  // Seconds.
  virtual void SetConnectTimeout(int seconds);
  virtual int GetConnectTimeout();
  virtual void SetInterRequestDelayMS(int ms);
  virtual int GetInterRequestDelayMS();
  virtual void SetAutoDemotionEnabled(bool enabled);
  virtual bool GetAutoDemotionEnabled();
  virtual void SetAutoDemotionCount(int failures);
  virtual int GetAutoDemotionCount();
  virtual void SetAutoDemotionIntervalMS(int ms);
  virtual int GetAutoDemotionIntervalMS();
  virtual void SetAutoDemotionDiscardWrites(bool discard);
  virtual bool GetAutoDemotionDiscardWrites();
  virtual CCustomProp* GetCustomProp();
  virtual void SetCustomProp(CCustomProp* prop);
  virtual void SetErrorState(bool error);
  virtual bool GetErrorState();
  // The device's number within its channel.
  virtual int GetDriverNum();
  virtual bool IsEnabled();
  virtual void SetEnabled(bool enabled);
  virtual bool IsSimulated();
  virtual void SetSimulated(bool simulated);
  virtual bool IsDemoted();
  virtual void StartDemotionPeriod();
  virtual void StopDemotionPeriod();

  // ---- non-virtual (server only) ----

  CDriver* GetDriver() const { return m_driver; }
  // The channel that holds the device, or null.
  CChannel* GetChannel();
  // Without a lock.
  int GetIdFormat() const { return m_idFormat; }
  void SetIdFormat(int format);
  _tagAUTODBSTARTUP GetAutoTagCreateOnStart() const { return m_autoTagStartup; }
  void SetAutoTagCreateOnStart(_tagAUTODBSTARTUP startup);
  _tagAUTODBACTION GetAutoTagCreateAction() const { return m_autoTagAction; }
  void SetAutoTagCreateAction(_tagAUTODBACTION action);
  int GetAutoTagCreateAllowSubgroups() const { return m_autoTagAllowSubgroups; }
  void SetAutoTagCreateAllowSubgroups(int allow);
  const WCHAR* GetAutoTagCreateGroupName() const { return m_autoTagGroupName; }
  void SetAutoTagCreateGroupName(const WCHAR* name);
  bool GetAutoTagCreatePending() const { return m_autoTagPending; }
  // Set while the driver generates the device's tags; shown by the generation tag.
  void SetAutoTagCreatePending(bool pending);
  // Only the device table numbers its devices.
  void SetDriverNum(int number) { m_driverNum = number; }
  // Failures counted towards demotion since the last period ended.
  int GetFailureCount();
  // A device of a legacy ".kdp" device list of that record version: its name and its tags.
  // 1 loaded, else 0.
  int LoadKDP(nx::bytes::ByteReader& archive, int recordVersion);

  // The internal tag that shows the error state.
  CInternalTag* GetErrorTag();
  CTagGroup* GetInternalTagGroup() const { return m_internalTagGroup; }
  CTagGroupTable* GetInternalGroups() const { return m_internalGroups; }
  CTagTable* GetTagTable() const { return m_tags; }
  CTagTable* GetClientTagTable() const { return m_clientTags; }
  CTagGroupTable* GetTagGroupTable() const { return m_tagGroups; }

  // A client's write to one of the device's internal tags: 1 accepted (also when it changes
  // nothing), 0 refused.
  int WriteInternalTag(CTag* tag, const VARIANT& value);

  // ---- the tag tree: own tags, tag groups, client tags and the internal groups ----

  CTagGroupTable* GetInternalTagGroups() const { return m_internalGroups; }
  // The own tags and those of every tag group; internal and client tags do not count.
  int GetTagCount();
  // Has the driver check the own tags and those of the groups again.
  void ValidateTags();
  // True only for the device's internal tag group.
  bool CanAlias(CTagGroup* group);
  // The own tag table's AddTag, without window or name.
  int AddTag(CTag* tag, bool notify);
  // The own tag of that name (case ignored); never one whose name begins with "_".
  CTag* FindTag(const WCHAR* name);
  int AddTagGroup(CTagGroup* group, CWnd* parent, CString* errorText);
  // The tag group of that name, else the internal group of that name, else null.
  CTagGroup* FindTagGroup(const WCHAR* name);
  // True when the client tag table took the tag.
  bool AddClientTag(CTag* tag);
  CTag* FindClientTag(const WCHAR* name);
  // Makes the hint group and the model tag group of the device's model again.
  void InitializeHints();
  // The hint group's tags, or null when the model has no hints.
  CTagTable* GetHints();
  // Appends the names of the groups at the dotted path below the device.
  void GetBranches(const WCHAR* path, CStringArray& names);
  // The tags at the dotted path below the device, a tag's property tags, or null.
  CTagTable* GetLeaves(const WCHAR* path);
  // Writes the own tags, then each tag group's.
  void ExportCSV(CStdioFile& file);
  // Places a tag read from a CSV row, making a missing group of its dotted name. A name that
  // cannot be placed is logged with the line and abandons the import (the int -1 is thrown).
  void ImportCSV(CTag* tag, int line);

 protected:
  // Called once by the constructor.
  virtual void CreateInternalTags(CDriver* driver);

 private:
  bool HasDriverFlag(DWORD flag) const;
  // The device's model record, or the driver's first; null without one.
  CModelInfo* FindModelRecord();
  // Gives the internal tag of that name the value, when the device has that tag.
  void UpdateTag(UINT nameId, const VARIANT& value);
  // Ends a running period when the device was just switched off or lost auto-demotion.
  void StopDemotionIfDemoted();
  void MakeTables();
  // Stores the switch and updates its tag; false when it already had that value.
  bool ChangeEnabled(bool enabled);
  // Logs the change with the event, tells the driver and ends a demotion when switched off.
  void AnnounceEnabledChange(bool enabled, UINT eventId);

  // The parts of the binary load after the switches, and the tag refreshes they share with
  // the XML load.
  void LoadModelName(CFile* file);
  void LoadIdAndTiming(CFile* file, int version);
  bool LoadCustomProperties(CFile* file, int version);
  void LoadGenerationAndConnection(CFile* file, int version);
  // The ID tag shows the ID text, or the numeric ID in decimal when there is no text.
  void RefreshIdTag();
  void RefreshConnectionTags();
  // The parts of the XML load and save, by element; false fails the load or save.
  void LoadModelElement(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool LoadIdElement(CXmlFile* xml, void* element, const WCHAR* prefix);
  // Asks the channel's driver whether the ID suits the device; a refused ID is logged and
  // refuses the ID element.
  bool CheckIdWithDriver(CXmlFile* xml, void* idElement, CString& id);
  bool LoadEncapsulationElement(CXmlFile* xml, void* element, const WCHAR* prefix);
  void LoadTimingAndDemotionElements(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool LoadGenerationElement(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool LoadCustomElement(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool SaveModelElement(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool SaveIdElement(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool SaveSettingsElements(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool SaveCustomElement(CXmlFile* xml, void* element, const WCHAR* prefix);
  // The channel's port is an Ethernet encapsulation client or listener.
  bool InEncapsulationMode();

  // The parts of WriteInternalTag.
  int WriteEnabledTag(const VARIANT& value);
  int WriteSimulatedTag(const VARIANT& value);
  int WriteGenerateTagsTag();
  int WriteDeviceIdTag(const VARIANT& value);
  int WriteTimingTag(UINT nameId, const VARIANT& value);
  int WriteEncapsulationTag(UINT nameId, const VARIANT& value);
  int WriteDemotionTag(UINT nameId, const VARIANT& value);

  CDriver* m_driver = nullptr;
  std::atomic<bool> m_errorState{false};
  bool m_enabled = true;
  bool m_simulated = false;
  CString m_model;
  int m_numericId = 0;
  int m_idFormat = kNoIdFormat;
  CString m_idText;
  CString m_encapsulationIP{u"255.255.255.255"};
  int m_encapsulationPort = 2101;
  ETHERNET_PROTOCOL m_encapsulationProtocol = ETHERNET_PROTOCOL_TCPIP;
  int m_driverNum = -1;
  int m_attempts = 3;
  int m_requestTimeout = 1000;
  int m_connectTimeout = 3;
  int m_interRequestDelay = 0;
  std::atomic<bool> m_autoTagPending{false};
  _tagAUTODBSTARTUP m_autoTagStartup = AUTODB_STARTUP_NEVER;
  _tagAUTODBACTION m_autoTagAction = AUTODB_DELETE_ON_CREATE;
  CString m_autoTagGroupName;
  int m_autoTagAllowSubgroups = 1;
  bool m_demotionEnabled = false;
  bool m_discardWrites = false;
  int m_demoteAfter = 3;
  int m_demoteForMs = 10000;
  DWORD m_demotionStart = 0;
  int m_failureCount = 0;
  CCustomProp* m_customProp = nullptr;  // owned
  CTagTable* m_tags = nullptr;          // owned, as the four tables below
  CTagTable* m_clientTags = nullptr;
  CTagGroupTable* m_tagGroups = nullptr;
  CTagGroupTable* m_internalGroups = nullptr;
  CTagGroup* m_internalTagGroup = nullptr;  // in m_internalGroups
  CTagGroup* m_hintGroup = nullptr;
  CTagGroup* m_modelTagGroup = nullptr;
};

// A channel as drivers see it: the communication path of a driver to its devices, with its
// serial, encapsulation and write settings, its devices, its diagnostics and the hand-over of
// generated tags.
//
// Drivers call only the virtual operations; their order (the 25 of CTableObj, then the
// channel's own) is part of the server-driver contract and never changes. The server
// implements them, together with the non-virtual operations below, which only the server
// calls.
//
// Settings with an internal tag: every change of the setting, through its setter or through
// a client's write of the tag, also gives the tag the new value, so the tag always shows the
// setting. The record lock guards the settings; the modem lock guards the modem members.
#pragma once

#include <atomic>
#include <vector>

#include "common/contract/com_params.h"
#include "common/contract/enums.h"
#include "common/contract/modem_config.h"
#include "common/tables/table_obj.h"
#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/critical_section.h"
#include "platform/win/types.h"

class CCustomProp;
class CDevice;
class CDeviceTable;
class CPhoneBook;
class CDriver;
class CInternalTag;
class CTagDatabaseContainer;
class CTagGroup;
class CTagGroupTable;

namespace nx::bytes {
class ByteReader;
}
class CStringArray;
class CTag;
class CTagTable;
class CWnd;
namespace nx::model {
class ChannelDiagnosticsWindow;
}

class CChannel : public CTableObj {
 public:
  // Format version of the channel record.
  static constexpr unsigned short kChannelRecordVersion = 12;
  // The default connection texts of a new channel.
  static constexpr const WCHAR* kDefaultEncapsulationIP = u"255.255.255.255";
  static constexpr int kDefaultEncapsulationPort = 2101;
  // Address of the default network adapter (any local address).
  static constexpr DWORD kDefaultAdapterAddress = 0xFFFFFFFFu;
  // The modem line member when no line is assigned.
  static constexpr DWORD kNoModemLine = 0xFFFFFFFFu;
  // Ports 101 and 102: an Ethernet encapsulation client or listener, never a serial line.
  static constexpr bool IsEncapsulationPort(LONG port) {
    return port == kPortEncapsulation || port == kPortUnsolicitedEncapsulation;
  }

  // The internal tag groups, in the order of the internal group table.
  enum InternalGroup { kModemGroup, kPhoneBookGroup, kStatisticsGroup, kSettingsGroup, kInternalGroupCount };
  // The statistics tags, in their order of creation.
  enum StatisticsTag {
    kGoodReadsTag,
    kGoodWritesTag,
    kFailedReadsTag,
    kFailedWritesTag,
    kBytesSentTag,
    kBytesReceivedTag,
    kResetStatisticsTag,
    kStatisticsTagCount
  };

  // A record with the default settings and nothing more (no internal tags): for classes
  // that stand in for the server's channel.
  CChannel(bool tracked, unsigned short version) : CTableObj(kRecordChannel, tracked, version) {}
  // A new channel: the default settings, its four internal tag groups, and its modem and
  // statistics tags. No driver.
  CChannel();
  // A copy that shares no port or modem with the source: port 0, no modem, no modem
  // configuration or phone number, stopped, counters at 0. Its internal tags are its own and
  // show its settings; its custom properties are a copy made by the driver.
  CChannel(const CChannel& other);
  CChannel& operator=(const CChannel&) = delete;
  ~CChannel() override;
  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file, bool settingsOnly) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file, bool settingsOnly) override;

  virtual const WCHAR* GetDriverName();
  virtual void SetCommParams(const _tagCOMPARAMS& params);
  virtual void GetCommParams(_tagCOMPARAMS& params);
  virtual void EnableDiagnostics(bool enable);
  virtual bool AreDiagnosticsEnabled();
  virtual _tagWRITEOPTIMIZATIONMETHOD GetWriteOptimizationMethod();
  virtual void SetWriteOptimizationMethod(_tagWRITEOPTIMIZATIONMETHOD method);
  virtual int GetMaxConsecutiveWrites();
  virtual void SetMaxConsecutiveWrites(int writes);
  virtual DWORD GetModemLineID();
  // The port handle of the channel's modem line, opening the line first when asked;
  // (void*)-1 when there is none.
  virtual void* GetModemPort(bool open);
  // 1 when the ID suits the device and the model on this channel, else 0 (explained in a
  // message box when showMessages is set).
  virtual int IsDeviceIDValid(CDevice* device, const WCHAR* model, int id, bool showMessages);
  virtual int IsDeviceIDValid(CDevice* device, const WCHAR* model, CString& id, bool showMessages);
  virtual CCustomProp* GetCustomProp();
  virtual void SetCustomProp(CCustomProp* prop);
  // RTS Manual timings, milliseconds.
  virtual void SetRTSRaise(DWORD ms);
  virtual DWORD GetRTSRaise();
  virtual void SetRTSWait(DWORD ms);
  virtual DWORD GetRTSWait();
  virtual void SetRTSDrop(DWORD ms);
  virtual DWORD GetRTSDrop();
  // Null outside the device table.
  virtual CDevice* GetDevice(int index);
  virtual void SetEncapsulationIP(const WCHAR* address);
  virtual const WCHAR* GetEncapsulationIP();
  virtual void SetEncapsulationPort(int port);
  virtual int GetEncapsulationPort();
  virtual void SetEncapsulationProtocol(ETHERNET_PROTOCOL protocol);
  virtual ETHERNET_PROTOCOL GetEncapsulationProtocol();
  // Seconds.
  virtual void SetEncapsulationConnectTimeout(int seconds);
  virtual int GetEncapsulationConnectTimeout();
  virtual void SetNetworkAdapterInfo(const WCHAR* name, DWORD address);
  // The adapter's name; its address goes to `address` when that is not null.
  virtual const WCHAR* GetNetworkAdapterInfo(DWORD* address);
  virtual void SetUnsolicitedEncapsulationPort(int port);
  virtual int GetUnsolicitedEncapsulationPort();
  virtual void SetUnsolicitedEncapsulationProtocol(ETHERNET_PROTOCOL protocol);
  virtual ETHERNET_PROTOCOL GetUnsolicitedEncapsulationProtocol();
  // True for a driver whose port the framework owns; `isEncapsulation`, when given, tells
  // whether that port is an Ethernet encapsulation client or listener.
  virtual bool IsSerial(bool* isEncapsulation);
  virtual bool IsUsingModem();
  virtual bool IsMaster();
  virtual void ShowDiagnostics();
  virtual void HideDiagnostics();
  virtual bool AreDiagnosticsActive();
  virtual void ResetDiagnostics();
  // Frames sent and received, counted and shown while diagnostics are enabled.
  virtual void OnTxFrame(const BYTE* bytes, DWORD length);
  virtual void OnRxFrame(const BYTE* bytes, DWORD length);
  virtual void OnBlockRead(bool success);
  virtual void OnTagWrite(bool success);
  virtual DWORD GetTx();
  virtual DWORD GetRx();
  virtual DWORD GetReads(bool success);
  virtual DWORD GetWrites(bool success);
  // Takes in the result of an automatic tag generation; blocks the calling driver thread
  // while the tags are inserted.
  virtual void OnAddTags(CTagDatabaseContainer* container);

  // ---- non-virtual (server only) ----

  // The driver installed under that name; a name no driver has leaves the channel without
  // a driver (and without settings tags), keeping the name.
  void SetDriver(const WCHAR* name);
  // Takes the driver's name and default serial parameters, asks a driver that keeps
  // channel properties for them (only while the channel is in a table), rebuilds the
  // driver-dependent internal tags and marks the channel modified.
  void SetDriver(CDriver* driver);
  CDriver* GetDriver() const { return m_driver; }
  // Copies a different configuration and marks the channel modified; a started channel on
  // a modem line then asks for that line to be closed (it is opened again when next used).
  void SetModemConfig(const CModemConfig& config);
  CModemConfig GetModemConfig();
  // An Ethernet driver (interface type 3), or a framework port on Ethernet encapsulation.
  bool IsUsingEthernet();
  bool IsStarted() const { return m_started; }
  // The internal group of that name (case ignored), or null.
  CTagGroup* FindTagGroup(const WCHAR* name);
  CTagGroupTable* GetInternalTagGroups() { return m_internalGroups; }
  CTagGroup* GetInternalGroup(InternalGroup group) const { return m_groups[group]; }
  CInternalTag* GetStatisticsTag(StatisticsTag tag) const { return m_statisticsTags[tag]; }
  // Queues the device for automatic tag generation by the driver.
  void AutoGenerateTagDatabase(CDevice* device);

 protected:
  // Creates the modem and statistics tags; called once by the constructor.
  void CreateInternalTags();
  // Rebuilds the settings group for the driver, unless that group is referenced.
  void CreateDriverDependentInternalTags();
  // A client's write to one of the channel's internal tags: 1 accepted (also when it
  // changes nothing), 0 refused.
  int WriteInternalTag(CInternalTag* tag, const VARIANT& value);

 private:
  void CreateInternalGroups();
  // Gives the settings tag of that name the value, when the settings group has it.
  void UpdateSettingTag(UINT nameId, const VARIANT& value);
  void UpdateSettingTag(UINT nameId, const WCHAR* text);
  void UpdateSettingTag(UINT nameId, LONG number);
  void UpdateCommParamTags(const _tagCOMPARAMS& params);
  CString NetworkAdapterListText();

  // The parts of WriteInternalTag, by the group and the kind of the tag.
  int WritePhoneBookTag(CInternalTag* tag);
  int WriteModemTag(CInternalTag* tag, const VARIANT& value);
  int WriteSettingTag(CInternalTag* tag, const VARIANT& value);
  int WriteCommParamTag(UINT nameId, const VARIANT& value);
  int WriteRtsTimingTag(UINT nameId, const VARIANT& value);
  int WriteNetworkAdapterTag(const VARIANT& value);
  int WriteUnsolicitedTag(UINT nameId, const VARIANT& value);
  int WriteEncapsulationTag(UINT nameId, const VARIANT& value);
  // True when another channel of the project's channel table is on the port.
  bool IsComPortUsedElsewhere(LONG port);

  // The line manager's part of the modem: a line is assigned when this returns true.
  bool EnsureModemLine();
  bool DialModemLine();
  bool SetModemLineAnswerMode(LONG mode);
  bool HangUpModemLine();
  void CloseModemLine(DWORD line);

  CString m_driverName;
  _tagCOMPARAMS m_comParams;
  // The port of m_comParams, readable without the record lock by the port checks of
  // other channels.
  std::atomic<LONG> m_port{kPortNone};
  DWORD m_rtsRaise = 10;
  DWORD m_rtsWait = 10;
  DWORD m_rtsDrop = 10;
  int m_maxConsecutiveWrites = 10;
  _tagWRITEOPTIMIZATIONMETHOD m_writeOptimization = WRITE_LATEST_VALUE;
  CString m_encapsulationIP{kDefaultEncapsulationIP};
  int m_encapsulationPort = kDefaultEncapsulationPort;
  ETHERNET_PROTOCOL m_encapsulationProtocol = ETHERNET_PROTOCOL_TCPIP;
  int m_encapsulationConnectTimeout = 3;
  CString m_adapterName;
  DWORD m_adapterAddress = kDefaultAdapterAddress;
  int m_unsolicitedPort = kDefaultEncapsulationPort;
  ETHERNET_PROTOCOL m_unsolicitedProtocol = ETHERNET_PROTOCOL_TCPIP;
  CCustomProp* m_customProp = nullptr;  // owned
  CDriver* m_driver = nullptr;
  CTagGroupTable* m_internalGroups = nullptr;  // owned; made by the server's constructors
  CTagGroup* m_groups[kInternalGroupCount] = {};
  CInternalTag* m_statisticsTags[kStatisticsTagCount] = {};
  std::atomic<bool> m_started{false};
  std::atomic<bool> m_diagnosticsEnabled{false};

  // The modem members, guarded by m_modemLock.
  CCriticalSection m_modemLock{nx::sync::LockLevel::kRecords};
  CModemConfig m_modemConfig;
  DWORD m_modemLine = kNoModemLine;
  bool m_modemLineClosing = false;
  CString m_phoneNumber;

  // The device table and the phone book.
 public:
  // Null for a record made with the stand-in constructor.
  CDeviceTable* GetDeviceTable() const { return m_devices; }
  int GetDeviceCount() const;
  // The device of that name (case ignored), or null.
  CDevice* FindDevice(const WCHAR* name) const;
  // Runs the device property sheet on one of the channel's devices; the sheet's result.
  int EditDevice(CDevice* device, CWnd* parent);
  // The phone book, for the user-interface thread, which alone changes it; other threads
  // take a copy made under the modem lock.
  CPhoneBook& GetPhoneBook() { return *m_phoneBook; }
  void GetPhoneBookCopy(CPhoneBook& book);
  // Takes a different book: marks the channel modified and brings the phone book tags in
  // line (unused tags go, each entry's tag shows its number). An equal book changes nothing.
  void SetPhoneBook(const CPhoneBook& book);
  // A channel of a legacy ".kdp" archive of that version (1 to 6): its name, phone book and
  // devices; the driver is not part of it. 1 loaded, else 0.
  int LoadKDP(nx::bytes::ByteReader& archive, UINT version);

 private:
  void CreateDeviceTableAndPhoneBook();
  // Makes the phone book group hold one tag per entry, valued with its number, from the
  // last entry to the first. The group's other tags go first: all of them, or with
  // `keepActive` those no client uses.
  void SyncPhoneBookTags(bool keepActive);
  // The parts of the binary load that read the serial, encapsulation, modem, adapter and
  // phone book fields of a record of that version.
  void LoadConnectionFields(CFile* file, int version, bool settingsOnly);
  void LoadModemConfig(CFile* file, bool settingsOnly);
  void LoadAdapterName(CFile* file, int version);
  bool LoadCustomProperties(CFile* file, int version, bool settingsOnly);
  bool LoadPhoneBook(CFile* file, int version, bool settingsOnly);
  // The XML parts: connection elements by the driver's interface type.
  bool LoadConnectionElements(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool LoadSerialElement(CXmlFile* xml, void* serial, const WCHAR* prefix);
  void LoadAdapterElement(CXmlFile* xml, void* container, const WCHAR* prefix);
  // The channel's own part of a save, under its properties' lock, its record lock let go around
  // the properties' own save; the devices are saved after it, with the locks let go.
  void SaveSettings(CFile* file, bool settingsOnly);
  bool SaveSettingsElements(CXmlFile* xml, void* element, const WCHAR* prefix);
  // The elements of the channel's record, under its record lock.
  bool SaveOwnElements(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool SaveConnectionElements(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool LoadCustomElement(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool SaveCustomElement(CXmlFile* xml, void* element, const WCHAR* prefix);
  // Looks the adapter name up in the computer's adapter list: a name not there (other than
  // the default adapter's) is logged and replaced by the default.
  void ApplyAdapterName(CString name);
  // Gives every settings tag the value of its setting.
  void PublishSettingsTags();

  CDeviceTable* m_devices = nullptr;  // owned
  CPhoneBook* m_phoneBook = nullptr;  // owned; guarded by m_modemLock

  // The runtime: communication counters, diagnostics and the tag generation queue.
 public:
  // Starts the driver's work for the channel: only a channel with devices starts. Devices
  // that generate their tags on start are queued for generation.
  void Start();
  // Ends the driver's work for the channel and gives its modem line back.
  void Stop();
  // Adds the device through the device table; the first device starts the channel. 1 added.
  int AddDevice(CDevice* device, bool showProperties, CWnd* parent, CString* name);
  // A client's write: 1 accepted (handed to the driver or to the internal tag's owner), 0
  // refused. A scaled value goes to the driver in the tag's raw data type.
  int WriteTag(CTag* tag, const VARIANT& value, DWORD handle);
  bool GetAutoTagCreatePending() const { return m_autoTagCreatePending; }
  // Browsing below the channel: the names of the visible internal groups and the devices,
  // and the tags at a dotted path (null when there are none).
  void GetBranches(const WCHAR* path, CStringArray& names);
  CTagTable* GetLeaves(const WCHAR* path);
  // False for an internal group that is hidden at the moment.
  bool CanAlias(CTagGroup* group);
  // "<channel>.<modem group>" for a driver that dials out over modem lines, else empty.
  void GetModemTopicAlias(CString& alias);
  // The line manager's notifications for the channel's modem line.
  void OnModemStatusChanged(LONG state);
  void OnModemEventChanged(LONG event);
  void OnModemDialStateChanged(bool dialing);
  void OnModemHangupStateChanged(bool hangingUp);
  void OnModemLineChanged(DWORD line);

 private:
  // The modem line chosen for a started channel: the configured one when the computer has
  // it, else the first usable line, else none (the channel then leaves its modem).
  void ChooseModemLine();
  void GiveBackModemLine();
  // Logs the devices that start disabled or simulated and queues those that generate their
  // tags on start.
  void AnnounceDevicesAtStart();
  // Adds `length` to a byte counter and shows the frame, while diagnostics are enabled.
  void CountFrame(StatisticsTag counter, const BYTE* bytes, DWORD length, bool sent);
  void CountResult(StatisticsTag counter);
  // Whether an internal group may be seen by clients now.
  bool IsInternalGroupVisible(const CTagGroup* group);
  // Takes the generated tags to the main window's thread; false when that failed or timed
  // out.
  static bool HandOverGeneratedTags(CTagDatabaseContainer* container);
  // Asks the driver for the device's tags; without a running driver the device's turn ends
  // as a failed generation.
  void RequestTagGeneration(CDevice* device);
  // Whether the device is in the channel's device table (a queued device may have been
  // deleted since; it is compared, never reached).
  bool HoldsDevice(const CDevice* device) const;
  // Under the record lock: takes the device, and the devices deleted while they waited, out
  // of the generation queue; the device whose turn is next, or null.
  CDevice* EndTagGenerationTurn(CDevice* device);

  std::atomic<DWORD> m_counters[kResetStatisticsTag] = {};
  nx::model::ChannelDiagnosticsWindow* m_diagnosticsWindow = nullptr;  // owned; under the record lock
  std::vector<CDevice*> m_autoTagQueue;  // under the record lock; the first one is generating
  std::atomic<bool> m_autoTagCreatePending{false};
};

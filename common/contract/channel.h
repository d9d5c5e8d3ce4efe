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
class CDriver;
class CInternalTag;
class CTagDatabaseContainer;
class CTagGroup;
class CTagGroupTable;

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
  CCriticalSection m_modemLock;
  CModemConfig m_modemConfig;
  DWORD m_modemLine = kNoModemLine;
  bool m_modemLineClosing = false;
  CString m_phoneNumber;

  // The device table and the phone book.

  // The runtime: communication counters, diagnostics and the tag generation queue.
};

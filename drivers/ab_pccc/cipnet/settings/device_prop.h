// The settings object the server keeps with each device of the driver: every driver setting of
// the device (which apply depends on the model: Logix, PCCC, SLC modular, MicroLogix), stored
// as a versioned binary record (versions 0 to 10 load, 10 is saved), an XML element per family
// and a summary text; and beside them the device's statistics block. Settings a running
// connection depends on (watchdog, array block size, request size, slot table) keep their value
// while the driver holds the device.
#pragma once

#include <atomic>
#include <cstdint>

#include "drivers/ab_pccc/cipnet/settings/device_settings.h"
#include "drivers/ab_pccc/cipnet/settings/driver_services.h"
#include "drivers/ab_pccc/cipnet/settings/statistics.h"
#include "drivers/ab_pccc/cipnet/upload/symbolic_fallback.h"
#include "drivers/kit/settings/schema_prop.h"

class CDevice;

namespace nx::cipnet {

class CLogixDeviceProp final : public kit::SchemaProp<LogixDeviceSettings> {
 public:
  static constexpr WORD kVersion = 10;

  CLogixDeviceProp(CTableObj* owner, CLogixDeviceProp* source, const DriverServices& services);
  ~CLogixDeviceProp() override;

  // Every setting of the source; nothing of its run-time state.
  void CopyFrom(CLogixDeviceProp& source) { Copy(source); }

  // The owner's model index, -1 when it is none of the sixteen.
  int Model() const;

  int GetLogixPort();
  void SetLogixPort(int port);
  int GetGatewayPort();
  void SetGatewayPort(int port);
  // The Logix port for Logix models, the gateway port for the others.
  int GetPort();
  int GetInactivityWatchdog();
  void SetInactivityWatchdog(int seconds);
  int GetArrayBlockSize();
  void SetArrayBlockSize(int elements);
  int GetTransportProtocol();
  void SetTransportProtocol(int transport);
  int GetDefaultDataType();
  void SetDefaultDataType(int type);
  bool IsPerformanceStatisticsEnabled();
  // Switching statistics on starts them afresh.
  void SetPerformanceStatisticsEnabled(bool enabled);
  int GetProtocolType();
  // A change away from Symbolic asks for an upload of the controller's symbols.
  void SetProtocolType(int protocol);
  bool IsUploadRequested() const { return m_uploadRequested.load(); }
  void ClearUploadRequest() { m_uploadRequested.store(false); }
  int GetImportMethod();
  void SetImportMethod(int method);
  CString GetImportFileName();
  void SetImportFileName(const CString& name);
  int GetArrayElementCountLimit();
  void SetArrayElementCountLimit(int limit);
  bool IsArrayLimitImposed();
  void SetArrayLimitImposed(bool imposed);
  bool GetDisplayDescriptions();
  void SetDisplayDescriptions(bool display);
  bool GetLimitNameLength();
  void SetLimitNameLength(bool limit);
  int GetTagHierarchy();
  // Also the driver's default for devices made later.
  void SetTagHierarchy(int hierarchy);
  int GetRequestSize();
  void SetRequestSize(int bytes);
  bool GetBlockWriteFunctionFiles();
  void SetBlockWriteFunctionFiles(bool block);
  pccc::SlcSlotTable GetSlotTable();
  void SetSlotTable(const pccc::SlcSlotTable& slots);
  pccc::SlotWord FindSlotForWord(int word, bool input);

  int GetTimeoutMultiplierCode(std::uint32_t rpiMicroseconds);
  int GetMaxNameLength();

  // Statistics: counted in the device's block, its channel's and the driver's, each only once
  // the device's block has started (while statistics are enabled).
  void StartStatistics(DWORD tick);
  void UpdateStatisticsTime();
  void AddTurnaroundTime(DWORD milliseconds);
  void CountRead(ReadKind kind);
  void CountPacketSent();
  void CountPacketReceived();
  void ResetStatistics();
  // The value a statistics tag reads; nothing for an ID no tag serves.
  std::optional<double> ReadStatistic(int id);
  // A write of the reset tag: true resets the device's block.
  void WriteStatisticReset(bool value);

  SymbolicFallback& Fallback() { return m_fallback; }
  // The counter of shortened generated names: it goes on from one generation to the next for
  // as long as this record lives, and is neither saved nor copied. Used by the one generation
  // of the device under way.
  std::uint32_t& RenameSequence() { return m_renameSequence; }
  // Whether the local node's error (a data-table device's) was logged since the device's last
  // successful request: it goes with the device, neither saved nor copied. Used by the
  // device's channel under the channel's lock.
  bool& LocalNodeLogged() { return m_localNodeLogged; }

 private:
  LogixDeviceSettings NewRecord() const override;
  int Variant() const override;
  void FixUpRecord(LogixDeviceSettings& settings, WORD version) override;
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, LogixDeviceSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const LogixDeviceSettings& settings) override;
  void AppendSummaryPart(CString& text, const LogixDeviceSettings& settings) override;

  // Stores a value unless it is one that keeps its value while the device is in use.
  template <class T>
  void Change(T LogixDeviceSettings::*member, T value, bool lockedInUse = false);
  void ChangeOption(std::uint32_t LogixDeviceSettings::*word, std::uint32_t bit, bool on);
  template <class Operation>
  void ForEachLevel(Operation&& operation);
  // The block of the owner's channel, or null.
  PerformanceStatistics* ChannelStatistics();

  const DriverServices m_services;
  CDevice* const m_device;  // the owner as a device; null for other owners
  std::atomic<bool> m_uploadRequested{false};
  PerformanceStatistics m_statistics;
  SymbolicFallback m_fallback;
  std::uint32_t m_renameSequence = 0;
  bool m_localNodeLogged = false;
};

}  // namespace nx::cipnet

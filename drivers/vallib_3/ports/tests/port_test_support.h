// What the port tests build ports with: a site that records what the port hands the driver
// and logs, a channel and a device whose encapsulation and listener settings a test sets,
// and the places the socket wrapper is found.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/test_host/recorder.h"
#include "drivers/vallib_3/ports/encapsulation_target.h"
#include "drivers/vallib_3/ports/port_log.h"
#include "drivers/vallib_3/ports/port_site.h"

namespace port_tests {

using nx::driver_test::Recorder;
using nx::driver_test::WaitUntil;
using Bytes = std::vector<BYTE>;

Bytes BytesOf(const std::string& text);
std::string TextOf(const Bytes& bytes);
std::u16string Decimal(long long value);

// The folder of the socket wrapper the build made, of two wrappers built without some of
// its exports, and of two whose start-up or clean-up fails (see CMakeLists.txt).
std::u16string ShimFolder();
std::u16string ShimWithoutHostNamesFolder();
std::u16string ShimWithoutSelectFolder();
std::u16string ShimFailingStartupFolder();
std::u16string ShimFailingCleanupFolder();

// A 32-bit address as the system's address table gives it (network byte order).
DWORD TableAddress(BYTE a, BYTE b, BYTE c, BYTE d);

struct LogEntry {
  UINT id = 0;
  std::u16string detail;  // the message's arguments, separated by blanks
};

class CRecordingPortLog final : public CPortLog {
 public:
  Recorder<LogEntry> entries;
  std::size_t Count(UINT id) const;

  void PortMissing(LONG port) override;
  void PortInUse(LONG port) override;
  void PortOpenFailed(LONG port, DWORD error) override;
  void CommParamsFailed(LONG port, DWORD error) override;
  void LineError(LONG port, const WCHAR* flags) override;
  void IoThreadFailed() override;
  void WinsockMissing() override;
  void WinsockStartupFailed(int error) override;
  void WinsockCleanupFailed(int error) override;
  void AdapterBindFailed(const WCHAR* adapter) override;
  void ChannelBindFailed(const WCHAR* adapter, int port, const WCHAR* channel) override;
};

class CTestDevice final : public CDevice {
 public:
  CTestDevice(const char16_t* address, int port, ETHERNET_PROTOCOL protocol, int connectTimeoutSeconds = 2);

  std::atomic<int> port;
  const WCHAR* GetEncapsulationIP() override { return m_address.c_str(); }
  int GetEncapsulationPort() override { return port; }
  ETHERNET_PROTOCOL GetEncapsulationProtocol() override { return m_protocol; }
  int GetConnectTimeout() override { return m_connectTimeout; }

 private:
  std::u16string m_address;
  ETHERNET_PROTOCOL m_protocol;
  int m_connectTimeout;
};

// A channel with the settings a port reads; texts are set before the port uses them,
// numbers may change at any time.
class CTestChannel final : public CChannel {
 public:
  explicit CTestChannel(const WCHAR* name);
  ~CTestChannel() override;

  std::u16string encapsulationAddress = u"255.255.255.255";
  std::atomic<int> encapsulationPort{0};
  std::atomic<ETHERNET_PROTOCOL> encapsulationProtocol{ETHERNET_PROTOCOL_TCPIP};
  std::atomic<int> connectTimeoutSeconds{2};
  std::u16string adapterName = u"Default";
  std::atomic<DWORD> adapterAddress{kNoAddress};
  std::atomic<int> unsolicitedPort{0};
  std::atomic<ETHERNET_PROTOCOL> unsolicitedProtocol{ETHERNET_PROTOCOL_TCPIP};
  std::vector<CDevice*> devices;

  Recorder<Bytes> sentFrames;      // OnTxFrame
  Recorder<Bytes> receivedFrames;  // OnRxFrame
  Bytes AllSent() const;

  void SetCommParams(const _tagCOMPARAMS& params) override;
  void GetCommParams(_tagCOMPARAMS& params) override;
  CDevice* GetDevice(int index) override;
  const WCHAR* GetEncapsulationIP() override { return encapsulationAddress.c_str(); }
  int GetEncapsulationPort() override { return encapsulationPort; }
  ETHERNET_PROTOCOL GetEncapsulationProtocol() override { return encapsulationProtocol; }
  int GetEncapsulationConnectTimeout() override { return connectTimeoutSeconds; }
  const WCHAR* GetNetworkAdapterInfo(DWORD* address) override;
  int GetUnsolicitedEncapsulationPort() override { return unsolicitedPort; }
  ETHERNET_PROTOCOL GetUnsolicitedEncapsulationProtocol() override { return unsolicitedProtocol; }
  bool IsSerial(bool* isEncapsulation) override;
  void OnTxFrame(const BYTE* bytes, DWORD length) override { sentFrames.Add(Bytes(bytes, bytes + length)); }
  void OnRxFrame(const BYTE* bytes, DWORD length) override { receivedFrames.Add(Bytes(bytes, bytes + length)); }

 private:
  mutable std::mutex m_paramsMutex;
  _tagCOMPARAMS m_params;
};

struct ReceivedByte {
  BYTE byte = 0;
  DWORD pending = 0;
};

// The bytes of the received list, in order.
Bytes BytesOf(const std::vector<ReceivedByte>& received);
// True when the pending counts run down to 0 within every batch: n-1, n-2 ... 0.
bool PendingCountsRunDown(const std::vector<ReceivedByte>& received);

class CTestPortSite final : public CPortSite {
 public:
  CTestPortSite(CChannel& channel, DWORD driverFlags, std::u16string moduleFolder = ShimFolder());

  Recorder<ReceivedByte> received;
  CRecordingPortLog log;
  // Runs on the port's thread after each received byte, as the driver's hook would.
  std::function<void(BYTE byte, DWORD pending)> onByte;
  void SetSetting(const std::u16string& name, DWORD value);

  CChannel* Channel() override { return &m_channel; }
  void Deliver(const BYTE* bytes, DWORD count) override;
  DWORD DriverFlags() const override { return m_flags; }
  DWORD ReadSetting(const WCHAR* name, DWORD fallback) override;
  std::u16string ModuleFolder() override { return m_folder; }
  CPortLog& Log() override { return log; }

 private:
  CChannel& m_channel;
  const DWORD m_flags;
  const std::u16string m_folder;
  std::mutex m_settingsMutex;
  std::map<std::u16string, DWORD> m_settings;
};

}  // namespace port_tests

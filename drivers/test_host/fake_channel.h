// A channel as the server would hand it to a driver: its settings, its devices, the
// diagnostics the driver reports and the generated tags it hands over.
//
// IsSerial is asked once per timer pass by the framework of a driver that owns its port;
// the count of those questions tells a test that passes have run (TimerPasses).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/tag_database_container.h"
#include "drivers/test_host/custom_prop_holder.h"
#include "drivers/test_host/recorder.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/clock.h"

namespace nx::driver_test {

class FakeDevice;

// What a channel was handed through OnAddTags.
struct GeneratedTags {
  CDevice* device = nullptr;
  bool failed = false;
  std::u16string message;
  std::vector<std::u16string> addresses;
  // Each entry's group path and name, joined by '\' ("PV\CH01"; "CH01" at the top level).
  std::vector<std::u16string> names;
};

class FakeChannel final : public CChannel {
 public:
  // With a factory, the channel asks the driver for its settings object at once, and each
  // device added asks for its own.
  FakeChannel(const WCHAR* name, const WCHAR* driverName, CustomPropFactory propFactory = nullptr);
  ~FakeChannel() override;

  FakeDevice& AddDevice(const WCHAR* name, const WCHAR* model, int id);
  // The device goes as the server deletes one, its tags and settings object with it; a test
  // removes its tags from the driver first, as the server does.
  void DeleteDevice(FakeDevice& device);

  // The driver's settings object of this channel (null when the driver keeps none); a test
  // casts it to the driver's own class to change settings.
  CCustomProp* CustomProp() const { return m_prop.Get(); }
  CCustomProp* GetCustomProp() override { return m_prop.Get(); }
  void SetCustomProp(CCustomProp* prop) override { m_prop.Replace(prop); }

  // Settings the driver reads; a test may change them at any time.
  std::atomic<_tagWRITEOPTIMIZATIONMETHOD> writeOptimization{WRITE_LATEST_VALUE_EXCEPT_BOOLEAN};
  std::atomic<int> maxConsecutiveWrites{10};
  void SetCommParams(const _tagCOMPARAMS& params) override;
  void GetCommParams(_tagCOMPARAMS& params) override;

  // Manual RTS timings, ms.
  std::atomic<DWORD> rtsRaiseMs{0};
  std::atomic<DWORD> rtsDropMs{0};
  std::atomic<DWORD> rtsWaitMs{0};
  DWORD GetRTSRaise() override { return rtsRaiseMs.load(); }
  DWORD GetRTSDrop() override { return rtsDropMs.load(); }
  DWORD GetRTSWait() override { return rtsWaitMs.load(); }

  // The network adapter the channel's sockets bind to: its name and address (host byte order);
  // none (an empty name) unless a test sets one before the channel starts.
  void SetNetworkAdapter(std::u16string name, DWORD address);
  const WCHAR* GetNetworkAdapterInfo(DWORD* address) override;

  // The unsolicited listener's port and protocol (a channel whose port number is 102).
  std::atomic<int> unsolicitedPort{0};
  std::atomic<ETHERNET_PROTOCOL> unsolicitedProtocol{ETHERNET_PROTOCOL_UDP};
  int GetUnsolicitedEncapsulationPort() override { return unsolicitedPort.load(); }
  ETHERNET_PROTOCOL GetUnsolicitedEncapsulationProtocol() override { return unsolicitedProtocol.load(); }

  // Timer passes seen so far (framework-owned ports only).
  DWORD TimerPasses() const { return m_passes.load(); }
  // From now on each timer pass moves `tick` on by `msPerPass` as it starts, so that every
  // pass brings the same elapsed time, as the real timer's passes do; null stops it.
  void PaceTick(nx::win::SimulatedTick* tick, DWORD msPerPass) {
    m_pacedStepMs.store(msPerPass);
    m_pacedTick.store(tick);
  }

  // A channel on a modem of the server: the framework takes the modem's line (a port of the
  // modem kind) in place of the serial port.
  std::atomic<bool> usingModem{false};
  bool IsUsingModem() override { return usingModem.load(); }
  void* GetModemPort(bool) override {
    return usingModem.load() ? static_cast<void*>(this) : reinterpret_cast<void*>(-1);
  }

  // While set, GetDevice throws std::runtime_error: a test makes a driver's walk of the
  // channel's devices fail.
  std::atomic<bool> throwFromGetDevice{false};

  Recorder<bool> blockReads;  // OnBlockRead outcomes
  // The diagnostic frames the driver reports (OnTxFrame, OnRxFrame), as bytes, once a test has
  // set recordFrames (a long run would otherwise keep every frame).
  std::atomic<bool> recordFrames{false};
  Recorder<std::string> txFrames;
  Recorder<std::string> rxFrames;
  Recorder<bool> tagWrites;  // OnTagWrite outcomes
  Recorder<GeneratedTags> generatedTags;
  // Runs inside OnAddTags on the caller's thread, as the server's tag insertion would.
  std::function<void(CTagDatabaseContainer*)> onAddTags;

  const WCHAR* GetDriverName() override { return m_driverName.c_str(); }
  _tagWRITEOPTIMIZATIONMETHOD GetWriteOptimizationMethod() override { return writeOptimization.load(); }
  int GetMaxConsecutiveWrites() override { return maxConsecutiveWrites.load(); }
  CDevice* GetDevice(int index) override;
  bool IsSerial(bool* isEncapsulation) override;
  void OnBlockRead(bool success) override { blockReads.Add(success); }
  void OnTxFrame(const BYTE* bytes, DWORD length) override {
    if (recordFrames.load()) txFrames.Add(std::string(reinterpret_cast<const char*>(bytes), length));
  }
  void OnRxFrame(const BYTE* bytes, DWORD length) override {
    if (recordFrames.load()) rxFrames.Add(std::string(reinterpret_cast<const char*>(bytes), length));
  }
  void OnTagWrite(bool success) override { tagWrites.Add(success); }
  void OnAddTags(CTagDatabaseContainer* container) override;

 private:
  std::u16string m_driverName;
  mutable nx::sync::OrderedMutex m_paramsMutex{nx::sync::LockLevel::kDriverLeaf};
  _tagCOMPARAMS m_params;
  std::u16string m_adapterName;  // under m_paramsMutex
  DWORD m_adapterAddress = 0;    // under m_paramsMutex
  std::atomic<DWORD> m_passes{0};
  std::atomic<nx::win::SimulatedTick*> m_pacedTick{nullptr};
  std::atomic<DWORD> m_pacedStepMs{0};
  CustomPropFactory m_propFactory;
  CustomPropHolder m_prop;  // deleted while the driver is loaded
  mutable nx::sync::OrderedMutex m_devicesMutex{nx::sync::LockLevel::kDriverLeaf};
  std::vector<std::unique_ptr<FakeDevice>> m_devices;  // under m_devicesMutex
};

}  // namespace nx::driver_test

// A device as the server would hand it to a driver, with settings a test sets and a record
// of the error states the driver gave it.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/device.h"
#include "common/values/datatype.h"
#include "drivers/test_host/custom_prop_holder.h"
#include "drivers/test_host/recorder.h"

namespace nx::driver_test {

class FakeChannel;
class FakeTag;

class FakeDevice final : public CDevice {
 public:
  // With a factory, the device asks the driver for its settings object at once.
  FakeDevice(FakeChannel& channel, const WCHAR* name, const WCHAR* model, int id,
             CustomPropFactory propFactory = nullptr);
  ~FakeDevice() override;

  // The driver's settings object of this device (null when the driver keeps none); a test
  // casts it to the driver's own class to change settings.
  CCustomProp* CustomProp() const { return m_prop.Get(); }
  CCustomProp* GetCustomProp() override { return m_prop.Get(); }
  void SetCustomProp(CCustomProp* prop) override { m_prop.Replace(prop); }

  // A tag of this device (a runtime tag, as the server adds them to drivers).
  FakeTag& AddTag(const WCHAR* name, const WCHAR* address, DATATYPE type, DWORD scanRateMs);

  FakeChannel& Channel() const { return m_channel; }

  // Settings the driver reads; a test may change them at any time.
  std::atomic<int> attempts{1};
  std::atomic<int> requestTimeoutMs{100};
  std::atomic<bool> enabled{true};
  std::atomic<bool> simulated{false};
  std::atomic<bool> demoted{false};
  std::atomic<bool> autoDemotion{false};
  std::atomic<bool> discardWritesWhileDemoted{false};

  // Every SetErrorState call that reports an error or clears one, in order.
  Recorder<bool> errorStates;

  // The device's ID text (the decimal ID unless set), its number within its channel, its
  // connect time-out (s) and inter-request delay (ms), for drivers that ask for them. Set
  // before the driver sees the device.
  void SetStringId(const WCHAR* id) { m_stringId = id; }
  // The model the device is changed to (by the device's property sheet).
  void SetModel(const WCHAR* model) override { m_model = model; }
  std::atomic<int> driverNum{0};
  std::atomic<int> connectTimeoutS{3};
  std::atomic<int> interRequestDelayMs{0};
  // Where the Ethernet encapsulation port reaches the device. Set before the driver sees
  // the device.
  void SetEncapsulationTarget(const WCHAR* address, int port, ETHERNET_PROTOCOL protocol);

  CTableObj* GetParent() override;
  const WCHAR* GetModel() override { return m_model.c_str(); }
  const WCHAR* GetStringId() override { return m_stringId.c_str(); }
  int GetIntId() override { return m_id; }
  int GetAttempts() override { return attempts.load(); }
  int GetRequestTimeout() override { return requestTimeoutMs.load(); }
  int GetConnectTimeout() override { return connectTimeoutS.load(); }
  int GetInterRequestDelayMS() override { return interRequestDelayMs.load(); }
  const WCHAR* GetEncapsulationIP() override { return m_encapsulationAddress.c_str(); }
  int GetEncapsulationPort() override { return m_encapsulationPort; }
  ETHERNET_PROTOCOL GetEncapsulationProtocol() override { return m_encapsulationProtocol; }
  int GetDriverNum() override { return driverNum.load(); }
  bool GetAutoDemotionEnabled() override { return autoDemotion.load(); }
  bool GetAutoDemotionDiscardWrites() override { return discardWritesWhileDemoted.load(); }
  void SetErrorState(bool error) override;
  bool GetErrorState() override { return m_errorState.load(); }
  bool IsEnabled() override { return enabled.load(); }
  bool IsSimulated() override { return simulated.load(); }
  bool IsDemoted() override { return demoted.load(); }

 private:
  FakeChannel& m_channel;
  std::u16string m_model;
  std::u16string m_stringId;
  std::u16string m_encapsulationAddress;
  int m_encapsulationPort = 0;
  ETHERNET_PROTOCOL m_encapsulationProtocol = ETHERNET_PROTOCOL_UDP;  // as the neutral device answers
  int m_id;
  std::atomic<bool> m_errorState{false};
  CustomPropHolder m_prop;  // deleted while the driver is loaded
  std::vector<std::unique_ptr<FakeTag>> m_tags;
};

}  // namespace nx::driver_test

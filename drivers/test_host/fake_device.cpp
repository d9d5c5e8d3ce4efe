#include "drivers/test_host/fake_device.h"

#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/fake_tag.h"

namespace nx::driver_test {
namespace {

constexpr unsigned short kRecordVersion = 0;

std::u16string DecimalText(int value) {
  const std::string narrow = std::to_string(value);
  return std::u16string(narrow.begin(), narrow.end());
}

}  // namespace

FakeDevice::FakeDevice(FakeChannel& channel, const WCHAR* name, const WCHAR* model, int id,
                       CustomPropFactory propFactory)
    : CDevice(false, kRecordVersion),
      m_channel(channel),
      m_model(model),
      m_stringId(DecimalText(id)),
      m_id(id),
      m_prop(*this) {
  SetName(name);
  m_prop.Create(propFactory);
}

FakeDevice::~FakeDevice() = default;

FakeTag& FakeDevice::AddTag(const WCHAR* name, const WCHAR* address, DATATYPE type, DWORD scanRateMs) {
  m_tags.push_back(std::make_unique<FakeTag>(*this, name, address, type, scanRateMs));
  return *m_tags.back();
}

CTableObj* FakeDevice::GetParent() { return &m_channel; }

void FakeDevice::SetEncapsulationTarget(const WCHAR* address, int port, ETHERNET_PROTOCOL protocol) {
  m_encapsulationAddress = address;
  m_encapsulationPort = port;
  m_encapsulationProtocol = protocol;
}

void FakeDevice::SetErrorState(bool error) {
  // A good read of a device without error changes nothing a server keeps, so that a run of
  // them costs the host no more than it would cost a server.
  if (m_errorState.exchange(error) == error && !error) return;
  errorStates.Add(error);
}

}  // namespace nx::driver_test

// The channel runtime's receive path as its port drives it: the module in the driver test host
// with the framework's fake port, two devices running the profile the input starts with (the
// standard one reads a register with a known length and CRC, a text reply to CR LF and a frame
// carrying its own length), and a write a client queues, while the input plays the line as the devices (and anyone else
// on it) would: bytes, time passing, the write, the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "drivers/usercfg/txndrv/tests/fuzz/txndrv_fuzz_target.h"
#include "drivers/usercfg/txndrv/tests/modbus_profile.h"
#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/tag.h"

namespace {

using namespace nx::txn;
using nx::sim::ReceivePathRig;
using nx::txndrv::test::AddTag;
using nx::txndrv::test::AddTransaction;
using nx::txndrv::test::Append;
using nx::txndrv::test::AppendSizedResponse;
using nx::txndrv::test::AppendTextResponse;
using nx::txndrv::test::GiveProfile;
using nx::txndrv::test::RegisterTag;

std::shared_ptr<CTxnDeviceProfile> Profile() {
  auto profile = std::make_shared<CTxnDeviceProfile>();
  profile->AddTag(RegisterTag(u"Reg", 6));

  CTxnTag& text = AddTag(*profile, u"Text", DATATYPE_STRING, 22);
  CTxnTransaction& ask = AddTransaction(text, kTxnRead);
  Append<CTxnWriteStringCmd>(ask).bytes = {'?', '\r', '\n'};
  Append<CTxnTransmitCmd>(ask);
  AppendTextResponse(ask);

  CTxnTag& sized = AddTag(*profile, u"Sized", DATATYPE_LONG, 20);
  CTxnTransaction& get = AddTransaction(sized, kTxnRead);
  Append<CTxnWriteCharacterCmd>(get).character = 'L';
  Append<CTxnTransmitCmd>(get);
  AppendSizedResponse(get, 1);
  return profile;
}

bool SetUp(ReceivePathRig& rig) {
  nx::driver_test::FakeChannel& channel = rig.AddChannel(u"Channel1");
  auto& first = channel.AddDevice(u"Device1", u"Default", 1);
  auto& second = channel.AddDevice(u"Device2", u"Default", 2);
  for (auto* device : {&first, &second}) {
    device->requestTimeoutMs = 100;
    device->attempts = 2;
    GiveProfile(*device, Profile());
  }
  rig.Host().StartChannel(channel);
  nx::driver_test::FakeTag*& written = nx::txndrv::test::WrittenTag();
  written = &rig.AddTag(first, u"Reg", DATATYPE_WORD, true);
  written->readWrite = 1;
  rig.AddTag(first, u"Text", DATATYPE_STRING, true);
  rig.AddTag(second, u"Sized", DATATYPE_LONG, true);
  rig.AddTag(second, u"Reg", DATATYPE_WORD, true);
  return true;
}

}  // namespace

TXNDRV_RECEIVE_PATH_FUZZ_TARGET(SetUp, Profile)

// The channel runtime's receive path as its port drives it: the module in the driver test host
// with the framework's fake port, two devices whose profiles read a register with a known
// length and CRC, a text reply to CR LF and a frame carrying its own length, and a write a
// client queues, while the input plays the line as the devices (and anyone else on it) would:
// bytes, time passing, the write, the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "drivers/usercfg/txndrv/tests/modbus_profile.h"
#include "tests/sim/fuzz_rig.h"
#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/tag.h"

namespace {

using namespace nx::txn;
using nx::sim::ReceivePathRig;
using nx::txndrv::test::AddTag;
using nx::txndrv::test::AddTransaction;
using nx::txndrv::test::Append;
using nx::txndrv::test::GiveProfile;
using nx::txndrv::test::RegisterTag;

nx::driver_test::FakeTag* written = nullptr;

std::shared_ptr<CTxnDeviceProfile> Profile() {
  auto profile = std::make_shared<CTxnDeviceProfile>();
  profile->AddTag(RegisterTag(u"Reg", 6));

  CTxnTag& text = AddTag(*profile, u"Text", DATATYPE_STRING, 22);
  CTxnTransaction& ask = AddTransaction(text, kTxnRead);
  Append<CTxnWriteStringCmd>(ask).bytes = {'?', '\r', '\n'};
  Append<CTxnTransmitCmd>(ask);
  auto& line = Append<CTxnReadResponseCmd>(ask);
  line.frameType = 1;
  line.stopCharacters = {'\r', '\n'};
  auto& seek = Append<CTxnSeekCharacterCmd>(ask);
  seek.character = '=';
  Append<CTxnHandleEscapeCharactersCmd>(ask).escapeCharacters = {0x10};
  Append<CTxnUpdateTagCmd>(ask).fromCurrentPointer = 1;

  CTxnTag& sized = AddTag(*profile, u"Sized", DATATYPE_LONG, 20);
  CTxnTransaction& get = AddTransaction(sized, kTxnRead);
  Append<CTxnWriteCharacterCmd>(get).character = 'L';
  Append<CTxnTransmitCmd>(get);
  auto& framed = Append<CTxnReadResponseCmd>(get);
  framed.frameType = 2;
  framed.lengthFieldPosition = 1;
  framed.dataStartPosition = 2;
  framed.trailingBytes = 1;
  Append<CTxnUpdateTagCmd>(get).dataStartByte = 2;
  Append<CTxnLogEventCmd>(get).message = u"<tag> <RBuffer>";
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
  written = &rig.AddTag(first, u"Reg", DATATYPE_WORD, true);
  written->readWrite = 1;
  rig.AddTag(first, u"Text", DATATYPE_STRING, true);
  rig.AddTag(second, u"Sized", DATATYPE_LONG, true);
  rig.AddTag(second, u"Reg", DATATYPE_WORD, true);
  return true;
}

void Write(ReceivePathRig& rig, unsigned count) { rig.QueueWrite(*written, static_cast<WORD>(count)); }

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"txndrv_fakeport_u.dll",
                                                              .portFactoryExport = "TxnSetPortFactory"}),
                            SetUp, Write)

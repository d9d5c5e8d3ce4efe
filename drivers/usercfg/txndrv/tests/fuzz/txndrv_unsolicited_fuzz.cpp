// A channel in unsolicited mode as its port drives it: the module in the driver test host with
// the framework's fake port, two devices whose profile takes packets under four keys (a fixed
// length behind comments, a function block first, text to CR LF with escapes, a frame carrying
// its own length) and a write that awaits a response, while the input plays the line as the
// devices would: packets whole, cut, garbled or under no key, time passing (receive time-outs,
// dead times), the write, the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "drivers/usercfg/txndrv/tag_address.h"
#include "drivers/usercfg/txndrv/tests/unsolicited_profile.h"
#include "tests/sim/fuzz_rig.h"
#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/tag.h"

namespace {

using namespace nx::txn;
using nx::sim::ReceivePathRig;
using nx::txndrv::test::AddKeyedTransaction;
using nx::txndrv::test::AddTag;
using nx::txndrv::test::Append;

constexpr DWORD kStringFormat = 22;
constexpr DWORD kLongFormat = 20;

nx::driver_test::FakeTag* written = nullptr;

std::shared_ptr<CTxnDeviceProfile> Profile() {
  auto profile = nx::txndrv::test::FunctionBlockFirstProfile();
  nx::txndrv::test::AddAnsweredWrite(*profile);

  CTxnTransaction& text = AddKeyedTransaction(AddTag(*profile, u"S", DATATYPE_STRING, kStringFormat), 0x03, 0x03);
  auto& line = Append<CTxnReadResponseCmd>(text);
  line.frameType = 1;
  line.stopCharacters = {'\r', '\n'};
  Append<CTxnSeekCharacterCmd>(text).character = '=';
  Append<CTxnHandleEscapeCharactersCmd>(text).escapeCharacters = {0x10};
  Append<CTxnUpdateTagCmd>(text).fromCurrentPointer = 1;

  CTxnTransaction& sized = AddKeyedTransaction(AddTag(*profile, u"L", DATATYPE_LONG, kLongFormat), 0x04, 0x04);
  Append<CTxnCommentCmd>(sized);
  auto& framed = Append<CTxnReadResponseCmd>(sized);
  framed.frameType = 2;
  framed.lengthFieldPosition = 2;
  framed.dataStartPosition = 3;
  framed.trailingBytes = 1;
  Append<CTxnUpdateTagCmd>(sized).dataStartByte = 3;
  Append<CTxnLogEventCmd>(sized).message = u"<tag> <RBuffer>";
  return profile;
}

bool SetUp(ReceivePathRig& rig) {
  if (!nx::txndrv::test::GiveHeadFunctionBlock(rig.Host().Module())) return false;
  nx::driver_test::FakeChannel& channel = rig.AddChannel(u"Channel1");
  if (!nx::txndrv::test::GiveChannelSettings(
          channel,
          {.unsolicited = true, .receiveTimeoutMs = 100, .deadTimeMs = 50, .keyLength = 2, .logTimeouts = true})) {
    return false;
  }
  auto& first = channel.AddDevice(u"Device1", u"Default", 1);
  auto& second = channel.AddDevice(u"Device2", u"Default", 2);
  for (auto* device : {&first, &second}) {
    if (!nx::txndrv::test::GiveProfile(*device, Profile())) return false;
  }
  rig.Host().StartChannel(channel);
  written = &rig.AddTag(first, u"T", DATATYPE_WORD, true);
  written->readWrite = 1;
  rig.AddTag(first, u"F", DATATYPE_WORD, true);
  rig.AddTag(first, u"S", DATATYPE_STRING, true);
  rig.AddTag(second, u"L", DATATYPE_LONG, true);
  rig.AddTag(second, nx::txndrv::kPacketOnTimeTag, DATATYPE_BOOLEAN, true);
  return true;
}

void Write(ReceivePathRig& rig, unsigned count) { rig.QueueWrite(*written, static_cast<WORD>(count)); }

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"txndrv_fakeport_u.dll",
                                                              .portFactoryExport = "TxnSetPortFactory"}),
                            SetUp, Write)

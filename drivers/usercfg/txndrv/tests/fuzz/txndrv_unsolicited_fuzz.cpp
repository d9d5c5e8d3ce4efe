// A channel in unsolicited mode as its port drives it: the module in the driver test host with
// the framework's fake port, two devices running the profile the input starts with (the
// standard one takes packets under four keys: a fixed length behind comments, a function block
// first, text to CR LF with escapes, a frame carrying its own length) and a write that awaits a
// response, while the input plays the line as the devices would: packets whole, cut, garbled
// or under no key, time passing (receive time-outs, dead times), the write, the driver's own
// frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "drivers/usercfg/txndrv/tag_address.h"
#include "drivers/usercfg/txndrv/tests/fuzz/txndrv_fuzz_target.h"
#include "drivers/usercfg/txndrv/tests/unsolicited_profile.h"
#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/tag.h"

namespace {

using namespace nx::txn;
using nx::sim::ReceivePathRig;
using nx::txndrv::test::AddKeyedTransaction;
using nx::txndrv::test::AddTag;
using nx::txndrv::test::Append;
using nx::txndrv::test::AppendSizedResponse;
using nx::txndrv::test::AppendTextResponse;

constexpr DWORD kStringFormat = 22;
constexpr DWORD kLongFormat = 20;

std::shared_ptr<CTxnDeviceProfile> Profile() {
  auto profile = nx::txndrv::test::FunctionBlockFirstProfile();
  nx::txndrv::test::AddAnsweredWrite(*profile);

  AppendTextResponse(AddKeyedTransaction(AddTag(*profile, u"S", DATATYPE_STRING, kStringFormat), 0x03, 0x03));
  CTxnTransaction& sized = AddKeyedTransaction(AddTag(*profile, u"L", DATATYPE_LONG, kLongFormat), 0x04, 0x04);
  Append<CTxnCommentCmd>(sized);
  AppendSizedResponse(sized, 2);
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
  nx::driver_test::FakeTag*& written = nx::txndrv::test::WrittenTag();
  written = &rig.AddTag(first, u"T", DATATYPE_WORD, true);
  written->readWrite = 1;
  rig.AddTag(first, u"F", DATATYPE_WORD, true);
  rig.AddTag(first, u"S", DATATYPE_STRING, true);
  rig.AddTag(second, u"L", DATATYPE_LONG, true);
  rig.AddTag(second, nx::txndrv::kPacketOnTimeTag, DATATYPE_BOOLEAN, true);
  return true;
}

}  // namespace

TXNDRV_RECEIVE_PATH_FUZZ_TARGET(SetUp, Profile)

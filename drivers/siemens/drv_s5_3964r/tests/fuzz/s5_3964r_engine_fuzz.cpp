// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, one controller with block reads of flags and data words, a timer, a
// KG float, a string and an array, and a data-word bit written by a client, while the input
// plays the line as the controller would: handshakes, telegrams, jobs of its own, time
// passing, a client's write, and the driver's own bytes coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/fuzz_rig.h"

namespace {

using nx::sim::ReceivePathRig;

nx::driver_test::FakeTag* written = nullptr;

bool SetUp(ReceivePathRig& rig) {
  nx::driver_test::FakeChannel& channel = rig.AddChannel(u"Channel1");
  auto& device = channel.AddDevice(u"Device1", u"3964R", 0);
  rig.Host().StartChannel(channel);
  rig.AddTag(device, u"MW10", DATATYPE_WORD, true);
  rig.AddTag(device, u"DB3:KH4", DATATYPE_WORD, true);
  rig.AddTag(device, u"DB3:KG8", DATATYPE_FLOAT, true);
  rig.AddTag(device, u"T3", DATATYPE_LONG, true);
  rig.AddTag(device, u"DB5:KS0.20", DATATYPE_STRING, true);
  rig.AddTag(device, u"DB2:KT0[4]", DATATYPE_LONG_ARRAY, true);
  written = &rig.AddTag(device, u"DB3:KM6.3", DATATYPE_BOOLEAN, false);
  written->readWrite = 1;
  return true;
}

void Write(ReceivePathRig& rig, unsigned count) { rig.QueueWrite(*written, static_cast<WORD>(count % 2)); }

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_s5_3964r_fakeport_u.dll",
                                                              .portFactoryExport = "S5_3964rSetPortFactory"}),
                            SetUp, Write)

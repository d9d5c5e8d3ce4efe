// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, one controller with block reads of inputs, flags, counters, timers and
// data words, a string, and a flag bit written by a client (a read of its byte, then the
// write), while the input plays the line as the controller would: the handshake characters,
// the start-up replies, read data with doubled DLEs, time passing, a client's write, and the
// driver's own bytes coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/fuzz_rig.h"

namespace {

using nx::sim::ReceivePathRig;

nx::driver_test::FakeTag* written = nullptr;

bool SetUp(ReceivePathRig& rig) {
  nx::driver_test::FakeChannel& channel = rig.AddChannel(u"Channel1");
  auto& device = channel.AddDevice(u"Device1", u"135U - 928", 0);
  rig.Host().StartChannel(channel);
  rig.AddTag(device, u"IB3", DATATYPE_BYTE, true);
  rig.AddTag(device, u"MW10", DATATYPE_WORD, true);
  rig.AddTag(device, u"C5", DATATYPE_WORD, true);
  rig.AddTag(device, u"T3", DATATYPE_LONG, true);
  rig.AddTag(device, u"DB3:KG8", DATATYPE_FLOAT, true);
  rig.AddTag(device, u"DB5:KS0.20", DATATYPE_STRING, true);
  written = &rig.AddTag(device, u"M6.3", DATATYPE_BOOLEAN, false);
  written->readWrite = 1;
  return true;
}

void Write(ReceivePathRig& rig, unsigned count) { rig.QueueWrite(*written, static_cast<WORD>(count % 2)); }

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_s5_as511_fakeport_u.dll",
                                                              .portFactoryExport = "S5As511SetPortFactory"}),
                            SetUp, Write)

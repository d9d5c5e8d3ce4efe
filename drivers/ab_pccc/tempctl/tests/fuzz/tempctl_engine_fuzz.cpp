// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, two controllers on the line with block reads, status bits and an
// operation command written by a client, while the input plays the line
// as the controllers (and anyone else on it) would: bytes, time passing, a client's write, and
// the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/fuzz_rig.h"

namespace {

using nx::sim::ReceivePathRig;

nx::driver_test::FakeTag* written = nullptr;

bool SetUp(ReceivePathRig& rig) {
  nx::driver_test::FakeChannel& channel = rig.AddChannel(u"Channel1");
  auto& first = channel.AddDevice(u"Device1", u"900-TC16 Enhanced", 5);
  auto& second = channel.AddDevice(u"Device2", u"900-TC8", 6);
  second.driverNum = 1;
  rig.Host().StartChannel(channel);
  rig.AddTag(first, u"C1:000E", DATATYPE_FLOAT, true);
  rig.AddTag(first, u"C1:000F", DATATYPE_LONG, true);
  rig.AddTag(first, u"C0:0001/24", DATATYPE_BOOLEAN, true);
  rig.AddTag(first, u"C3:0009", DATATYPE_BOOLEAN, true);
  rig.AddTag(second, u"C0:0000", DATATYPE_FLOAT, true);
  written = &rig.AddTag(first, u"SV:0006", DATATYPE_BYTE, false);
  written->readWrite = 1;
  return true;
}

void Write(ReceivePathRig& rig, unsigned count) { rig.QueueWrite(*written, static_cast<WORD>(count % 2)); }

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"tempctl_fakeport_u.dll",
                                                              .portFactoryExport = "TempctlSetPortFactory"}),
                            SetUp, Write)

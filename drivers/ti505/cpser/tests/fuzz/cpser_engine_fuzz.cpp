// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, an NITP and a Transparent Byte device with block reads of words,
// drums, timers and points, an array and a V bit written by a client, while the input plays
// the line as the controllers (and anyone else on it) would: bytes, time passing, a client's
// write, and the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/fuzz_rig.h"

namespace {

using nx::sim::ReceivePathRig;

nx::driver_test::FakeTag* written = nullptr;

bool SetUp(ReceivePathRig& rig) {
  nx::driver_test::FakeChannel& channel = rig.AddChannel(u"Channel1");
  auto& nitp = channel.AddDevice(u"Device1", u"TI 500/505 - NITP", 0);
  auto& binary = channel.AddDevice(u"Device2", u"TI 500/505 - Transparent Byte", 0);
  binary.driverNum = 1;
  rig.Host().StartChannel(channel);
  rig.AddTag(nitp, u"V100", DATATYPE_WORD, true);
  rig.AddTag(nitp, u"V1024", DATATYPE_FLOAT, true);
  rig.AddTag(nitp, u"V1[2][6]", DATATYPE_WORD_ARRAY, true);
  rig.AddTag(nitp, u"DCC3", DATATYPE_WORD, true);
  rig.AddTag(nitp, u"DCP3.10", DATATYPE_WORD, true);
  rig.AddTag(binary, u"TCC4", DATATYPE_WORD, true);
  rig.AddTag(binary, u"X17", DATATYPE_BOOLEAN, true);
  rig.AddTag(binary, u"DSP2", DATATYPE_WORD, true);
  written = &rig.AddTag(nitp, u"V100.5", DATATYPE_BOOLEAN, false);
  written->readWrite = 1;
  return true;
}

void Write(ReceivePathRig& rig, unsigned count) { rig.QueueWrite(*written, static_cast<WORD>(count % 2)); }

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"cpser_fakeport_u.dll",
                                                              .portFactoryExport = "Ti505SetPortFactory"}),
                            SetUp, Write)

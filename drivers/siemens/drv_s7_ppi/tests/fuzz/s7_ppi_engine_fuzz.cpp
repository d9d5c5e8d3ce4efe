// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, an S7-200 and a PPM station on the line with block reads of V memory,
// a timer, a string and an array, and a bit written by a client, while the input plays the line
// as the stations (and anyone else on it) would: bytes, time passing, a client's write, and the
// driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/fuzz_rig.h"

namespace {

using nx::sim::ReceivePathRig;

nx::driver_test::FakeTag* written = nullptr;

bool SetUp(ReceivePathRig& rig) {
  nx::driver_test::FakeChannel& channel = rig.AddChannel(u"Channel1");
  auto& first = channel.AddDevice(u"Device1", u"S7-200", 2);
  auto& second = channel.AddDevice(u"Device2", u"S7-200 PPM", 3);
  second.driverNum = 1;
  rig.Host().StartChannel(channel);
  rig.AddTag(first, u"V0", DATATYPE_WORD, true);
  rig.AddTag(first, u"V2.3", DATATYPE_BOOLEAN, true);
  rig.AddTag(first, u"T5", DATATYPE_DWORD, true);
  rig.AddTag(first, u"C2", DATATYPE_BOOLEAN, true);
  rig.AddTag(first, u"V100.20", DATATYPE_STRING, true);
  rig.AddTag(second, u"V10[4]", DATATYPE_WORD_ARRAY, true);
  rig.AddTag(second, u"AI4", DATATYPE_WORD, true);
  written = &rig.AddTag(first, u"V4.1", DATATYPE_BOOLEAN, false);
  written->readWrite = 1;
  return true;
}

void Write(ReceivePathRig& rig, unsigned count) { rig.QueueWrite(*written, static_cast<WORD>(count % 2)); }

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_s7_ppi_fakeport_u.dll",
                                                              .portFactoryExport = "S7PpiSetPortFactory"}),
                            SetUp, Write)

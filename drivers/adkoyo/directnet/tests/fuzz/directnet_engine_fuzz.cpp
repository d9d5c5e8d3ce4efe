// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, two stations on the line with block reads of V-memory and bits, an
// array and a bit written by a client, while the input plays the line as the stations (and
// anyone else on it) would: bytes, time passing, a client's write, and the driver's own frames
// coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/fuzz_rig.h"

namespace {

using nx::sim::ReceivePathRig;

nx::driver_test::FakeTag* written = nullptr;

bool SetUp(ReceivePathRig& rig) {
  nx::driver_test::FakeChannel& channel = rig.AddChannel(u"Channel1");
  auto& first = channel.AddDevice(u"Device1", u"DL-06", 1);
  auto& second = channel.AddDevice(u"Device2", u"DL-330", 2);
  second.driverNum = 1;
  rig.Host().StartChannel(channel);
  rig.AddTag(first, u"V2000", DATATYPE_WORD, true);
  rig.AddTag(first, u"V2001", DATATYPE_FLOAT, true);
  rig.AddTag(first, u"V2010", DATATYPE_LBCD, true);
  rig.AddTag(first, u"V3000[4]", DATATYPE_BCD_ARRAY, true);
  rig.AddTag(first, u"X20", DATATYPE_BOOLEAN, true);
  rig.AddTag(second, u"R401", DATATYPE_SHORT, true);
  rig.AddTag(second, u"R3", DATATYPE_BYTE, true);
  written = &rig.AddTag(first, u"C5", DATATYPE_BOOLEAN, false);
  written->readWrite = 1;
  return true;
}

void Write(ReceivePathRig& rig, unsigned count) { rig.QueueWrite(*written, static_cast<WORD>(count % 2)); }

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_directnet_serial_fakeport_u.dll",
                                                              .portFactoryExport = "DirectNetSetPortFactory"}),
                            SetUp, Write)

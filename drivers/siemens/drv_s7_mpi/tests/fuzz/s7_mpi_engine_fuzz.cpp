// The driver's receive path as its port drives it: the module in the driver test host with the
// framework's fake port, two controllers behind the adapter with a block of a data block, a
// flag bit, a timer, a counter, an S7 string and an array, and a bit written by a client,
// while the input plays the line as the adapter (and anyone else on it) would: bytes, time
// passing, a client's write, and the driver's own frames coming back (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/fuzz_rig.h"

namespace {

using nx::sim::ReceivePathRig;

nx::driver_test::FakeTag* written = nullptr;

bool SetUp(ReceivePathRig& rig) {
  nx::driver_test::FakeChannel& channel = rig.AddChannel(u"Channel1");
  auto& first = channel.AddDevice(u"Device1", u"Siemens S7-300/400 family", 2);
  auto& second = channel.AddDevice(u"Device2", u"Siemens S7-300/400 family", 3);
  second.driverNum = 1;
  rig.Host().StartChannel(channel);
  rig.AddTag(first, u"DB5.DBW0", DATATYPE_WORD, true);
  rig.AddTag(first, u"DB5.DBD2,REAL", DATATYPE_FLOAT, true);
  rig.AddTag(first, u"M2.3", DATATYPE_BOOLEAN, true);
  rig.AddTag(first, u"T5", DATATYPE_DWORD, true);
  rig.AddTag(second, u"Z2", DATATYPE_BCD, true);
  rig.AddTag(second, u"DB2.STRING0.20", DATATYPE_STRING, true);
  rig.AddTag(second, u"MW10[4]", DATATYPE_WORD_ARRAY, true);
  written = &rig.AddTag(first, u"M4.1", DATATYPE_BOOLEAN, false);
  written->readWrite = 1;
  return true;
}

void Write(ReceivePathRig& rig, unsigned count) { rig.QueueWrite(*written, static_cast<WORD>(count % 2)); }

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_s7_mpi_fakeport_u.dll",
                                                              .portFactoryExport = "S7MpiSetPortFactory"}),
                            SetUp, Write)

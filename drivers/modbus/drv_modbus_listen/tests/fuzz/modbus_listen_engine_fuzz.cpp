// The slave driver's receive path as a port drives it: the module in the driver test host with
// the framework's fake port, two units with registers, coils, an array and a string read and
// written by clients' tags, while the input plays the line as a master (and anyone else on
// it) would: bytes, time passing, a client's write, and the driver's own replies coming back
// as echoes (tests/sim/fuzz_rig.h).
#include <cstddef>
#include <cstdint>

#include "tests/sim/fuzz_rig.h"

namespace {

using nx::sim::ReceivePathRig;

nx::driver_test::FakeTag* written = nullptr;

bool SetUp(ReceivePathRig& rig) {
  nx::driver_test::FakeChannel& channel = rig.AddChannel(u"Channel1");
  auto& first = channel.AddDevice(u"Device1", u"Modbus", 1);
  auto& second = channel.AddDevice(u"Device2", u"Modbus", 2);
  rig.Host().StartChannel(channel);
  rig.AddTag(first, u"400001", DATATYPE_WORD, true);
  rig.AddTag(first, u"400010", DATATYPE_FLOAT, true);
  rig.AddTag(first, u"000001", DATATYPE_BOOLEAN, true);
  rig.AddTag(first, u"400020 [4]", DATATYPE_FLOAT_ARRAY, true);
  rig.AddTag(first, u"400040.10H", DATATYPE_STRING, true);
  rig.AddTag(second, u"300001", DATATYPE_DOUBLE, true);
  written = &rig.AddTag(first, u"400060", DATATYPE_WORD, false);
  written->readWrite = 1;
  return true;
}

void Write(ReceivePathRig& rig, unsigned count) { rig.QueueWrite(*written, static_cast<WORD>(count)); }

}  // namespace

// Inputs of at most 1 KiB: a few dozen requests and their echoes each.
NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"drv_modbus_listen_fakeport_u.dll",
                                                              .portFactoryExport = "ModbusListenSetPortFactory",
                                                              .longestInput = 1024}),
                            SetUp, Write)

// The DF1 driver's receive path as its port drives it, on the receive-path rig: integer, bit,
// float and string reads of an SLC 5/05 on one channel (a 50 ms time-out, two attempts) while
// the input plays the line. The rig's action switches the channel's link (full duplex, the two
// half-duplex masters, radio modem) and the device's error check by its count, and queues a
// write to N7:10.
#include <array>
#include <cstddef>
#include <cstdint>

#include "drivers/ab_pccc/serlink/channel_prop.h"
#include "drivers/ab_pccc/serlink/device_prop.h"
#include "tests/sim/fuzz_rig.h"

namespace {

using nx::serlink::Df1Protocol;

constexpr std::array<Df1Protocol, 4> kProtocols{Df1Protocol::FullDuplex, Df1Protocol::HalfDuplex,
                                                Df1Protocol::Kf2Kf3HalfDuplex, Df1Protocol::RadioModem};

nx::driver_test::FakeChannel* g_channel = nullptr;
nx::driver_test::FakeDevice* g_device = nullptr;
nx::driver_test::FakeTag* g_written = nullptr;

bool SetUp(nx::sim::ReceivePathRig& rig) {
  g_channel = &rig.AddChannel(u"Channel1");
  g_device = &g_channel->AddDevice(u"Device1", u"SLC 5/05", 1);
  g_device->requestTimeoutMs = 50;
  g_device->attempts = 2;
  rig.Host().StartChannel(*g_channel);
  rig.AddTag(*g_device, u"N7:0", DATATYPE_WORD, true);
  rig.AddTag(*g_device, u"B3:1/5", DATATYPE_BOOLEAN, true);
  rig.AddTag(*g_device, u"F8:2", DATATYPE_FLOAT, true);
  rig.AddTag(*g_device, u"ST9:0", DATATYPE_STRING, true);
  g_written = &rig.AddTag(*g_device, u"N7:10", DATATYPE_WORD, false);
  return true;
}

void Act(nx::sim::ReceivePathRig& rig, unsigned count) {
  if (auto* channel = static_cast<nx::serlink::CDf1ChannelProp*>(g_channel->CustomProp())) {
    channel->Set({.stationNumber = 0,
                  .protocol = static_cast<std::int32_t>(kProtocols[count % kProtocols.size()]),
                  .slavePollDelayMs = 5});
  }
  if (auto* device = static_cast<nx::serlink::CDf1DeviceProp*>(g_device->CustomProp())) {
    device->Set({.errorChecking = static_cast<std::int32_t>((count >> 2) & 1)});
  }
  rig.QueueWrite(*g_written, static_cast<WORD>(count));
}

}  // namespace

NX_RECEIVE_PATH_FUZZ_TARGET((nx::sim::ReceivePathRig::Options{.module = u"serlink_fakeport_u.dll",
                                                              .portFactoryExport = "SerlinkSetPortFactory"}),
                            SetUp, Act)

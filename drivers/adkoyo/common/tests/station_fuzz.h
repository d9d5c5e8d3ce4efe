// What the DirectLOGIC serial drivers' receive-path fuzz targets share (tests/sim/fuzz_rig.h):
// one channel with two stations (a DL-06 at station 1 and the line's second model at station 2,
// driver number 1), the line's scanned tags on them, and as the target's action a client's
// write of the line's bit on the first station, set and cleared in turn.
//   nx::adkoyo::testing::StationFuzz fuzz{{.secondModel = u"DL-240", .scanned = {...},
//                                          .written = {0, u"V2000.5", DATATYPE_BOOLEAN}}};
//   NX_RECEIVE_PATH_FUZZ_TARGET((options), fuzz.SetUp(), fuzz.Write())
#pragma once

#include <vector>

#include "tests/sim/fuzz_rig.h"

namespace nx::adkoyo::testing {

struct StationFuzzTag {
  int station = 0;  // 0 the first, 1 the second
  const WCHAR* address = nullptr;
  DATATYPE type = DATATYPE_WORD;
};

struct StationFuzzLine {
  const WCHAR* secondModel = nullptr;
  std::vector<StationFuzzTag> scanned;
  StationFuzzTag written;
};

class StationFuzz {
 public:
  explicit StationFuzz(StationFuzzLine line) : m_line(std::move(line)) {}

  sim::ReceivePathRig::SetUp SetUp() {
    return [this](sim::ReceivePathRig& rig) {
      driver_test::FakeChannel& channel = rig.AddChannel(u"Channel1");
      driver_test::FakeDevice* devices[] = {&channel.AddDevice(u"Device1", u"DL-06", 1),
                                            &channel.AddDevice(u"Device2", m_line.secondModel, 2)};
      devices[1]->driverNum = 1;
      rig.Host().StartChannel(channel);
      for (const StationFuzzTag& tag : m_line.scanned) rig.AddTag(*devices[tag.station], tag.address, tag.type, true);
      m_written = &rig.AddTag(*devices[m_line.written.station], m_line.written.address, m_line.written.type, false);
      m_written->readWrite = 1;
      return true;
    };
  }

  sim::ReceivePathRig::Action Write() {
    return
        [this](sim::ReceivePathRig& rig, unsigned count) { rig.QueueWrite(*m_written, static_cast<WORD>(count % 2)); };
  }

 private:
  const StationFuzzLine m_line;
  driver_test::FakeTag* m_written = nullptr;
};

}  // namespace nx::adkoyo::testing

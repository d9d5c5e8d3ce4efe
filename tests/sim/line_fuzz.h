// A receive-path fuzz target whose set-up is a line laid out as data (tests/sim/fuzz_rig.h):
// one channel with its devices ("Device1", "Device2", ... with driver numbers 0, 1, ...), the
// line's scanned tags on them, and as the target's action a client's write of the line's
// written tag on its device, set and cleared in turn.
//   nx::sim::LineFuzz fuzz{{.devices = {{u"S7-200", 2}, {u"S7-200 PPM", 3}},
//                           .scanned = {{0, u"V0", DATATYPE_WORD}, ...},
//                           .written = {0, u"V4.1", DATATYPE_BOOLEAN}}};
//   NX_RECEIVE_PATH_FUZZ_TARGET((options), fuzz.SetUp(), fuzz.Write())
//
// Header only, as the rig is.
#pragma once

#include <utility>
#include <vector>

#include "tests/sim/fuzz_rig.h"

namespace nx::sim {

struct LineFuzzDevice {
  const WCHAR* model = nullptr;
  int id = 0;
  // The ID as text where the driver reads a text ID ("0.0.0"); null: the number's.
  const WCHAR* textId = nullptr;
};

struct LineFuzzTag {
  int device = 0;  // the index in LineFuzzLayout::devices
  const WCHAR* address = nullptr;
  DATATYPE type = DATATYPE_WORD;
  bool readOnly = false;  // added without write access (inputs, contacts)
};

struct LineFuzzLayout {
  std::vector<LineFuzzDevice> devices;
  std::vector<LineFuzzTag> scanned;
  LineFuzzTag written;
};

class LineFuzz {
 public:
  explicit LineFuzz(LineFuzzLayout layout) : m_layout(std::move(layout)) {}

  ReceivePathRig::SetUp SetUp() {
    return [this](ReceivePathRig& rig) {
      driver_test::FakeChannel& channel = rig.AddChannel(u"Channel1");
      static const WCHAR* const kNames[] = {u"Device1", u"Device2", u"Device3", u"Device4"};
      std::vector<driver_test::FakeDevice*> devices;
      for (const LineFuzzDevice& device : m_layout.devices) {
        if (devices.size() == std::size(kNames)) return false;
        driver_test::FakeDevice& added = channel.AddDevice(kNames[devices.size()], device.model, device.id);
        added.driverNum = static_cast<int>(devices.size());
        if (device.textId != nullptr) added.SetStringId(device.textId);
        devices.push_back(&added);
      }
      rig.Host().StartChannel(channel);
      for (const LineFuzzTag& tag : m_layout.scanned) {
        rig.AddTag(*devices.at(tag.device), tag.address, tag.type, true, 10, tag.readOnly ? 0 : 1);
      }
      const LineFuzzTag& written = m_layout.written;
      m_written = &rig.AddTag(*devices.at(written.device), written.address, written.type, false);
      m_written->readWrite = 1;
      return true;
    };
  }

  ReceivePathRig::Action Write() {
    return [this](ReceivePathRig& rig, unsigned count) { rig.QueueWrite(*m_written, static_cast<WORD>(count % 2)); };
  }

 private:
  const LineFuzzLayout m_layout;
  driver_test::FakeTag* m_written = nullptr;
};

}  // namespace nx::sim

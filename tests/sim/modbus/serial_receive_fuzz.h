// The receive path of a Modbus serial master as a port drives it, for the RTU and ASCII
// drivers' fuzz targets on the receive-path rig (tests/sim/fuzz_rig.h): units 1 and 2 of one
// model on one channel (a 50 ms time-out, two attempts; the channel's settings from a record of
// the plan's where it gives one), scanned tags of each, and a register bit that the rig's
// action writes to unit 1 (a read-modify-write).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/files/memory_file.h"
#include "tests/sim/fuzz_rig.h"

namespace nx::modbus::fuzz {

struct TagSpec {
  const WCHAR* address;
  DATATYPE type;
};

struct SerialRigPlan {
  const WCHAR* module;        // the driver with the fake-port export
  const char* factoryExport;  // that export
  const WCHAR* model;
  std::initializer_list<TagSpec> first;
  std::initializer_list<TagSpec> second;
  TagSpec written;
  // The binary record the channel's settings object loads before the channel starts (none:
  // the driver's defaults).
  std::initializer_list<std::uint8_t> channelRecord = {};
};

inline nx::sim::ReceivePathRig& SerialRig(const SerialRigPlan& plan) {
  static nx::driver_test::FakeTag* written = nullptr;
  static auto* const rig = new nx::sim::ReceivePathRig(
      {.module = plan.module, .portFactoryExport = plan.factoryExport},
      [&plan](nx::sim::ReceivePathRig& rig) {
        nx::driver_test::FakeChannel& channel = rig.AddChannel(u"Channel1");
        if (plan.channelRecord.size() != 0 && channel.CustomProp() != nullptr) {
          std::vector<BYTE> record(plan.channelRecord);
          CMemFile file(record.data(), static_cast<UINT>(record.size()));
          channel.CustomProp()->Load(&file);
        }
        auto& first = channel.AddDevice(u"Device1", plan.model, 1);
        auto& second = channel.AddDevice(u"Device2", plan.model, 2);
        for (auto* device : {&first, &second}) {
          device->requestTimeoutMs = 50;
          device->attempts = 2;
        }
        rig.Host().StartChannel(channel);
        for (const TagSpec& tag : plan.first) rig.AddTag(first, tag.address, tag.type, true);
        for (const TagSpec& tag : plan.second) rig.AddTag(second, tag.address, tag.type, true);
        written = &rig.AddTag(first, plan.written.address, plan.written.type, false);
        return true;
      },
      [](nx::sim::ReceivePathRig& rig, unsigned count) { rig.QueueWrite(*written, static_cast<WORD>(count & 1)); });
  return *rig;
}

}  // namespace nx::modbus::fuzz

// The fuzz target's entry points over the rig of `plan` (made once, before the first input).
#define NX_MODBUS_SERIAL_FUZZ_TARGET(plan)                                            \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                                \
    nx::modbus::fuzz::SerialRig(plan);                                                \
    return 0;                                                                         \
  }                                                                                   \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    nx::modbus::fuzz::SerialRig(plan).Play(data, size);                               \
    return 0;                                                                         \
  }

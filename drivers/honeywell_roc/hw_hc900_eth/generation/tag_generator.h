// The tags of a device's loops, variables, signal tags and set-point programmers, at the
// registers of the controller's standard Modbus map (holding registers typed from 1), added
// after the tags of the device's export files. Counts above what the device pages allow are
// taken at that limit: the map has no registers beyond it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "drivers/honeywell_roc/hw_hc900_eth/device_settings.h"
#include "drivers/honeywell_roc/hw_hc900_eth/generation/generated_items.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "platform/mfc/cstring.h"

namespace nx::hc900 {

class CHc900TagGenerator {
 public:
  explicit CHc900TagGenerator(kit::TagBuilder& tags) : m_tags(tags) {}

  // Loop_01 .. : one tag per loop item.
  void AddLoopTags(std::int32_t count);
  // Variables: every variable as a Float (Variable_001F ..), then every one as a Boolean
  // (Variable_001B ..), the two at the same registers.
  void AddVariableTags(std::int32_t count);
  // SignalTags: as the variables (Signal_0001F .., Signal_0001B ..), read only.
  void AddSignalTags(std::int32_t count);
  // SetPointProg_1 .. with their Parameters, AdditionalParameters and Segment_001 .. groups.
  void AddProgrammerTags(std::int32_t count, const std::array<std::int32_t, kProgrammerSlots>& segments);

  // What the device's settings ask for, in the order above.
  void AddAll(const Hc900Settings& settings);

 private:
  void AddItems(const CString& group, std::uint16_t base, std::span<const GeneratedItem> items);
  // The Float and the Boolean pass of `count` variables or signal tags.
  void AddFloatPairs(std::int32_t count, UINT group, UINT name, const WCHAR* digits, UINT analog, UINT digital,
                     unsigned firstRegister, DWORD access);

  kit::TagBuilder& m_tags;
};

}  // namespace nx::hc900

// An SLC's I/O slots as one part of a device's binary settings record: three bytes a slot
// (module, input words, output words), for the drivers whose settings keep them as
// `pccc::SlcSlotTable slots`.
#pragma once

#include <cstddef>

#include "drivers/kit/settings/settings_schema.h"
#include "drivers/protocols/pccc/slc_modules.h"
#include "platform/files/file.h"

namespace nx::ab_pccc {

template <class Settings>
struct SlotRecordPart {
  static constexpr std::size_t kBytes = 3 * pccc::kSlcSlots;

  static void Read(CFile* file, WORD /*version*/, Settings& s) {
    BYTE bytes[kBytes];
    if (file->Read(bytes, kBytes) != kBytes) throw -1;
    for (std::size_t i = 0; i < s.slots.size(); ++i) s.slots[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  }
  static void Write(CFile* file, const Settings& s) {
    BYTE bytes[kBytes];
    for (std::size_t i = 0; i < s.slots.size(); ++i) {
      bytes[3 * i] = s.slots[i].module;
      bytes[3 * i + 1] = s.slots[i].inputWords;
      bytes[3 * i + 2] = s.slots[i].outputWords;
    }
    file->Write(bytes, kBytes);
  }
  static bool Same(const Settings& a, const Settings& b) { return a.slots == b.slots; }
  static void Copy(const Settings& from, Settings& to) { to.slots = from.slots; }

  static constexpr kit::RecordPart<Settings> kPart{Read, Write, Same, Copy};
};

}  // namespace nx::ab_pccc

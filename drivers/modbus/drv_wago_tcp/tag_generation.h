// The tags of a WAGO device generated from its slot list: one per digital and analog channel,
// per status and control register bit, per over-range and wire-break bit of Siemens-format
// channels and per byte of serial interface modules, addressed where the process image puts
// them.
#pragma once

#include <string>

#include "drivers/modbus/drv_wago_tcp/catalogue.h"

class CTagDatabaseContainer;

namespace nx::wago {

// The words tag names are made of (the driver's strings 8000-8016).
struct TagWords {
  std::u16string slot = u"Slot";
  std::u16string digitalInput = u"DI";
  std::u16string digitalOutput = u"DO";
  std::u16string analogInput = u"AI";
  std::u16string analogOutput = u"AO";
  std::u16string byteIn = u"ByteIn";
  std::u16string byteOut = u"ByteOut";
  std::u16string controlBits = u"CB";
  std::u16string statusBits = u"SB";
  std::u16string bit = u"Bit";
  std::u16string circuit = u"Circuit";
  std::u16string over = u"Over";
};

// Appends the tags of every occupied slot to the container, in slot order.
void GenerateModuleTags(const SlotList& slots, const TagWords& words, CTagDatabaseContainer& container);

}  // namespace nx::wago

#include "drivers/ti505/common/addressing/serial_memory_types.h"

#include <array>

#include "drivers/kit/text/text_cursor.h"

namespace nx::ti505 {
namespace {

using G = SerialTypeGroup;
using B = SerialBitForm;

constexpr std::array<SerialMemoryType, kAreaCount> kTypes{{
    {u"V", Area::V, 65536, DATATYPE_WORD, G::Register, B::Bit, true, false},
    {u"K", Area::K, 65536, DATATYPE_WORD, G::Register, B::Bit, false, true},
    {u"STW", Area::STW, 65536, DATATYPE_WORD, G::Register, B::Bit, false, false},
    {u"WX", Area::WX, 65536, DATATYPE_WORD, G::Io, B::None, false, false},
    {u"WY", Area::WY, 65536, DATATYPE_WORD, G::Io, B::None, false, false},
    {u"DCP", Area::DCP, 32767, DATATYPE_WORD, G::Counter, B::DrumStep, false, false},
    {u"DCC", Area::DCC, 32767, DATATYPE_WORD, G::Counter, B::None, false, true},
    {u"DSC", Area::DSC, 32767, DATATYPE_WORD, G::Counter, B::None, false, false},
    {u"DSP", Area::DSP, 32767, DATATYPE_WORD, G::Counter, B::None, false, false},
    {u"DTB", Area::DTB, 32767, DATATYPE_WORD, G::Counter, B::None, false, false},
    {u"TCC", Area::TCC, 65535, DATATYPE_WORD, G::Counter, B::None, false, false},
    {u"TCP", Area::TCP, 65535, DATATYPE_WORD, G::Counter, B::None, false, false},
    {u"X", Area::X, 65536, DATATYPE_BOOLEAN, G::Discrete, B::None, false, false},
    {u"Y", Area::Y, 65536, DATATYPE_BOOLEAN, G::Discrete, B::None, false, false},
    {u"C", Area::C, 65536, DATATYPE_BOOLEAN, G::Discrete, B::None, false, false},
}};

}  // namespace

std::span<const SerialMemoryType> SerialMemoryTypes() { return kTypes; }

const SerialMemoryType& SerialMemoryTypeOf(Area area) { return kTypes[static_cast<std::size_t>(area)]; }

const SerialMemoryType* FindSerialMemoryType(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (const SerialMemoryType& type : kTypes) {
    if (type.name == upper) return &type;
  }
  return nullptr;
}

}  // namespace nx::ti505

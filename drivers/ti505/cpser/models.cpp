#include "drivers/ti505/cpser/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/ti505/common/addressing/serial_memory_types.h"

namespace nx::ti505 {
namespace {

constexpr std::uint32_t kHighestWideStart = 65535;

void AddRange(CModelInfo& info, const WCHAR* format, const std::u16string& name, std::uint32_t highest, DATATYPE type,
              bool writable) {
  CString text;
  text.Format(format, name.c_str(), name.c_str(), static_cast<int>(highest), DataTypeName(type));
  info.AddHint(text, type, writable);
}

void AddHints(const SerialMemoryType& memory, CModelInfo& info) {
  const std::u16string name(memory.name);
  const bool writable = memory.area != Area::K && memory.area != Area::DCC;
  switch (memory.types) {
    case SerialTypeGroup::Discrete:
      AddRange(info, u"%s00001-%s%05d %s", name, memory.highest, DATATYPE_BOOLEAN, true);
      return;
    case SerialTypeGroup::Register:
    case SerialTypeGroup::Io:
      for (const DATATYPE type : {DATATYPE_WORD, DATATYPE_SHORT})
        AddRange(info, u"%s00001-%s%05d %s", name, memory.highest, type, writable);
      for (const DATATYPE type : {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_FLOAT})
        AddRange(info, u"%s00001-%s%05d %s", name, kHighestWideStart, type, writable);
      if (memory.indexForm) {
        for (const DATATYPE type : {DATATYPE_WORD, DATATYPE_SHORT})
          AddRange(info, u"%s00001-%s%05d [r][c] %s", name, memory.highest, type, writable);
      }
      if (memory.bit == SerialBitForm::Bit)
        AddRange(info, u"%s00001.0-%s%05d.15 %s", name, memory.highest, DATATYPE_BOOLEAN, true);
      return;
    case SerialTypeGroup::Counter: {
      const WCHAR* format = memory.bit == SerialBitForm::DrumStep ? u"%s00001.1-%s%05d.16 %s" : u"%s00001-%s%05d %s";
      // The timers' hints name the whole word range.
      const std::uint32_t highest = memory.area == Area::TCC || memory.area == Area::TCP ? 65536 : memory.highest;
      for (const DATATYPE type : {DATATYPE_WORD, DATATYPE_SHORT}) AddRange(info, format, name, highest, type, writable);
      return;
    }
  }
}

}  // namespace

int SerialModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (std::size_t i = 0; i < kSerialModelNames.size(); ++i) {
    if (kit::UpperAscii(kSerialModelNames[i]) == upper) return static_cast<int>(i);
  }
  return -1;
}

Framing FramingOf(int model) { return model == 1 ? Framing::TransparentByte : Framing::Nitp; }

bool FillSerialModelInfo(int index, CModelInfo& info) {
  if (index < 0 || index >= kSerialModelCount) return false;
  const std::u16string name(kSerialModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(0);
  info.SetMaxID(0);
  info.SetDefID(0);
  info.SetMaxDevices(kMaxSerialDevices);
  for (const SerialMemoryType& memory : SerialMemoryTypes()) AddHints(memory, info);
  return true;
}

}  // namespace nx::ti505

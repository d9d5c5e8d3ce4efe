#include "drivers/modbus/drv_wago_tcp/tag_generation.h"

#include "common/contract/tag_database_container.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/modbus/drv_wago_tcp/process_image.h"
#include "platform/text/format.h"

namespace nx::wago {
namespace {

constexpr DWORD kScanRateMs = 100;
constexpr DWORD kReadOnly = 0;
constexpr DWORD kReadWrite = 1;
constexpr int kBitsPerStatusRegister = 8;

// One direction of a module: inputs (input coils and input registers) or outputs.
struct Direction {
  char16_t coilDigit;
  char16_t registerDigit;
  const std::u16string& digital;
  const std::u16string& analog;
  const std::u16string& statusBits;
  const std::u16string& bytes;
  int digitalCount;
  int analogCount;
  int statusRegisters;
  int words;
  DATATYPE analogType;
  DWORD access;
};

class SlotTags {
 public:
  SlotTags(kit::TagBuilder& tags, const TagWords& words, int slot, const ModuleRecord& module)
      : m_tags(tags), m_words(words), m_slot(slot), m_entry(CatalogueAt(module.index)), m_module(module) {}

  void Add(const std::u16string& name, const std::u16string& address, DATATYPE type, DWORD access) {
    GeneratedTagEntry tag;
    tag.name = CString(name.c_str());
    tag.address = CString(address.c_str());
    tag.description = CString(m_entry.displayName);
    tag.dataType = type;
    tag.scanRate = kScanRateMs;
    tag.access = access;
    m_tags.Add(tag);
  }

  std::u16string Name(const std::u16string& word, int n) const {
    return text::Format(u"%s%d_%s_%s%d", m_words.slot.c_str(), m_slot, m_entry.groupName, word.c_str(), n);
  }
  std::u16string BitName(const std::u16string& word, int n, int bit) const {
    return text::Format(u"%s_%s%d", Name(word, n).c_str(), m_words.bit.c_str(), bit);
  }

  // The eight bits of a status or control register.
  void StatusBits(const Direction& d, int n, int reg) {
    for (int bit = 0; bit < kBitsPerStatusRegister; ++bit) {
      Add(BitName(d.statusBits, n, bit), text::Format(u"%c%d.%d", d.registerDigit, reg, bit), DATATYPE_BOOLEAN,
          d.access);
    }
  }

  void Channels(const Direction& d, int& coil, int& reg) {
    const bool spacer = m_module.index == kBinarySpacer;
    int status = 0;
    for (int k = 0; k < d.digitalCount; ++k) {
      if (k < d.statusRegisters) StatusBits(d, ++status, reg++);
      if (!spacer) Add(Name(d.digital, k + 1), text::Format(u"%c%d", d.coilDigit, coil), DATATYPE_BOOLEAN, d.access);
      ++coil;
    }
    const int step = d.analogCount > 0 ? d.words / d.analogCount : 0;
    for (int k = 0; k < d.analogCount; ++k) {
      if (status < d.statusRegisters) StatusBits(d, ++status, reg++);
      if (m_module.siemensFormat != 0) {
        Add(Name(m_words.over, k + 1), text::Format(u"%c%d.0", d.registerDigit, reg), DATATYPE_BOOLEAN, kReadOnly);
        Add(Name(m_words.circuit, k + 1), text::Format(u"%c%d.1", d.registerDigit, reg), DATATYPE_BOOLEAN, kReadOnly);
      }
      Add(Name(d.analog, k + 1), text::Format(u"%c%d", d.registerDigit, reg), d.analogType, d.access);
      reg += step;
    }
  }

  // Status (control) bits and byte 0 in the first register, then two bytes a register.
  void SerialBytes(const Direction& d, int& reg) {
    const int bytes = IsFiveByteSerialModule(m_module.index) ? 5 : 3;
    StatusBits(d, 1, reg);
    for (int i = 0; i < bytes; ++i) {
      const int at = reg + (i + 1) / 2;
      Add(Name(d.bytes, i + 1), text::Format(u"%c%d%c", d.registerDigit, at, i % 2 == 0 ? u'H' : u'L'), DATATYPE_BYTE,
          d.access);
    }
    reg += (bytes + 1) / 2;
  }

 private:
  kit::TagBuilder& m_tags;
  const TagWords& m_words;
  const int m_slot;
  const CatalogueEntry& m_entry;
  const ModuleRecord& m_module;
};

}  // namespace

void GenerateModuleTags(const SlotList& slots, const TagWords& words, CTagDatabaseContainer& container) {
  const auto layout = LayOutImage(slots);
  kit::TagBuilder builder(container);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const ModuleRecord& module = slots[i];
    if (module.Empty()) continue;
    const ModuleCounts& c = module.counts;
    const Direction in{u'1',
                       u'3',
                       words.digitalInput,
                       words.analogInput,
                       words.statusBits,
                       words.byteIn,
                       c.digitalInputs,
                       c.analogInputs,
                       c.statusRegisters,
                       c.inputWords,
                       static_cast<DATATYPE>(module.inputType),
                       kReadOnly};
    const Direction out{u'0',
                        u'4',
                        words.digitalOutput,
                        words.analogOutput,
                        words.controlBits,
                        words.byteOut,
                        c.digitalOutputs,
                        c.analogOutputs,
                        c.controlRegisters,
                        c.outputWords,
                        static_cast<DATATYPE>(module.outputType),
                        kReadWrite};
    SlotTags tags(builder, words, static_cast<int>(i) + 1, module);
    const SlotImage& image = layout[i];
    int inputRegister = image.inputRegisters.first;
    int holdingRegister = image.holdingRegisters.first;
    if (HasByteTags(module)) {
      tags.SerialBytes(in, inputRegister);
      tags.SerialBytes(out, holdingRegister);
      continue;
    }
    int inputCoil = image.inputCoils.first;
    int outputCoil = image.outputCoils.first;
    tags.Channels(in, inputCoil, inputRegister);
    tags.Channels(out, outputCoil, holdingRegister);
  }
}

}  // namespace nx::wago

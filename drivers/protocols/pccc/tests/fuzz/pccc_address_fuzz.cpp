// The address syntax machine, the table check and the data-table rules on any text. The first bytes choose the
// syntax rules, the model, the data type, the writable flag and the request size; the rest is
// the text, read as 16-bit characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/protocols/pccc/address.h"
#include "drivers/protocols/pccc/address_rules.h"
#include "drivers/protocols/pccc/file_table.h"

using namespace nx::pccc;

namespace {

const PcccFileEntry kTable[] = {
    {"O", 0, 0x82, 0, -1, -1, 192, DATATYPE_WORD, FileKind::Io, 0, true, 0, 0xFFFF, false, true, true, false},
    {"N", 0, 0x89, 7, 3, 999, 2000, DATATYPE_WORD, FileKind::Word, 0, true, 0, 0xFFFF, true, true, true, true},
    {"T", PackSubElement("DN"), 0x8086, 4, 3, 999, 2000, DATATYPE_BOOLEAN, FileKind::BitMember, 6, true, 0, 0x2000,
     false, false, false, true},
    {"PD", PackSubElement("SP"), 0x80D2, 9, 3, 999, 1000, DATATYPE_FLOAT, FileKind::FloatMember, 164, false, 4, 0xFFFF,
     false, false, true, true},
    {"A", 0, 0x8E, 9, 3, 999, 4000, DATATYPE_CHAR, FileKind::Ascii, 0, true, 0, 0xFFFF, true, false, true, true},
    {"ST", 0, 0x808D, 9, 3, 999, 1000, DATATYPE_STRING, FileKind::String, 84, false, 0, 0xFFFF, false, false, true,
     true},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  PcccSyntax syntax{(data[0] & 1) ? 2 : 3, data[1] & 7, data[2], (data[0] & 2) != 0, (data[0] & 4) != 0};
  const int model = (data[1] >> 3) % 10 - 1;
  int dataType = static_cast<int>(data[3] % 34) - 1;
  int writable = static_cast<int>((data[0] >> 3) % 3) - 1;
  const int requestSizes[] = {0, 1, 32, 64, 128, 230, 240, 1000};
  std::u16string text;
  for (std::size_t i = 5; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  // Single bytes as characters too, so that plain ASCII inputs reach the deeper states.
  if (data[0] & 0x80) text.assign(data + 5, data + size);

  PcccAddress a;
  a.model = model;
  if (ParsePcccAddress(text, syntax, a)) {
    if (a.bit > 15 || a.bitAsTyped < -1 || (a.HasArray() && a.arrayRows <= 0)) std::abort();
  }

  SlcSlotTable slots{};
  for (std::size_t i = 0; i < slots.size() && 5 + 3 * i + 2 < size; ++i) {
    slots[i] = {static_cast<std::uint8_t>(data[5 + 3 * i] % 4 == 0 ? kNoModule : 0), data[5 + 3 * i + 1],
                data[5 + 3 * i + 2]};
  }
  PcccTableDevice device;
  device.model = model;
  device.highestModel = 2;
  device.syntax = syntax;
  device.table = kTable;
  device.slots = slots;
  device.requestSize = requestSizes[data[4] % 8];
  const int asked = dataType;
  const int askedAccess = writable;
  PcccTableAddress out;
  if (ValidateTableAddress(text, device, dataType, writable, out) == AddressCode::Valid) {
    if (out.blockSize <= 0 || out.address.blockOffset >= out.blockSize) std::abort();
  }

  // The largest read block is 32 elements of 6 bytes; the longest value 236 characters.
  const PcccRulesDevice rulesDevice{model, (data[4] & 8) != 0 ? RequestSize::Large : RequestSize::Small, slots};
  int rulesType = asked;
  int rulesAccess = askedAccess;
  PcccAddress checked;
  if (ValidatePcccAddress(text, rulesDevice, rulesType, rulesAccess, checked) == AddressCode::Valid) {
    if (checked.readSize == 0 || checked.readSize > 236 || checked.blockOffset >= 192 || checked.bitMask == 0 ||
        rulesAccess < 0 || rulesType < 0) {
      std::abort();
    }
  }
  return 0;
}

/*
 * Describes the driver's single model to the host: its device ID range, address hints for each
 * memory type and the system tags. The hints are not kept in a table but found by trying sample
 * addresses on the driver's own address check, so they follow what it accepts. A separate check
 * decides whether a text is a usable device ID.
 */
#include "drivers/ti505/hiunet/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/ti505/hiunet/addresses.h"
#include "drivers/vallib_3/driver_hooks.h"

namespace nx::ti505 {
namespace {

// The hint loop runs through the numeric values of the data types between these two, both
// included.
constexpr int kFirstHintType = DATATYPE_BOOLEAN;
constexpr int kLastHintType = DATATYPE_FLOAT;

// Whether `text` is an address of the type; its access through `writable`.
bool Valid(const std::u16string& text, int type, bool& writable) {
  // The check may alter the type and the access it is given, so it works on copies. An address it
  // accepts only as another type does not count as valid here.
  int checked = type;
  int access = kAccessDriverChooses;
  _tagTIWAYADDRESS parsed;
  if (CheckTiwayAddress(text, checked, access, {}, parsed) != kAddressValid || checked != type) return false;
  writable = access == kAccessReadWrite;
  return true;
}

std::u16string Digits(std::uint32_t number) {
  const std::string text = std::to_string(number);
  return {text.begin(), text.end()};
}

// The highest number of the memory type an address of the data type may have.
std::uint32_t Highest(const TiwayMemoryType& memory, const std::u16string& name, int type, const char16_t* suffix) {
  bool writable = false;
  // Counts down from one above the table's highest number until the check accepts the address.
  // Number 1 is returned without being tested, so the caller must already have found it valid with
  // the same suffix.
  std::uint32_t highest = memory.highest + 1;
  while (highest > 1 && !Valid(name + Digits(highest) + suffix, type, writable)) --highest;
  return highest;
}

void AddHint(CModelInfo& info, const WCHAR* format, const std::u16string& name, std::uint32_t highest, int type,
             bool writable) {
  CString text;
  text.Format(format, name.c_str(), name.c_str(), highest, DataTypeName(static_cast<DATATYPE>(type)));
  info.AddHint(text, static_cast<DATATYPE>(type), writable);
}

void AddHints(const TiwayMemoryType& memory, CModelInfo& info) {
  const std::u16string name(memory.name);
  for (int type = kFirstHintType; type <= kLastHintType; ++type) {
    bool writable = false;
    if (Valid(name + u"1", type, writable)) {
      AddHint(info, u"%s1 - %s%u (%s)", name, Highest(memory, name, type, u""), type, writable);
      // Array forms are tried only where the plain address is valid. A successful check also sets
      // writable anew, so the array hints carry the access of the array address.
      if (Valid(name + u"1[1]", type + kArrayDataTypeOffset, writable)) {
        const std::uint32_t highest = Highest(memory, name, type, u"");
        AddHint(info, u"%s1[c] - %s%u[c] (%s)", name, highest, type, writable);
        AddHint(info, u"%s1[r][c] - %s%u[r][c] (%s)", name, highest, type, writable);
      }
    }
    // The bit forms below are offered for Boolean alone.
    if (type != DATATYPE_BOOLEAN) continue;
    for (const auto& [bit, format] : {std::pair{u".16", u"%s1.1 ... 1.16 - %s%u.1 ... %u.16 (%s)"},
                                      {u".32", u"%s1.1 ... 1.32 - %s%u.1 ... %u.32 (%s)"}}) {
      if (!Valid(name + u"1" + bit, type, writable)) continue;
      // A type that accepts bit 32 also passes the test for bit 16; skipping the shorter form
      // leaves it one bit hint instead of two.
      if (std::u16string_view(bit) == u".16" && Valid(name + u"1.32", type, writable)) continue;
      const std::uint32_t highest = Highest(memory, name, type, bit);
      CString text;
      // The number is passed twice because the format names the last element's first and last bit:
      // with V and 100, the text ends in V100.1 ... 100.16 and the type name.
      text.Format(format, name.c_str(), name.c_str(), highest, highest, DataTypeName(DATATYPE_BOOLEAN));
      info.AddHint(text, DATATYPE_BOOLEAN, writable);
    }
  }
}

}  // namespace

bool FillTiwayModelInfo(int index, CModelInfo& info) {
  // Index 0 is the only model; for others info stays untouched.
  if (index != 0) return false;
  info.SetName(std::u16string(kTiwayModelName).c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(kLowestSecondary);
  info.SetMaxID(kHighestSecondaryAddress);
  info.SetDefID(kLowestSecondary);
  info.SetMaxDevices(kHighestSecondaryAddress);
  for (const TiwayMemoryType& memory : TiwayMemoryTypes()) AddHints(memory, info);
  for (const TiwaySystemTag& tag : TiwaySystemTags()) {
    const std::u16string name(tag.name);
    info.AddTag(name.c_str(), tag.defaultType, tag.writable);
  }
  return true;
}

// Reads the text as a leading number: blanks and tabs, one optional sign, then digits, with
// whatever follows ignored, so " +12 " gives 12. Text without digits gives 0, which is then held
// against the same range.
bool IsTiwayDeviceId(std::u16string_view id) {
  std::size_t at = 0;
  while (at < id.size() && (id[at] == u' ' || id[at] == u'\t')) ++at;
  bool negative = false;
  if (at < id.size() && (id[at] == u'+' || id[at] == u'-')) negative = id[at++] == u'-';
  long value = 0;
  std::size_t digits = 0;
  // Stopping after six digits keeps the value at 999999 or less, so a long run of digits cannot
  // overflow it.
  for (; at < id.size() && id[at] >= u'0' && id[at] <= u'9' && digits < 6; ++at, ++digits)
    value = value * 10 + (id[at] - u'0');
  if (negative) value = -value;
  return value >= kLowestSecondary && value <= kHighestSecondaryAddress;
}

}  // namespace nx::ti505

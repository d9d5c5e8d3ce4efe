/*
 * Builds a model's address-help list by running through its files in a fixed order and writing one
 * range text per data type and address form. ModelHints checks the model number and hands it to a
 * short-lived Hints object, whose Build calls one helper per kind of file. Apart from the I/O
 * images, each range goes through AddSupported, which asks the PCCC address rules about the first
 * address and drops the range if they refuse it. The hints collect in one vector, so the order of
 * the calls is the order of the list.
 */
#include "drivers/ab_pccc/serlink/model_hints.h"

#include <initializer_list>
#include <string_view>

#include "drivers/ab_pccc/serlink/models.h"
#include "drivers/protocols/pccc/address_rules.h"
#include "drivers/protocols/pccc/structures.h"

namespace nx::serlink {
namespace {

using Types = std::initializer_list<DATATYPE>;

// The order within these lists is the order in which a file's hints appear.
constexpr Types kWordTypes{DATATYPE_BOOLEAN, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD,
                           DATATYPE_LONG,    DATATYPE_DWORD, DATATYPE_LBCD};
constexpr Types kIoTypes{DATATYPE_BOOLEAN, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD};
constexpr Types kStatusFileTypes{DATATYPE_BOOLEAN, DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_BCD,
                                 DATATYPE_LBCD,    DATATYPE_LONG, DATATYPE_DWORD};

// The do loop runs at least once, so 0 gives "0" and not an empty text. The value must not be
// negative, as a negative remainder would not give a digit.
std::u16string Number(int value, bool octal = false) {
  std::u16string digits;
  const int base = octal ? 8 : 10;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % base));
    value /= base;
  } while (value > 0);
  return digits;
}

bool Wide(DATATYPE type) { return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_LBCD; }

// The letters of a packed member name, first letter in the highest used byte.
std::u16string MemberName(std::uint32_t packed) {
  // The lowest byte is taken first and each later one goes in front: 0x444E gives "N", then "DN".
  std::u16string name;
  for (; packed != 0; packed >>= 8) name.insert(name.begin(), static_cast<char16_t>(packed & 0xFF));
  return name;
}

// A member of kind AnyType is listed as Boolean only, like a bit.
bool Fits(pccc::MemberKind kind, DATATYPE type) {
  switch (kind) {
    case pccc::MemberKind::Bit:
    case pccc::MemberKind::AnyType:
      return type == DATATYPE_BOOLEAN;
    case pccc::MemberKind::Word:
      return type == DATATYPE_SHORT || type == DATATYPE_WORD;
    case pccc::MemberKind::Long:
      return type == DATATYPE_LONG || type == DATATYPE_DWORD;
    case pccc::MemberKind::Float:
      return type == DATATYPE_FLOAT;
  }
  return false;
}

class Hints {
 public:
  explicit Hints(int model) : m_model(model), m_plc5(IsPlc5(model)) {}

  // To be called once per object, since the return moves the collected hints out. Files the model
  // lacks need no test here: a missing layout or a refused first address leaves them out.
  std::vector<AddressHint> Build() {
    Io(u"O");
    Io(u"I");
    const int tableLast = m_plc5 ? 1999 : 255;
    WordFile(u"S", u"S", m_plc5 ? 127 : 96, kWordTypes, {});
    WordFile(u"B3", u"B3", tableLast, kWordTypes, {});
    WordFile(u"N7", u"N7", tableLast, kWordTypes, {});
    Structure(u"T4", pccc::FileColumn::Timer, tableLast, {u"ACC", u"PRE"});
    Structure(u"C5", pccc::FileColumn::Counter, tableLast, {u"ACC", u"PRE"});
    Structure(u"R6", pccc::FileColumn::Control, tableLast, {u"LEN", u"POS"});
    WordFile(u"F8", u"F8", tableLast, {DATATYPE_FLOAT}, {});
    Ascii();
    const std::u16string firstText = m_plc5 ? u"3" : u"9";
    const std::u16string lastText = m_plc5 ? u"999" : u"255";
    // `lastText` serves as both the last file number and the last element: ST3:0-ST999:999 on a
    // PLC-5, ST9:0-ST255:255 on the others.
    AddSupported(u"ST" + firstText + u":0", u"ST" + firstText + u":0-ST" + lastText + u":" + lastText, DATATYPE_STRING);
    WordFile(u"D3", u"D999", 1999, {DATATYPE_BCD, DATATYPE_LBCD}, {});
    // An element of an L file is itself 32 bits wide, so the wide types keep the full range, up to
    // 255 and not 254.
    WordFile(u"L3", u"L255", 255, {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_LBCD}, {.wideTakesTwo = false});
    const int last = m_plc5 ? 999 : 255;
    Members(u"PD3", u"PD" + Number(last), last, pccc::FileColumn::Pid,
            {DATATYPE_BOOLEAN, DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_FLOAT});
    Members(u"MG3", u"MG" + Number(last), last, pccc::FileColumn::Message,
            {DATATYPE_BOOLEAN, DATATYPE_WORD, DATATYPE_SHORT});
    Members(u"BT3", u"BT999", 1999, pccc::FileColumn::BlockTransfer, {DATATYPE_BOOLEAN, DATATYPE_WORD, DATATYPE_SHORT});
    Members(u"RTC", u"RTC", 254, pccc::FileColumn::RealTimeClock, {DATATYPE_BOOLEAN, DATATYPE_WORD, DATATYPE_SHORT});
    Members(u"HSC", u"HSC", 254, pccc::FileColumn::HighSpeedCounter,
            {DATATYPE_BOOLEAN, DATATYPE_WORD, DATATYPE_SHORT, DATATYPE_LONG, DATATYPE_DWORD});
    for (const char16_t* file : {u"CS0", u"CS1", u"IOS"})
      WordFile(file, file, 254, kStatusFileTypes, {.arrays = false});
    return std::move(m_hints);
  }

 private:
  void Add(const std::u16string& range, DATATYPE type, bool readWrite = true) {
    m_hints.push_back({range + u" " + DataTypeName(type), type, readWrite});
  }

  // Added when the model's rules take `first` as an address of `type`.
  void AddSupported(const std::u16string& first, const std::u16string& range, DATATYPE type, bool readWrite = true) {
    // Only `first` is put to the rules, with no slots configured; the end of `range` is not
    // checked, so the caller's limits must be right. The rules' `writable` result is not used: the
    // access shown is the caller's `readWrite`.
    const pccc::PcccRulesDevice device{.model = m_model, .requestSize = pccc::RequestSize::Large, .slots = {}};
    int dataType = type;
    int writable = -1;
    pccc::PcccAddress address;
    if (pccc::ValidatePcccAddress(first, device, dataType, writable, address) == pccc::AddressCode::Valid) {
      Add(range, type, readWrite);
    }
  }

  // The I/O images: by word (MicroLogix and fixed SLC), by slot (modular SLC), in octal (PLC-5).
  void Io(const std::u16string& f) {
    // These ranges go straight to Add without asking the address rules, so the limits written here
    // are what the user sees.
    for (const DATATYPE type : kIoTypes) {
      const bool bit = type == DATATYPE_BOOLEAN;
      if (m_plc5) {
        if (bit) {
          Add(f + u":0/0-" + f + u":277/0..." + f + u":0/17-" + f + u":277/17 (octal)", type);
          // 277 octal is word 191, so the file has 192 * 16 = 3072 bits, and the last one, 3071,
          // is 5777 in octal.
          Add(f + u"/0-" + f + u"/5777 (octal)", type);
        } else {
          Add(f + u":0-" + f + u":277 (octal)", type);
        }
      } else if (IsSlcModular(m_model)) {
        if (bit) {
          Add(f + u":1.0/0-" + f + u":30.32/0..." + f + u":1.0/15-" + f + u":30.32/15", type);
          // Words 0 to 32 of a slot hold 33 * 16 = 528 bits, hence the last bit 527.
          Add(f + u":1/0-" + f + u":1/527", type);
        } else {
          Add(f + u":1.0-" + f + u":1.32..." + f + u":30.0-" + f + u":30.32", type);
        }
      } else {
        const std::u16string words = Number(m_model == kModelMicroLogix ? 2047 : 1);
        if (bit) {
          Add(f + u":0/0-" + f + u":" + words + u"/0..." + f + u":0/15-" + f + u":" + words + u"/15", type);
          // The last bit follows from the last word: 2047 * 16 + 15 = 32767 for the MicroLogix, 1
          // * 16 + 15 = 31 for the fixed SLC.
          Add(f + u"/0-" + f + u"/" + Number(m_model == kModelMicroLogix ? 32767 : 31), type);
        } else {
          Add(f + u":0-" + f + u":" + words, type);
        }
      }
    }
  }

  // How a file of words shows: with its array form; a 32-bit type one element fewer (it takes
  // two of the file's elements).
  struct Shape {
    bool arrays = true;
    bool wideTakesTwo = true;
  };

  // A file of words: each type's element range, and for bits the range of each bit and of the
  // file's bits in a row.
  void WordFile(const std::u16string& first, const std::u16string& last, int lastElement, Types types,
                const Shape& shape) {
    for (const DATATYPE type : types) {
      if (type == DATATYPE_BOOLEAN) {
        const std::u16string e = Number(lastElement);
        AddSupported(first + u":0/0",
                     first + u":0/0-" + last + u":" + e + u"/0..." + first + u":0/15-" + last + u":" + e + u"/15",
                     type);
        // Bits counted through the whole file: with last element 255 the range ends at 16 * 255 +
        // 15 = 4095.
        AddSupported(first + u":0/0", first + u"/0-" + last + u"/" + Number(16 * lastElement + 15), type);
        continue;
      }
      // A 32-bit value starting at the last element would run past the file, so with last element
      // 255 a Long ends at 254.
      const std::u16string e = Number(lastElement - (shape.wideTakesTwo && Wide(type) ? 1 : 0));
      AddSupported(first + u":0", first + u":0-" + last + u":" + e, type);
      // The array form is accepted on the strength of the plain address; the [r][c] part itself is
      // not put to the rules.
      if (shape.arrays) AddSupported(first + u":0", first + u":0 [r][c]-" + last + u":" + e + u" [r][c]", type);
    }
  }

  // Timers, counters and controls: each bit member, then the word members as Short and Word.
  void Structure(const std::u16string& file, pccc::FileColumn column, int lastElement,
                 std::initializer_list<const char16_t*> words) {
    // No layout for this model means no hints for the file, its word members included.
    const pccc::StructureLayout* layout = pccc::LayoutOf(column, m_model);
    if (layout == nullptr) return;
    const std::u16string e = Number(lastElement);
    for (const pccc::StructureMember& member : layout->members) {
      if (member.kind != pccc::MemberKind::Bit) continue;
      const std::u16string name = MemberName(member.name);
      AddSupported(file + u":0." + name, file + u":0." + name + u"-" + file + u":" + e + u"." + name, DATATYPE_BOOLEAN,
                   !member.readOnly);
    }
    // The word members come from the caller's list and not from the layout, so AddSupported alone
    // decides whether the model takes them.
    for (const DATATYPE type : {DATATYPE_SHORT, DATATYPE_WORD}) {
      for (const char16_t* word : words) {
        const std::u16string name(word);
        AddSupported(file + u":0." + name, file + u":0." + name + u"-" + file + u":" + e + u"." + name, type);
      }
    }
  }

  // A file of named members, each by the data types its kind takes.
  void Members(const std::u16string& first, const std::u16string& last, int lastElement, pccc::FileColumn column,
               Types types) {
    const pccc::StructureLayout* layout = pccc::LayoutOf(column, m_model);
    if (layout == nullptr) return;
    const std::u16string e = Number(lastElement);
    const bool clock = column == pccc::FileColumn::RealTimeClock;
    for (const DATATYPE type : types) {
      for (const pccc::StructureMember& member : layout->members) {
        if (!Fits(member.kind, type)) continue;
        const std::u16string name = MemberName(member.name);
        // Only read-only bits of the clock are listed as read-only; members of the other files
        // passed here are listed as writable whatever their layout says.
        AddSupported(first + u":0." + name, first + u":0." + name + u"-" + last + u":" + e + u"." + name, type,
                     !(clock && member.kind == pccc::MemberKind::Bit && member.readOnly));
      }
    }
  }

  void Ascii() {
    const std::u16string first = m_plc5 ? u"A3" : u"A9";
    const std::u16string last = m_plc5 ? u"A999" : u"A255";
    // Char and Byte addresses count characters, two to a word: 256 words end at character 511,
    // 2000 words at 3999. The String range below counts words, so it ends at 255 or 1999.
    const std::u16string e = Number(m_plc5 ? 3999 : 511);
    for (const DATATYPE type : {DATATYPE_CHAR, DATATYPE_BYTE}) {
      AddSupported(first + u":0", first + u":0-" + last + u":" + e, type);
      AddSupported(first + u":0", first + u":0 [r][c]-" + last + u":" + e + u" [r][c]", type);
    }
    AddSupported(first + u":0/1", first + u":0/1-" + last + u":" + Number(m_plc5 ? 1999 : 255) + u"/236",
                 DATATYPE_STRING);
  }

  const int m_model;
  const bool m_plc5;
  std::vector<AddressHint> m_hints;
};

}  // namespace

std::vector<AddressHint> ModelHints(int model) {
  // An unknown model, such as the -1 ModelIndex returns for an unmatched name, gives an empty
  // list.
  if (model < 0 || model >= kModelCount) return {};
  return Hints(model).Build();
}

}  // namespace nx::serlink

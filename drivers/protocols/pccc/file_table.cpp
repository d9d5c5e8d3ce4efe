#include "drivers/protocols/pccc/file_table.h"

namespace nx::pccc {
namespace {

int TypeSize(int type) {
  switch (type) {
    case DATATYPE_BOOLEAN:
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_BCD:
      return 2;
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return 1;
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
    case DATATYPE_LBCD:
    case DATATYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

bool IsOneOf(int type, std::initializer_list<int> types) {
  for (int t : types) {
    if (t == type) return true;
  }
  return false;
}

bool Is32Bit(int type) { return IsOneOf(type, {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_LBCD}); }

// Data types a file takes (`withLength`: an A address with a string length).
bool TypeAllowed(FileKind kind, int type, bool withLength) {
  switch (kind) {
    case FileKind::Io:
      return IsOneOf(type, {DATATYPE_BOOLEAN, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD});
    case FileKind::Word:
      return IsOneOf(type, {DATATYPE_BOOLEAN, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD}) || Is32Bit(type);
    case FileKind::Float:
    case FileKind::FloatMember:
      return type == DATATYPE_FLOAT;
    case FileKind::Bcd:
      return type == DATATYPE_BCD || type == DATATYPE_LBCD;
    case FileKind::Ascii:
      return withLength ? type == DATATYPE_STRING : (type == DATATYPE_CHAR || type == DATATYPE_BYTE);
    case FileKind::String:
      return type == DATATYPE_STRING;
    case FileKind::BitMember:
      return type == DATATYPE_BOOLEAN;
    case FileKind::WordMember:
      return type == DATATYPE_SHORT || type == DATATYPE_WORD;
  }
  return false;
}

bool IsStructure(const PcccFileEntry& e) { return e.elementSize > 0; }

constexpr int kCountCap = 1000000;

class TableCheck {
 public:
  TableCheck(const PcccTableDevice& device, PcccTableAddress& out) : d_(device), out_(out), a_(out.address) {}

  AddressCode Run(std::u16string_view text, int& dataType, int& writable) {
    if (!ParsePcccAddress(text, d_.syntax, a_)) return AddressCode::Syntax;
    if (d_.model < 0 || d_.model > d_.highestModel) return AddressCode::Model;
    const PcccFileEntry* found = FindFileEntry(d_.table, a_.fileLetter1, a_.fileLetter2, a_.subElementName);
    if (found == nullptr || a_.fileLetter3 != 0) return AddressCode::Syntax;
    e_ = found;
    out_.entry = found;
    if (writable == -1) {
      writable = e_->writable ? 1 : 0;
    } else if (writable == 1 && !e_->writable) {
      return AddressCode::ReadOnly;
    }
    writable_ = writable == 1;
    const bool ascii = e_->kind == FileKind::Ascii;
    if (ascii && a_.bitAsTyped >= 0) {
      // On the A file the number after '/' is a string length, not a bit.
      length_ = a_.bitAsTyped;
      a_.bit = -1;
      a_.element = a_.elementAsTyped;
    }
    const bool array = a_.HasArray();
    if (array && !e_->arrays) return AddressCode::NoArrays;
    if (a_.bit >= 0 && !e_->bits) return AddressCode::Syntax;

    int type = dataType >= kArrayDataTypeOffset ? dataType - kArrayDataTypeOffset : dataType;
    if (type == DATATYPE_DEFAULT) {
      type = a_.bit >= 0 ? DATATYPE_BOOLEAN : (ascii && length_ >= 0 ? DATATYPE_STRING : e_->defaultType);
    }
    if (AddressCode code = CheckFileNumber(); code != AddressCode::Valid) return code;
    if (!TypeAllowed(e_->kind, type, length_ >= 0)) return AddressCode::DataType;
    if (a_.bit >= 0 && type != DATATYPE_BOOLEAN) return AddressCode::DataType;
    int limit = e_->elementLimit;
    if (e_->kind == FileKind::Io && d_.syntax.IsSlotModel(d_.model)) {
      if (AddressCode code = PlaceSlotWord(limit); code != AddressCode::Valid) return code;
    }
    if ((e_->kind == FileKind::Word || e_->kind == FileKind::Bcd) && Is32Bit(type)) wordsPerValue_ = 2;
    if (a_.element >= limit - (array ? 0 : wordsPerValue_ - 1)) return AddressCode::Range;

    int outType = type;
    AddressCode code = AddressCode::Valid;
    if (type == DATATYPE_BOOLEAN) {
      code = Boolean(array);
    } else if (ascii) {
      code = Ascii(type, array, outType);
    } else if (e_->kind == FileKind::String) {
      a_.readSize = 84;
      a_.elementCount = 84;
      a_.bitMask = e_->bitMask;
      out_.readModifyWrite = e_->readModifyWrite;
    } else if (array) {
      code = Array(type, outType);
    } else {
      a_.readSize = static_cast<std::uint16_t>(IsStructure(*e_) ? e_->elementSize : TypeSize(type));
      a_.bitMask = e_->bitMask;
      a_.subElementOffset = e_->subElementOffset;
      out_.readModifyWrite = e_->readModifyWrite;
    }
    if (code != AddressCode::Valid) return code;
    if (LastUnit() >= limit) return AddressCode::Range;
    Place();
    dataType = outType;
    return AddressCode::Valid;
  }

 private:
  AddressCode CheckFileNumber() {
    const int typed = a_.fileNumber;
    if (e_->fileNumberRequired) {
      if (typed < 0) return AddressCode::Range;
      if (typed != e_->defaultFileNumber && (typed < e_->lowFileNumber || typed > e_->highFileNumber)) {
        return AddressCode::Range;
      }
      a_.frameFileNumber = static_cast<std::uint16_t>(typed);
    } else {
      if (typed >= 0 && typed != e_->defaultFileNumber) return AddressCode::Range;
      a_.frameFileNumber = static_cast<std::uint16_t>(e_->defaultFileNumber);
    }
    if (a_.element < 0) return AddressCode::Range;
    return AddressCode::Valid;
  }

  // SLC slot I/O: the element is the slot; it becomes the word of the image table.
  AddressCode PlaceSlotWord(int& limit) {
    const int slot = a_.element;
    if (slot < 1 || slot > static_cast<int>(d_.slots.size())) return AddressCode::Range;
    const SlcSlot& s = d_.slots[static_cast<std::size_t>(slot - 1)];
    if (s.Empty()) return AddressCode::Range;
    const bool input = a_.fileLetter1 == u'I';
    const int below = SumSlotWords(d_.slots, input, slot);
    const int own = s.Words(input) == kNoModule ? 0 : s.Words(input);
    a_.element = below + a_.slotWord;
    limit = below + own;
    return AddressCode::Valid;
  }

  AddressCode Boolean(bool array) {
    if (array) return AddressCode::NoArrays;
    if (e_->kind == FileKind::BitMember) {
      a_.readSize = static_cast<std::uint16_t>(IsStructure(*e_) ? e_->elementSize : 2);
      a_.bitMask = e_->bitMask;
      a_.subElementOffset = e_->subElementOffset;
    } else {
      if (a_.bit < 0) return AddressCode::Syntax;
      a_.readSize = static_cast<std::uint16_t>(TypeSize(e_->defaultType));
      a_.bitMask = e_->bitMask == 0xFFFF ? static_cast<std::uint16_t>(1u << a_.bit) : e_->bitMask;
      a_.subElementOffset = e_->subElementOffset;
    }
    out_.readModifyWrite = true;
    return AddressCode::Valid;
  }

  // The A file counts characters, two to a word.
  AddressCode Ascii(int type, bool array, int& outType) {
    const bool plc5 = d_.model == d_.syntax.plc5Model;
    if (length_ >= 0) {
      character_ = 2 * a_.element;
      if (length_ == 0) return AddressCode::ArraySize;
      if (length_ > d_.requestSize) return AddressCode::Range;
      a_.elementCount = length_;
      a_.readSize = static_cast<std::uint16_t>(length_);
      a_.bitMask = 0xFFFF;
      count_ = length_;
      return AddressCode::Valid;
    }
    character_ = a_.element;
    if (array) {
      outType = type + kArrayDataTypeOffset;
      count_ = ArrayCount();
      if (count_ > d_.requestSize) return AddressCode::ArraySize;
      if (character_ % 2 != 0) {
        if (writable_) return AddressCode::ReadOnly;
        a_.subElementOffset = 1;
      }
      a_.oddLength = static_cast<std::uint16_t>(count_ % 2);
      a_.elementCount = count_;
      a_.readSize = static_cast<std::uint16_t>(count_);
      a_.bitMask = 0xFFFF;
      return AddressCode::Valid;
    }
    out_.readModifyWrite = true;
    a_.readSize = 2;
    if (character_ % 2 != 0) {
      a_.bitMask = plc5 ? 0xFF00 : 0x00FF;
    } else {
      a_.subElementOffset = 1;
      a_.bitMask = plc5 ? 0x00FF : 0xFF00;
    }
    return AddressCode::Valid;
  }

  AddressCode Array(int type, int& outType) {
    outType = type + kArrayDataTypeOffset;
    count_ = ArrayCount();
    const int size = IsStructure(*e_) ? e_->elementSize : TypeSize(type);
    if (size <= 0 || count_ > d_.requestSize / size) return AddressCode::ArraySize;
    a_.elementCount = count_;
    a_.readSize = static_cast<std::uint16_t>(count_ * TypeSize(type));
    a_.bitMask = e_->bitMask;
    a_.subElementOffset = e_->subElementOffset;
    return AddressCode::Valid;
  }

  // Rows times columns; dimensions past every limit give a count past every limit, not an
  // overflow.
  int ArrayCount() const {
    const long long count = static_cast<long long>(a_.arrayRows) * a_.arrayColumns;
    return count > kCountCap ? kCountCap : static_cast<int>(count);
  }

  // The last element (A file: character) the tag occupies.
  int LastUnit() const {
    if (e_->kind == FileKind::Ascii) return character_ + (count_ > 0 ? count_ : 1) - 1;
    if (e_->kind == FileKind::String) return a_.element;
    return a_.element + (count_ > 0 ? count_ : 1) * wordsPerValue_ - 1;
  }

  void Place() {
    const bool ascii = e_->kind == FileKind::Ascii;
    // A character that is the second of its word is read with the word's first.
    const int start = ascii ? character_ - character_ % 2 : a_.element;
    a_.frameElement = static_cast<std::uint16_t>(ascii ? character_ / 2 : a_.element);
    a_.fileTypeCode = e_->fileTypeCode;
    a_.modelCopy = static_cast<std::uint16_t>(d_.model);
    out_.levelMask = e_->levelMask;
    out_.elementSize = IsStructure(*e_) ? e_->elementSize : TypeSize(e_->defaultType);
    if (out_.elementSize <= 0) out_.elementSize = 2;
    const int perBlock = d_.requestSize / out_.elementSize;
    out_.blockSize = e_->blocked && perBlock > 0 ? out_.elementSize * perBlock : out_.elementSize;
    const long bytes = static_cast<long>(start) * out_.elementSize;
    out_.blockNumber = static_cast<int>(bytes / out_.blockSize);
    a_.blockOffset = static_cast<std::uint16_t>(bytes % out_.blockSize);
    a_.blockStart = static_cast<std::uint16_t>(static_cast<long>(out_.blockNumber) * out_.blockSize / out_.elementSize);
  }

  const PcccTableDevice& d_;
  PcccTableAddress& out_;
  PcccAddress& a_;
  const PcccFileEntry* e_ = nullptr;
  bool writable_ = false;
  int length_ = -1;    // A file: the string length
  int character_ = 0;  // A file: the first character
  int count_ = 0;      // values of an array or characters of a string
  int wordsPerValue_ = 1;
};

}  // namespace

const PcccFileEntry* FindFileEntry(std::span<const PcccFileEntry> table, char16_t letter1, char16_t letter2,
                                   std::uint32_t subElement) {
  for (const PcccFileEntry& e : table) {
    const char16_t l1 = e.letters.empty() ? 0 : static_cast<char16_t>(e.letters[0]);
    const char16_t l2 = e.letters.size() < 2 ? 0 : static_cast<char16_t>(e.letters[1]);
    if (l1 == letter1 && l2 == letter2 && e.subElement == subElement) return &e;
  }
  return nullptr;
}

AddressCode ValidateTableAddress(std::u16string_view text, const PcccTableDevice& device, int& dataType, int& writable,
                                 PcccTableAddress& out) {
  out = PcccTableAddress{};
  out.address.model = device.model;
  return TableCheck(device, out).Run(text, dataType, writable);
}

}  // namespace nx::pccc

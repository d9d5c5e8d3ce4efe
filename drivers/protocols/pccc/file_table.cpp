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
    case FileKind::Long:
      return Is32Bit(type);
    case FileKind::DWordMember:
      return type == DATATYPE_LONG || type == DATATYPE_DWORD;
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
    case FileKind::NoType:
      return false;
  }
  return false;
}

bool IsStructure(const PcccFileEntry& e) { return e.elementSize > 0; }

constexpr int kCountCap = 1000000;

class TableCheck {
 public:
  TableCheck(const PcccTableDevice& device, PcccTableAddress& out)
      : m_d(device), m_out(out), m_a(out.address), m_requestSize(device.requestSize) {}

  AddressCode Run(std::u16string_view text, int& dataType, int& writable) {
    if (!ParsePcccAddress(text, m_d.syntax, m_a)) return AddressCode::Syntax;
    if (m_d.model < 0 || m_d.model > m_d.highestModel || m_d.table.empty()) return AddressCode::Model;
    const PcccFileEntry* found = FindFileEntry(m_d.table, m_a);
    if (found == nullptr) return m_d.unknownFile;
    m_e = found;
    m_out.entry = found;
    if (IsFunctionFileType(m_e->fileTypeCode)) {
      m_a.isFunctionFile = 1;
      if (m_e->blocked && m_d.functionFileDivisor > 1) m_requestSize /= m_d.functionFileDivisor;
    }
    if (writable == -1) {
      writable = m_e->writable ? 1 : 0;
    } else if (writable == 1 && !m_e->writable) {
      return AddressCode::ReadOnly;
    }
    m_writable = writable == 1;
    const bool ascii = m_e->kind == FileKind::Ascii;
    if (ascii && m_a.bitAsTyped >= 0) {
      // On the A file the number after '/' is a string length, not a bit.
      m_length = m_a.bitAsTyped;
      m_a.bit = -1;
      m_a.element = m_a.elementAsTyped;
    }
    const bool array = m_a.HasArray();
    const bool bitArray = array && m_a.bit >= 0;
    if (bitArray ? !m_e->bitArrays : (array && !m_e->arrays)) return AddressCode::NoArrays;
    if (m_a.bit >= 0 && !m_e->bits) return AddressCode::Syntax;

    int type = ScalarType(dataType);
    if (type == DATATYPE_DEFAULT) {
      type = m_a.bit >= 0 ? DATATYPE_BOOLEAN : (ascii && m_length >= 0 ? DATATYPE_STRING : m_e->defaultType);
    }
    if (AddressCode code = CheckFileNumber(); code != AddressCode::Valid) return code;
    if (!TypeAllowed(m_e->kind, type, m_length >= 0)) return AddressCode::DataType;
    if (m_a.bit >= 0 && type != DATATYPE_BOOLEAN) return AddressCode::DataType;
    int limit = m_e->elementLimit;
    if (m_e->kind == FileKind::Io && m_d.syntax.IsSlotModel(m_d.model)) {
      if (AddressCode code = PlaceSlotWord(limit); code != AddressCode::Valid) return code;
    }
    if ((m_e->kind == FileKind::Word || m_e->kind == FileKind::Bcd) && Is32Bit(type)) m_wordsPerValue = 2;
    if (m_a.element >= limit - (array ? 0 : m_wordsPerValue - 1)) return AddressCode::Range;

    int outType = type;
    AddressCode code = AddressCode::Valid;
    if (bitArray) {
      code = BitArray(type, outType);
    } else if (type == DATATYPE_BOOLEAN) {
      code = Boolean(array);
    } else if (ascii) {
      code = Ascii(type, array, outType);
    } else if (m_e->kind == FileKind::String) {
      m_a.readSize = 84;
      m_a.elementCount = 84;
      m_a.bitMask = m_e->bitMask;
      m_out.readModifyWrite = m_e->readModifyWrite;
    } else if (array) {
      code = Array(type, outType);
    } else {
      m_a.readSize = static_cast<std::uint16_t>(IsStructure(*m_e) ? m_e->elementSize : TypeSize(type));
      m_a.bitMask = m_e->bitMask;
      m_a.subElementOffset = m_e->subElementOffset;
      m_out.readModifyWrite = m_e->readModifyWrite;
    }
    if (code != AddressCode::Valid) return code;
    if (LastUnit() >= limit) return AddressCode::Range;
    Place();
    dataType = outType;
    return AddressCode::Valid;
  }

 private:
  AddressCode CheckFileNumber() {
    int typed = m_a.fileNumber;
    if (m_e->functionNumber == FunctionNumber::Instance) {
      if (typed != 0 && typed != 1) return AddressCode::Range;
      m_a.functionFileInstance = static_cast<std::uint16_t>(typed);
      typed = -1;
    } else if (m_e->functionNumber == FunctionNumber::Ignored) {
      typed = -1;
    }
    if (m_e->fileNumberRequired) {
      if (typed < 0) return AddressCode::Range;
      if (typed != m_e->defaultFileNumber && (typed < m_e->lowFileNumber || typed > m_e->highFileNumber)) {
        return AddressCode::Range;
      }
      m_a.frameFileNumber = static_cast<std::uint16_t>(typed);
    } else {
      if (typed >= 0 && typed != m_e->defaultFileNumber) return AddressCode::Range;
      m_a.frameFileNumber = static_cast<std::uint16_t>(m_e->defaultFileNumber);
    }
    if (m_a.element < 0) return AddressCode::Range;
    return AddressCode::Valid;
  }

  // SLC slot I/O: the element is the slot; it becomes the word of the image table.
  AddressCode PlaceSlotWord(int& limit) {
    const int slot = m_a.element;
    if (slot < 1 || slot > static_cast<int>(m_d.slots.size())) return AddressCode::Range;
    const SlcSlot& s = m_d.slots[static_cast<std::size_t>(slot - 1)];
    if (s.Empty()) return AddressCode::Range;
    const bool input = m_a.fileLetter1 == u'I';
    const int below = SumSlotWords(m_d.slots, input, slot);
    const int own = s.Words(input) == kNoModule ? 0 : s.Words(input);
    m_a.element = below + m_a.slotWord;
    limit = below + own;
    return AddressCode::Valid;
  }

  AddressCode Boolean(bool array) {
    if (array) return AddressCode::NoArrays;
    if (m_e->kind == FileKind::BitMember) {
      m_a.readSize = static_cast<std::uint16_t>(IsStructure(*m_e) ? m_e->elementSize : 2);
      m_a.bitMask = m_e->bitMask;
      m_a.subElementOffset = m_e->subElementOffset;
    } else {
      if (m_a.bit < 0) return AddressCode::Syntax;
      m_a.readSize = static_cast<std::uint16_t>(TypeSize(m_e->defaultType));
      m_a.bitMask = m_e->bitMask == 0xFFFF ? static_cast<std::uint16_t>(1u << m_a.bit) : m_e->bitMask;
      m_a.subElementOffset = m_e->subElementOffset;
    }
    m_out.readModifyWrite = true;
    return AddressCode::Valid;
  }

  // An array of bits from the addressed one on, read and written as the whole words that hold
  // them.
  AddressCode BitArray(int type, int& outType) {
    if (type != DATATYPE_BOOLEAN) return AddressCode::DataType;
    outType = type + kArrayDataTypeOffset;
    const int bits = ArrayCount();
    const long words = (static_cast<long>(m_a.bit) + bits - 1) / 16 + 1;
    if (words * 2 > m_requestSize) return AddressCode::ArraySize;
    m_count = static_cast<int>(words);
    m_a.elementCount = bits;
    m_a.readSize = static_cast<std::uint16_t>(words * 2);
    m_a.bitMask = static_cast<std::uint16_t>(1u << m_a.bit);
    return AddressCode::Valid;
  }

  // The A file counts characters, two to a word.
  AddressCode Ascii(int type, bool array, int& outType) {
    const bool plc5 = m_d.syntax.IsPlc5Model(m_d.model);
    if (m_length >= 0) {
      m_character = 2 * m_a.element;
      if (m_length == 0) return AddressCode::ArraySize;
      if (m_length > m_requestSize) return AddressCode::Range;
      m_a.elementCount = m_length;
      m_a.readSize = static_cast<std::uint16_t>(m_length);
      m_a.bitMask = 0xFFFF;
      m_count = m_length;
      return AddressCode::Valid;
    }
    m_character = m_a.element;
    if (array) {
      outType = type + kArrayDataTypeOffset;
      m_count = ArrayCount();
      if (m_count > m_requestSize) return AddressCode::ArraySize;
      if (m_character % 2 != 0) {
        if (m_writable) return AddressCode::ReadOnly;
        m_a.subElementOffset = 1;
      }
      m_a.oddLength = static_cast<std::uint16_t>(m_count % 2);
      m_a.elementCount = m_count;
      m_a.readSize = static_cast<std::uint16_t>(m_count);
      m_a.bitMask = 0xFFFF;
      return AddressCode::Valid;
    }
    m_out.readModifyWrite = true;
    m_a.readSize = 2;
    if (m_character % 2 != 0) {
      m_a.bitMask = plc5 ? 0xFF00 : 0x00FF;
    } else {
      m_a.subElementOffset = 1;
      m_a.bitMask = plc5 ? 0x00FF : 0xFF00;
    }
    return AddressCode::Valid;
  }

  AddressCode Array(int type, int& outType) {
    outType = type + kArrayDataTypeOffset;
    m_count = ArrayCount();
    const int size = IsStructure(*m_e) ? m_e->elementSize : TypeSize(type);
    if (size <= 0 || m_count > m_requestSize / size) return AddressCode::ArraySize;
    m_a.elementCount = m_count;
    m_a.readSize = static_cast<std::uint16_t>(m_count * TypeSize(type));
    m_a.bitMask = m_e->bitMask;
    m_a.subElementOffset = m_e->subElementOffset;
    return AddressCode::Valid;
  }

  // Rows times columns; dimensions past every limit give a count past every limit, not an
  // overflow.
  int ArrayCount() const {
    const long long count = static_cast<long long>(m_a.arrayRows) * m_a.arrayColumns;
    return count > kCountCap ? kCountCap : static_cast<int>(count);
  }

  // The last element (A file: character) the tag occupies.
  int LastUnit() const {
    if (m_e->kind == FileKind::Ascii) return m_character + (m_count > 0 ? m_count : 1) - 1;
    if (m_e->kind == FileKind::String) return m_a.element;
    return m_a.element + (m_count > 0 ? m_count : 1) * m_wordsPerValue - 1;
  }

  void Place() {
    const bool ascii = m_e->kind == FileKind::Ascii;
    // A character that is the second of its word is read with the word's first.
    const int start = ascii ? m_character - m_character % 2 : m_a.element;
    m_a.frameElement = static_cast<std::uint16_t>(ascii ? m_character / 2 : m_a.element);
    m_a.fileTypeCode = m_e->fileTypeCode;
    m_a.modelCopy = static_cast<std::uint16_t>(m_d.model);
    m_out.levelMask = m_e->levelMask;
    m_out.elementSize = IsStructure(*m_e) ? m_e->elementSize : TypeSize(m_e->defaultType);
    if (m_out.elementSize <= 0) m_out.elementSize = 2;
    const int perBlock = m_requestSize / m_out.elementSize;
    m_out.blockSize = m_e->blocked && perBlock > 0 ? m_out.elementSize * perBlock : m_out.elementSize;
    const long bytes = static_cast<long>(start) * m_out.elementSize;
    m_out.blockNumber = static_cast<int>(bytes / m_out.blockSize);
    m_a.blockOffset = static_cast<std::uint16_t>(bytes % m_out.blockSize);
    m_a.blockStart =
        static_cast<std::uint16_t>(static_cast<long>(m_out.blockNumber) * m_out.blockSize / m_out.elementSize);
  }

  const PcccTableDevice& m_d;
  PcccTableAddress& m_out;
  PcccAddress& m_a;
  int m_requestSize;
  const PcccFileEntry* m_e = nullptr;
  bool m_writable = false;
  int m_length = -1;    // A file: the string length
  int m_character = 0;  // A file: the first character
  int m_count = 0;      // values of an array or characters of a string
  int m_wordsPerValue = 1;
};

}  // namespace

const PcccFileEntry* FindFileEntry(std::span<const PcccFileEntry> table, const PcccAddress& address) {
  const char16_t letters[] = {address.fileLetter1, address.fileLetter2, address.fileLetter3};
  for (const PcccFileEntry& e : table) {
    bool same = e.subElement == address.subElementName && e.letters.size() <= 3;
    for (std::size_t i = 0; same && i < 3; ++i) {
      same = (i < e.letters.size() ? static_cast<char16_t>(e.letters[i]) : u'\0') == letters[i];
    }
    if (same) return &e;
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

/*
 * Turns an open symbol document into an OfflineSymbolModel, data types first and symbols second,
 * because the symbols end up holding pointers to the type records. The type, member and symbol
 * lists are walked twice, once to count and once to fill, so the vectors have their final size
 * before anything points into them. A required element that is absent is thrown as Missing from
 * whatever depth the read has reached and becomes an error text in ReadSymbolFile. The two maps
 * that match symbols to types live only as long as the Reader; the pointers taken from them lead
 * into the model.
 */
#include "drivers/twincat_optilogic/adsdrv/symbols/tpy_reader.h"

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/xml/xml_access.h"
#include "drivers/twincat_optilogic/adsdrv/generation/opc_marking.h"
#include "drivers/twincat_optilogic/adsdrv/strings.h"
#include "platform/mfc/cstring_view.h"

namespace nx::adsdrv {
namespace {

constexpr std::uint32_t kGroupInputBits = 0xF021;
constexpr std::uint32_t kGroupOutputBits = 0xF031;
constexpr std::uint32_t kGroupMemoryBits = 0x4021;

// The first five characters of a type name, which tell arrays and strings apart.
bool StartsWith(const CString& type, std::u16string_view head) { return ViewOf(type).substr(0, 5) == head; }
bool IsArrayType(const CString& type) { return StartsWith(type, u"ARRAY"); }
bool IsStringType(const CString& type) { return StartsWith(type, u"STRIN"); }

// A missing element ends the read: thrown, caught by ReadSymbolFile.
struct Missing {
  // Points at the literal the caller passed in, so it is still valid when the handler formats it
  // after the Reader is gone.
  const WCHAR* element;
};

// Borrows the document, the filter text and the model, so all three must outlive it.
// ReadSymbolFile uses it as a temporary for a single Read.
class Reader {
 public:
  Reader(IXmlFile& xml, std::u16string_view filter, OfflineSymbolModel& model)
      : m_xml(xml), m_filter(filter), m_model(model) {}

  void Read() {
    void* root = Required(nullptr, u"PlcProjectInfo");
    void* dataTypes = Required(root, u"DataTypes");
    void* first = Required(dataTypes, u"DataType");
    // The types must be complete before ReadSymbols runs: it stores addresses of elements of both
    // type vectors, and resizing those afterwards would leave the symbols with dangling pointers.
    ReadDataTypes(first);
    void* symbols = Required(root, u"Symbols");
    ReadSymbols(Required(symbols, u"Symbol"));
  }

 private:
  void* Find(void* parent, const WCHAR* name) { return m_xml.GetElement(parent, nullptr, name, false); }

  void* Required(void* parent, const WCHAR* name) {
    void* element = Find(parent, name);
    if (element == nullptr) throw Missing{name};
    return element;
  }

  // A null first element makes this do nothing, which lets Properties pass in the result of Find
  // unchecked.
  template <class Each>
  void ForEach(void* first, Each each) {
    for (void* element = first; element != nullptr; element = m_xml.GetNextElement(element, false)) each(element);
  }

  CString Text(void* parent, const WCHAR* name) {
    CString text;
    if (m_xml.ReadElement(parent, nullptr, name, true, text) == nullptr) throw Missing{name};
    return text;
  }

  // Ignores the result of the read, so an absent element does not end the whole file as it would
  // in Text.
  CString OptionalText(void* parent, const WCHAR* name) {
    CString text;
    m_xml.ReadElement(parent, nullptr, name, true, text);
    return text;
  }

  std::int32_t Number(void* parent, const WCHAR* name) {
    XmlFirstInt32 value = 0;
    if (m_xml.ReadElement(parent, nullptr, name, true, value) == nullptr) throw Missing{name};
    return value;
  }

  std::optional<std::int32_t> OptionalNumber(void* parent, const WCHAR* name) {
    XmlFirstInt32 value = 0;
    if (m_xml.ReadElement(parent, nullptr, name, true, value) == nullptr) return std::nullopt;
    return value;
  }

  // The decoration of the named element followed by `name`; empty without a decoration.
  CString TypeKey(void* parent, const WCHAR* element, const CString& name) {
    CString decoration;
    void* found = Find(parent, element);
    // Without a decoration the key stays empty instead of falling back to the bare name. For types
    // other than arrays, the callers take an empty key to mean a basic type. A decoration "0A" on
    // the name "MOTOR" gives "0AMOTOR".
    if (found == nullptr || !m_xml.ReadAttribute(found, u"Decoration", decoration)) return {};
    return decoration + name;
  }

  CString PointerText(void* parent) {
    CString pointer;
    if (void* type = Find(parent, u"Type"); type != nullptr) m_xml.ReadAttribute(type, u"Pointer", pointer);
    return pointer;
  }

  std::vector<TpyProperty> Properties(void* parent) {
    std::vector<TpyProperty> properties;
    void* list = Find(parent, u"Properties");
    if (list == nullptr) return properties;
    ForEach(Find(list, u"Property"), [&](void* property) {
      // A property without a name ends the read of the whole file; one without a value is kept.
      properties.push_back({Text(property, u"Name"), OptionalText(property, u"Value")});
    });
    return properties;
  }

  void ReadDataTypes(void* first) {
    std::size_t structured = 0;
    std::size_t arrays = 0;
    ForEach(first, [&](void* type) {
      if (Find(type, u"SubItem") != nullptr) ++structured;
      if (Find(type, u"ArrayInfo") != nullptr) ++arrays;
    });
    // Records are created with their defaults here and filled in place below, in file order.
    m_model.structTypes.resize(structured);
    m_model.arrayTypes.resize(arrays);
    std::size_t nextStruct = 0;
    std::size_t nextArray = 0;
    ForEach(first, [&](void* type) {
      if (void* item = Find(type, u"SubItem"); item != nullptr) {
        ReadStructType(type, item, m_model.structTypes[nextStruct++]);
      } else if (void* info = Find(type, u"ArrayInfo"); info != nullptr) {
        ReadArrayType(type, info, m_model.arrayTypes[nextArray++]);
      }
    });
  }

  void ReadStructType(void* type, void* firstItem, TpyStructType& record) {
    record.size = Number(type, u"BitSize") / 8;
    record.name = Text(type, u"Name");
    record.typeKey = TypeKey(type, u"Name", record.name);
    std::size_t basic = 0;
    std::size_t arrays = 0;
    std::size_t structs = 0;
    // This count and the fill below must sort members by the same tests in the same order, or a
    // fill index would run past its vector. Arrays are taken first, then a decorated type that is
    // not a string counts as a structure. The rest is basic, including a string that carries a
    // decoration.
    ForEach(firstItem, [&](void* item) {
      const CString memberType = Text(item, u"Type");
      if (IsArrayType(memberType)) {
        ++arrays;
      } else if (!TypeKey(item, u"Type", memberType).IsEmpty() && !IsStringType(memberType)) {
        ++structs;
      } else {
        ++basic;
      }
    });
    record.basicMembers.resize(basic);
    record.arrayMembers.resize(arrays);
    record.structMembers.resize(structs);
    basic = arrays = structs = 0;
    ForEach(firstItem, [&](void* item) {
      const CString name = Text(item, u"Name");
      const CString memberType = Text(item, u"Type");
      const CString comment = OptionalText(item, u"Comment");
      const CString key = TypeKey(item, u"Type", memberType);
      if (IsArrayType(memberType)) {
        TpyArrayMember& member = record.arrayMembers[arrays++];
        // The division drops leftover bits: a BitOffs of 20 becomes byte offset 2. Unlike a
        // structure member, an array member must have its offset.
        member = {name, memberType, comment, key, Number(item, u"BitOffs") / 8, Number(item, u"BitSize") / 8, {}};
        member.properties = Properties(item);
      } else if (!key.IsEmpty() && !IsStringType(memberType)) {
        TpyStructMember& member = record.structMembers[structs++];
        // The offset lets the cycle of symbol-file devices address the member's own members.
        const std::optional<std::int32_t> bits = OptionalNumber(item, u"BitOffs");
        member = {name, memberType, comment, key, bits ? *bits / 8 : -1, Properties(item)};
      } else {
        TpyBasicMember& member = record.basicMembers[basic++];
        member = {name, memberType, comment, PointerText(item), Number(item, u"BitOffs") / 8, {}};
        member.properties = Properties(item);
      }
    });
  }

  void ReadArrayType(void* type, void* firstInfo, TpyArrayType& record) {
    const CString name = Text(type, u"Name");
    record.typeKey = TypeKey(type, u"Name", name);
    record.elementType = Text(type, u"Type");
    if (IsStringType(record.elementType)) record.stringLength = StringLength(ViewOf(record.elementType));
    int dimension = 0;
    ForEach(firstInfo, [&](void* info) {
      record.lowerBound[dimension] = Number(info, u"LBound");
      record.elements[dimension] = Number(info, u"Elements");
      // The index stays at the last slot once it gets there, so further ArrayInfo elements write
      // to that slot again and never past the fixed arrays.
      if (dimension < kTpyDimensions - 1) ++dimension;
    });
  }

  // n of "STRING(n)"; 1 for a string type written without its length.
  static std::int32_t StringLength(std::u16string_view type) {
    const std::size_t open = type.find(u'(');
    if (open == type.npos) return 1;
    std::int32_t length = 0;
    // The limit is tested before each digit is added, so the result stays below 10,000,000 and
    // cannot overflow. "STRING(80)" gives 80, and an opening bracket with no digit after it gives
    // 0.
    for (std::size_t i = open + 1; i < type.size() && type[i] >= u'0' && type[i] <= u'9' && length < 1'000'000; ++i) {
      length = length * 10 + (type[i] - u'0');
    }
    return length;
  }

  void ReadSymbols(void* first) {
    std::size_t count = 0;
    ForEach(first, [&](void*) { ++count; });
    m_model.symbols.resize(count);
    IndexTypes();
    std::size_t next = 0;
    ForEach(first, [&](void* symbol) { ReadSymbol(symbol, m_model.symbols[next++]); });
  }

  // The types by key, the last of equal keys winning: structures by key and name.
  void IndexTypes() {
    for (const TpyArrayType& type : m_model.arrayTypes) m_arraysByKey[std::u16string(ViewOf(type.typeKey))] = &type;
    for (const TpyStructType& type : m_model.structTypes) m_structsByKey[StructKey(type.typeKey, type.name)] = &type;
  }

  static std::u16string StructKey(const CString& key, const CString& name) {
    // The line break keeps pairs such as "AB" with "C" and "A" with "BC" from forming the same
    // key.
    return std::u16string(ViewOf(key)) + u'\n' + std::u16string(ViewOf(name));
  }

  void ReadSymbol(void* element, TpySymbol& symbol) {
    symbol.name = Text(element, u"Name");
    symbol.typeName = Text(element, u"Type");
    symbol.typeKey = TypeKey(element, u"Type", symbol.typeName);
    symbol.pointer = PointerText(element);
    symbol.indexGroup = Number(element, u"IGroup");
    symbol.indexOffset = Number(element, u"IOffset");
    symbol.size = Number(element, u"BitSize") / 8;
    symbol.comment = OptionalText(element, u"Comment");
    const std::vector<TpyProperty> properties = Properties(element);
    // A symbol's properties are not kept in the model, only the access and the mark worked out
    // from them here.
    symbol.access = SymbolOpcAccess(properties);
    symbol.opcMarked = MembersPassOpcFilter(properties, false, m_filter) ? 1 : 0;
    if (IsArrayType(symbol.typeName)) {
      const auto found = m_arraysByKey.find(std::u16string(ViewOf(symbol.typeKey)));
      // A key that matches no type is not an error; the symbol just keeps a null reference, so
      // users of the model must test for it.
      if (found != m_arraysByKey.end()) symbol.arrayType = found->second;
    } else if (!symbol.typeKey.IsEmpty() && !IsStringType(symbol.typeName)) {
      const auto found = m_structsByKey.find(StructKey(symbol.typeKey, symbol.typeName));
      if (found != m_structsByKey.end()) symbol.structType = found->second;
    } else {
      const auto group = static_cast<std::uint32_t>(symbol.indexGroup);
      if (group == kGroupInputBits || group == kGroupOutputBits || group == kGroupMemoryBits) {
        // In these groups IOffset counts bits: 83 becomes byte 10 and bit 3. The size is set to 1
        // because a BitSize of 1 divided by 8 would have left 0. Symbols outside these groups keep
        // bit number -1.
        const auto bitAddress = static_cast<std::uint32_t>(symbol.indexOffset);
        symbol.size = 1;
        symbol.bitNumber = static_cast<std::int32_t>(bitAddress % 8);
        symbol.indexOffset = static_cast<std::int32_t>(bitAddress / 8);
      }
    }
  }

  IXmlFile& m_xml;
  std::u16string_view m_filter;
  OfflineSymbolModel& m_model;
  std::unordered_map<std::u16string, const TpyArrayType*> m_arraysByKey;
  std::unordered_map<std::u16string, const TpyStructType*> m_structsByKey;
};

}  // namespace

bool ReadSymbolFile(IXmlFile& xml, std::u16string_view filter, OfflineSymbolModel& model, CString& error) {
  bool read = true;
  try {
    Reader(xml, filter, model).Read();
  } catch (const Missing& missing) {
    CString format;
    format.LoadString(strings::kMissingElement);
    error.Format(format, missing.element);
    read = false;
  } catch (const std::bad_alloc&) {
    error.LoadString(strings::kMemoryAllocationError);
    read = false;
  }
  // Placed after the handlers so that success and both handled failures close the document.
  xml.Close();
  return read;
}

}  // namespace nx::adsdrv

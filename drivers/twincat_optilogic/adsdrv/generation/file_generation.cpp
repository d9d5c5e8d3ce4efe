#include "drivers/twincat_optilogic/adsdrv/generation/file_generation.h"

#include <algorithm>
#include <string>

#include "drivers/twincat_optilogic/adsdrv/generation/opc_marking.h"
#include "drivers/twincat_optilogic/adsdrv/tags/value_codec.h"
#include "platform/mfc/cstring_view.h"
#include "platform/text/ansi.h"

namespace nx::adsdrv {
namespace {

constexpr std::string_view kPointer = "POINTER";

std::string Ansi(const CString& text) { return text::Utf16ToAnsi(ViewOf(text)); }

class FileGenerator {
 public:
  FileGenerator(const OfflineSymbolModel& model, GeneratedTags& tags) : m_model(model), m_tags(tags) {}

  void Symbol(const TpySymbol& symbol) {
    const std::uint8_t access = Options().respectOpcProperties ? symbol.access : kOpcReadWrite;
    const std::string name = Ansi(symbol.name);
    const std::size_t dot = name.find('.');
    const std::string program = name.substr(0, dot);
    const std::string variable = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    const std::string comment = Ansi(symbol.comment);
    if (symbol.arrayType != nullptr) {
      Array(program, variable, comment, *symbol.arrayType, access, symbol.opcMarked != 0);
    } else if (symbol.structType != nullptr) {
      Struct(name, symbol.opcMarked != 0, comment, *symbol.structType, access);
    } else if (!Options().onlyOpcVariables || symbol.opcMarked != 0) {
      Atomic(program, variable, comment, Ansi(symbol.typeName), access, Ansi(symbol.pointer));
    }
  }

 private:
  const OpcSettings& Options() const { return m_tags.Options(); }

  std::uint8_t MemberAccess(std::span<const TpyProperty> properties, std::uint8_t access) const {
    return Options().respectOpcProperties ? GetMemberOpcAccess(properties, access) : access;
  }
  bool MemberMark(std::span<const TpyProperty> properties, bool mark) const {
    return !Options().onlyOpcVariables || MembersPassOpcFilter(properties, mark, Options().filter);
  }

  void Atomic(const std::string& path, const std::string& name, const std::string& comment, const std::string& typeName,
              std::uint8_t access, const std::string& pointer) {
    const std::string fullName = path + "." + name;
    const std::optional<DATATYPE> type = MapIecType(typeName);
    if (!type) {
      m_tags.Unsupported(fullName, typeName);
      return;
    }
    if (!pointer.empty()) {
      m_tags.Unsupported(fullName, kPointer);
      return;
    }
    if (name.empty()) {
      m_tags.SyntaxError(fullName);
      return;
    }
    std::string address = fullName;
    if (*type == DATATYPE_STRING) address += "/" + std::to_string(StringTypeLength(typeName));
    m_tags.Add(fullName, name, address, comment, *type, access, true);
  }

  void Struct(const std::string& path, bool mark, const std::string& comment, const TpyStructType& type,
              std::uint8_t access) {
    const auto commentOf = [&](const CString& own) { return own.IsEmpty() ? comment : Ansi(own); };
    for (const TpyBasicMember& member : type.basicMembers) {
      if (Options().onlyOpcVariables && !MembersPassOpcFilter(member.properties, mark, Options().filter)) continue;
      Atomic(path, Ansi(member.name), commentOf(member.comment), Ansi(member.typeName),
             MemberAccess(member.properties, access), Ansi(member.pointer));
    }
    for (const TpyArrayMember& member : type.arrayMembers) {
      const auto array = std::ranges::find(m_model.arrayTypes, member.typeKey, &TpyArrayType::typeKey);
      if (array == m_model.arrayTypes.end()) continue;
      Array(path, Ansi(member.name), commentOf(member.comment), *array, MemberAccess(member.properties, access),
            MemberMark(member.properties, mark));
    }
    for (const TpyStructMember& member : type.structMembers) {
      const auto inner = std::ranges::find(m_model.structTypes, member.typeName, &TpyStructType::name);
      if (inner == m_model.structTypes.end()) continue;
      const std::string base = path.starts_with('_') ? "U" + path : path;
      Struct(base + "." + Ansi(member.name), MemberMark(member.properties, mark), commentOf(member.comment), *inner,
             MemberAccess(member.properties, access));
    }
  }

  void Array(const std::string& path, const std::string& name, const std::string& comment, const TpyArrayType& type,
             std::uint8_t access, bool mark) {
    const std::string fullName = path + "." + name;
    if (name.empty()) {
      m_tags.SyntaxError(fullName);
      return;
    }
    const std::string elementType = Ansi(type.elementType);
    const std::optional<DATATYPE> basic = MapIecType(elementType);
    const auto structure = std::ranges::find(m_model.structTypes, type.elementType, &TpyStructType::name);
    if (!basic && structure == m_model.structTypes.end()) {
      m_tags.Unsupported(fullName, elementType);
      return;
    }
    const int counts[kTpyDimensions] = {std::max(type.elements[0], 0), type.elements[1] == 1 ? 1 : type.elements[1],
                                        type.elements[2] == 1 ? 1 : type.elements[2]};
    for (int i = 0; i < counts[0]; ++i) {
      for (int j = 0; j < counts[1]; ++j) {
        for (int k = 0; k < counts[2]; ++k) {
          std::string tagName = UpperCase(name) + "[" + std::to_string(type.lowerBound[0] + i);
          std::string address = fullName + "[" + std::to_string(type.lowerBound[0] + i);
          for (int d = 1; d < kTpyDimensions; ++d) {
            if (type.elements[d] == 1) continue;
            const std::string index = std::to_string(type.lowerBound[d] + (d == 1 ? j : k));
            tagName += "][" + index;
            address += "," + index;
          }
          tagName += "]";
          address += "]";
          if (!basic) {
            Struct(address, mark, comment, *structure, access);
            continue;
          }
          if (Options().onlyOpcVariables && !mark) continue;
          if (*basic == DATATYPE_STRING) address += "/" + std::to_string(type.stringLength);
          m_tags.Add(fullName, tagName, address, comment, *basic, access, true);
        }
      }
    }
  }

  const OfflineSymbolModel& m_model;
  GeneratedTags& m_tags;
};

}  // namespace

void GenerateFromSymbolFile(const OfflineSymbolModel& model, GeneratedTags& tags) {
  FileGenerator generator(model, tags);
  for (const TpySymbol& symbol : model.symbols) generator.Symbol(symbol);
}

}  // namespace nx::adsdrv

// The Logix data-type model: the seven atomic types, the structures Logix controllers
// predefine (the catalogue, logix_catalogue.h) and the user-defined structures of one import
// or upload, which a dictionary owns. Lookups on a dictionary see the atomic and predefined
// types (by their exact names) and the dictionary's own types (by name in any case, or by
// type code). Member lists grow at the head: walking from the head meets the newest member
// first, while each member's position keeps the order of addition.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nx::cipnet {

class LogixDataType;

struct LogixTypeMember {
  LogixDataType* owner = nullptr;
  const LogixDataType* type = nullptr;  // never owned
  std::u16string name;
  std::array<std::uint32_t, 3> dimensions{};  // 0: none
  std::uint16_t cipType = 0;                  // from an uploaded template
  std::uint8_t dimensionCount = 0;
  std::uint32_t position = 0;  // order of addition
  std::uint32_t memberNumber = 0;
  std::uint8_t bitNumber = 0xFF;  // a BOOL packed in a host integer; 0xFF: none
  std::uint32_t byteOffset = 0;
};

class LogixDataType {
 public:
  // A dictionary, or a user-defined type once named.
  LogixDataType() = default;
  explicit LogixDataType(std::u16string_view name) : m_name(name) {}
  // An entry of the atomic table or of the catalogue.
  static std::unique_ptr<LogixDataType> BuiltIn(std::u16string_view name, std::uint16_t code, std::uint32_t size,
                                                int serverDataType);
  LogixDataType(const LogixDataType&) = delete;
  LogixDataType& operator=(const LogixDataType&) = delete;

  const std::u16string& Name() const { return m_name; }
  void SetName(std::u16string_view name) { m_name = name; }
  bool IsBuiltIn() const { return m_builtIn; }
  int ServerDataType() const { return m_serverDataType; }  // -1 (Default) for structures
  bool IsStringFamily() const { return m_stringFamily; }
  void SetStringFamily(bool on) { m_stringFamily = on; }
  std::uint32_t Size() const { return m_size; }
  void SetSize(std::uint32_t size) { m_size = size; }
  std::uint16_t TypeWord() const { return m_typeWord; }
  std::uint16_t TypeCode() const { return m_typeCode; }
  bool IsStructure() const { return m_structure; }
  // The controller's type word: its low 12 bits are the type code, bit 15 the structure flag.
  void SetTypeWord(std::uint16_t word);
  // By name: one of the seven atomic names exactly; otherwise: no structure flag.
  bool IsAtomic(bool byName) const;

  // Types seen from this dictionary.
  const LogixDataType* FindType(std::u16string_view name) const;
  // A type code (12 bits): BOOL (with any bit position 0-7 in bits 8-10), the other atomic
  // codes, else this dictionary's first type of that code. Never a catalogue entry.
  const LogixDataType* FindTypeByCode(std::uint16_t code) const;
  // The type of that name, or a new user-defined type of this dictionary.
  const LogixDataType& FindOrAddType(std::u16string_view name);
  // One of this dictionary's own types, to fill in; null for any other type.
  LogixDataType* OwnType(const LogixDataType& type);
  void RemoveType(const LogixDataType& type);
  void ClearTypes() { m_types.clear(); }
  std::size_t TypeCount() const { return m_types.size(); }

  // The member of that name (any case) if there is one, unchanged; else a new one at the head.
  LogixTypeMember& AddMember(const LogixDataType& type, std::u16string_view name, std::uint32_t dimension1 = 0,
                             std::uint32_t dimension2 = 0, std::uint32_t dimension3 = 0);
  const LogixTypeMember* FindMember(std::u16string_view name) const;
  LogixTypeMember* FindMember(std::u16string_view name) {
    return const_cast<LogixTypeMember*>(std::as_const(*this).FindMember(name));
  }
  LogixTypeMember* FindMemberByNumber(std::uint32_t number);
  void RemoveMember(const LogixTypeMember& member);
  void ClearMembers() { m_members.clear(); }
  std::size_t MemberCount() const { return m_members.size(); }
  // Newest first.
  struct MemberWalk {
    using Iterator = std::vector<std::unique_ptr<LogixTypeMember>>::const_reverse_iterator;
    Iterator first;
    Iterator last;
    Iterator begin() const { return first; }
    Iterator end() const { return last; }
  };
  MemberWalk MembersFromHead() const { return {m_members.rbegin(), m_members.rend()}; }

 private:
  bool m_builtIn = false;
  std::u16string m_name;
  int m_serverDataType = -1;
  bool m_stringFamily = false;
  std::uint32_t m_size = 0;
  std::uint16_t m_typeWord = 0;
  std::uint16_t m_typeCode = 0;
  bool m_structure = false;
  std::vector<std::unique_ptr<LogixDataType>> m_types;  // in order of addition: the head is the last
  std::vector<std::unique_ptr<LogixTypeMember>> m_members;
};

// The atomic entry of that exact name (BOOL, SINT, INT, DINT, LINT, REAL, DREAL), or null.
const LogixDataType* FindAtomicType(std::u16string_view name);
// The atomic entry of a CIP type code, or null.
const LogixDataType* AtomicTypeOfCode(std::uint8_t code);

}  // namespace nx::cipnet

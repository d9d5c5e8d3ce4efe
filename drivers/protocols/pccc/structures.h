// The structures of the data table whose words are named (T4:0.ACC, MG9:0.DN, HSC:0.PFN):
// their members, where each lies in its element and what it takes, and their sizes.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/protocols/pccc/model_limits.h"

namespace nx::pccc {

enum class MemberKind : std::uint8_t {
  Bit,      // Boolean: a mask in the word at the offset
  Word,     // Short or Word
  Long,     // Long or DWord
  Float,    // Float
  AnyType,  // the whole word at the offset in any data type (RTC:0._SET)
};

struct StructureMember {
  std::uint32_t name = 0;  // PackSubElement
  MemberKind kind = MemberKind::Word;
  std::uint16_t offset = 0;  // bytes into the element
  std::uint16_t mask = 0xFFFF;
  bool readOnly = false;
};

struct StructureLayout {
  std::span<const StructureMember> members;
  std::uint16_t size = 0;           // bytes a read of one element takes
  std::uint32_t defaultMember = 0;  // the member an address without one names; 0: none
};

// The layout of a file type on a model (MG and PD differ on the PLC-5); null for a file type
// without named members.
const StructureLayout* LayoutOf(FileColumn column, int model);

// The member of that name, or null.
const StructureMember* FindMember(const StructureLayout& layout, std::uint32_t name);

}  // namespace nx::pccc

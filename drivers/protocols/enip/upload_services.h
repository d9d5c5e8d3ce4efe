// The CIP requests a client uploads a Logix controller's project with: the symbol list of the
// controller or of one program (Get Instance Attribute List, 0x55 on class 0x6B, paged by start
// instance), a structure template's attributes (Get_Attributes_All on class 0x6C) and its
// definition (Read on class 0x6C, paged by byte offset), the program object instances (0x4B on
// class 0x68, paged by start instance) and attribute lists of program objects and symbols
// (Get Attribute List). Each Build gives the whole request: service, path size, path, data.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace nx::enip {

inline constexpr std::uint8_t kServiceGetAttributesAll = 0x01;
inline constexpr std::uint8_t kServiceListProgramInstances = 0x4B;
inline constexpr std::uint8_t kServiceReadTemplate = 0x4C;
inline constexpr std::uint8_t kServiceGetInstanceAttributeList = 0x55;
inline constexpr std::uint8_t kClassProgram = 0x68;
inline constexpr std::uint8_t kClassSymbol = 0x6B;
inline constexpr std::uint8_t kClassTemplate = 0x6C;

// Symbol instance records from `startInstance` on, of the controller (no program segment) or
// of the program whose symbol segment is given: attributes 2 (type), 7, 8 (dimensions), 1 (name).
std::vector<std::uint8_t> BuildSymbolList(std::span<const std::uint8_t> programSegment, std::uint16_t startInstance);
std::vector<std::uint8_t> BuildTemplateAttributes(std::uint16_t templateInstance);
std::vector<std::uint8_t> BuildTemplateRead(std::uint16_t templateInstance, std::uint32_t offset, std::uint16_t count);
std::vector<std::uint8_t> BuildProgramInstances(std::uint16_t startInstance);
// Get Attribute List on a path of class/instance pairs (16-bit instances).
struct ClassInstance {
  std::uint8_t classId = 0;
  std::uint16_t instance = 0;
};
std::vector<std::uint8_t> BuildAttributeList(std::span<const ClassInstance> path,
                                             std::span<const std::uint16_t> attributes);

}  // namespace nx::enip

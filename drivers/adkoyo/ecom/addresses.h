// The address check of the Ethernet module driver: a DirectLOGIC memory-type prefix (X, Y, C, S,
// SP, T, CT, GX, GY bits; V words) and an octal number, with ".n" for a bit of a V word, ".nH" or
// ".nL" for a string of n bytes and "[c]" or "[r][c]" for an array (X17, V2000.3, V2000.8H,
// V2000[4][2]). The check takes the device's model and the data type (in/out: a default is
// replaced by the address's own) and gives the canonical text and the protocol fields: the word
// address sent, a bit area's bit address, the mask and the keys of the block a value is read in.
// The notation is the DirectLOGIC one of drivers/protocols/koyo/address_notation.h, in this
// driver's table of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nx::ecom {

// The V-memory address type, after the nine bit areas.
inline constexpr std::uint8_t kVMemoryType = 9;
// Words of a V-memory block, bits of a bit-area block, bytes of an array or string.
inline constexpr std::uint32_t kBlockWords = 63;
inline constexpr std::uint32_t kBlockBits = 1024;
inline constexpr std::uint32_t kMaxBlockBytes = 126;

enum class StringMode : std::uint8_t { None, High, Low };

struct EcomAddress {
  std::uint8_t typeIndex = 0;  // 0-8 the bit areas in their order, kVMemoryType
  std::uint16_t value = 0;     // the octal number
  int dotNumber = -1;          // a bit or a string length; -1 for none
  StringMode stringMode = StringMode::None;
  std::uint32_t rows = 0;  // 0: no array
  std::uint32_t columns = 0;
  std::uint16_t baseWord = 0;    // the word address sent (V-memory address + 1)
  std::uint16_t bitAddress = 0;  // of a bit area's bit write: the area's bit code + the bit
  std::int64_t mask = -1;        // of a bit; -1 for a whole value
  std::uint8_t areaId = 0;
  std::uint16_t segment = 0;     // the block within the area
  std::uint16_t wordOffset = 0;  // the word within the block
  std::uint32_t byteCount = 0;   // of an array or a string
  bool wordMemory = false;       // V-memory, not a bit area
  std::u16string canonical;

  bool Array() const { return rows != 0; }
  // Read alone, not from a block's data.
  bool Alone() const { return Array() || stringMode != StringMode::None; }
};

// An address check code of drivers/vallib_3/driver_hooks.h (0 valid, 1 syntax, 2 data type,
// 5 out of range, 6 not on this model, 7 array size, 8 no arrays). `model` is an index of
// kModelNames (-1: not one of them); `type` is a DATATYPE (-1 Default), an array type taken as its
// scalar; on success an array address gives its array type.
int CheckAddress(int model, std::u16string_view text, int& type, EcomAddress& out);

}  // namespace nx::ecom

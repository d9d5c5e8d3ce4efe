// The DirectLOGIC address check of the DirectNet driver: a memory-type prefix of one or two
// letters and an octal element number (X17, C1400, SP540, V2000, V40400.3, V2000[4][2]; on the
// DL305 models R400, IO700, SR400). The check takes the device's model, the data type and the
// access (each in/out: a default is replaced by the address's own) and gives the protocol
// fields of the address: the memory type character of the request header, the reference address
// of the word that holds it (page, base and offset), the bit mask and the block area.
#pragma once

#include <cstdint>
#include <string_view>

namespace nx::directnet {

// Protocol model of the DL305 forms: their base and offset count bytes, not words, unless the
// address is word-addressed.
inline constexpr std::uint8_t kDl305ProtocolModel = 7;

struct DirectNetAddress {
  std::uint8_t dataTypeChar = '1';
  std::uint8_t protocolModel = 255;
  bool wordAddressed = false;  // DL305 registers R400-R777
  bool oddByte = false;        // an odd R register outside R600-R677: the value starts in the second byte
  std::uint8_t page = 0;       // high byte of the reference address
  std::uint16_t base = 0;      // low byte of the area's first word
  std::uint16_t offset = 0;    // added to base
  std::int32_t bitMask = -1;   // -1: a whole value
  int areaCode = 0;
  bool byteAccess = false;  // an R address read as Byte
  int arrayRows = 0;
  int arrayColumns = 0;
  int arrayBytes = 0;  // 0: no array
};

// An address check code of drivers/vallib_3/driver_hooks.h (0 valid, 1 syntax, 2 data type,
// 3 read only, 5 out of range). `type` is a DATATYPE (-1 Default), `access` 1 read/write, 0 read
// only, -1 default. Letters may be of any case; the notation is the DirectLOGIC one of
// drivers/protocols/koyo/address_notation.h, in this driver's table of it.
int CheckAddress(int model, std::u16string_view text, int& type, int& access, DirectNetAddress& out);

}  // namespace nx::directnet

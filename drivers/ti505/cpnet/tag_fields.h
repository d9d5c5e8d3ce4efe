// The 505 Ethernet driver's fields of a scan tag record: where its address lies in the read
// blocks. A block holds W words of one protocol data-type code (W the device's request size in
// words; even on rows of 32-bit elements; 1 for the discretes of a TI565), or a drum's 16
// steps; its key is the device and code, with the block's number as the second key. Arrays,
// force lists and FFSTART are read on their own.
#pragma once

#include <cstdint>

#include "drivers/ti505/cpnet/addresses.h"

class CScanTag;

namespace nx::ti505 {

struct EthernetPlacementOptions {
  std::uint32_t requestSize = 250;  // bytes
  bool ti565 = false;
};

struct Ti505EthernetTagFields {
  const EthernetMemoryType* type = nullptr;
  std::uint32_t number = 0;        // as typed; a drum preset's drum
  std::uint32_t blockAddress = 0;  // the 1-based element the block's plain read starts at
  std::uint32_t ownAddress = 0;    // the same for a read of the tag alone
  std::uint32_t mask = 0;          // of a bit or a discrete point; 0 for a whole value
  std::uint16_t blockWords = 0;    // words a read of the block asks
  std::uint16_t ownWords = 0;      // words a read of the tag alone asks
  std::uint16_t stringLength = 0;  // bytes
  std::uint8_t code = 0;           // the protocol data-type code
  EthernetString string = EthernetString::None;
  std::uint8_t stepPlusOne = 0;  // of a drum preset (0: none)
  bool wide = false;             // the row's elements are 32-bit
  bool ti565Discrete = false;    // each word read carries one point

  int Step() const { return stepPlusOne - 1; }
};

// Rows whose elements are 32-bit: their default type is DWord or Float.
bool HasWideElements(const EthernetMemoryType& type);

// The words a read of one block asks for on rows of `type`.
std::uint16_t WordsPerRequest(const EthernetMemoryType& type, const EthernetPlacementOptions& options);

// Fills the record's driver area, bit mask and block fields.
void PlaceEthernetTag(CScanTag& record, const _tag505ETHADDRESS& address, const EthernetPlacementOptions& options,
                      int driverNumber);

const Ti505EthernetTagFields& EthernetFieldsOf(const CScanTag& record);

}  // namespace nx::ti505

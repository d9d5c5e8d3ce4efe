// How a Logix tag of a device addressed physically goes once its controller's project is
// uploaded: by its symbol's name while it does not resolve against the project (or is forced to
// its name, is a Boolean Array, or the device is Symbolic); else by the
// controller memory address of its item (Physical Non-Blocking: the tag alone or its array
// block from the block's first element, and every write
// and multi-element tag of Physical Blocking), or, for a single scalar read of Physical Blocking,
// by reading the whole symbol it lies in, whose data then serves every such tag inside it for as
// long as their scan rate. A resolution is kept with the tag and made again after each upload.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "drivers/ab_pccc/cipnet/tags/block_requests.h"
#include "drivers/ab_pccc/cipnet/upload/symbol_addressing.h"

class CScanTag;

namespace nx::cipnet {

// The last project a device's connection uploaded, and the device's protocol type.
struct DeviceProject {
  std::shared_ptr<const UploadState> project;
  std::uint32_t version = 0;
  int protocol = 0;
};

enum class Addressing { Symbolic, NonBlocking, Blocking };

struct PhysicalRoute {
  Addressing addressing = Addressing::Symbolic;
  PhysicalAddress address;
  std::uint32_t symbolSize = 0;     // bytes of the symbol's data
  std::uint32_t blockElements = 0;  // of an array block read
};

// The route of a tag, or with `block` of the framework's block request `tag`.
PhysicalRoute RouteOf(const CScanTag& tag, const DeviceProject& device, const BlockRead* block = nullptr);

// The memory a physical read of the route asks for, in 4-byte units from `address`.
struct PhysicalRange {
  std::uint32_t address = 0;
  std::uint32_t units = 0;
};
PhysicalRange PhysicalRangeOf(const CScanTag& tag, const PhysicalRoute& route);

// The request path of a physical write: the program object (when the symbol is a program's
// and its object is known), the symbol instance, then the element and member segments.
std::vector<std::uint8_t> PhysicalWritePath(const UploadState& project, const PhysicalAddress& address);

// The elements of an array block read from its memory into the block's data.
bool StorePhysicalBlock(CScanTag& request, const PhysicalRoute& route, std::span<const std::uint8_t> data);

// The value of the tag from the memory of a physical read (`data`, which begins at the read's
// address; a Physical Blocking read's at its symbol's data). False when the bytes do not hold
// the tag's item or its value cannot be decoded.
bool DecodePhysicalValue(CScanTag& tag, const PhysicalRoute& route, std::span<const std::uint8_t> data);

// What the reply to a physical read says.
struct PhysicalReply {
  enum class Kind { Unreadable, WrongService, CipError, Data };
  Kind kind = Kind::Unreadable;
  std::uint8_t generalStatus = 0;
  std::uint16_t extendedStatus = 0;
  std::span<const std::uint8_t> data;
};
PhysicalReply ReadPhysicalReply(std::span<const std::uint8_t> reply);

}  // namespace nx::cipnet

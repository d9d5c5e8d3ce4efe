// Every communication setting of one device of the driver, with the rules the pages, the
// loaders and the connections share: the block sizes each model offers, the link types and the
// CPU's rack and slot ranges, and the driver's registry values.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace nx::s7tcp {

enum LinkType : std::uint32_t { kLinkPg = 1, kLinkOp = 2, kLinkPc = 3 };

inline constexpr std::uint16_t kDefaultPort = 102;
inline constexpr std::uint16_t kDefaultNetLinkPort = 1099;  // what the wizard offers a NetLink model
inline constexpr std::uint16_t kDefaultTsap = 0x4D57;
inline constexpr std::uint8_t kHighestMpiId = 126;
inline constexpr std::uint8_t kHighestRack = 7;
inline constexpr std::uint8_t kLowestSlot = 2;
inline constexpr std::uint8_t kHighestSlot = 31;
inline constexpr std::int32_t kDirectBlockSize = 32;
inline constexpr std::int32_t kNetLinkBlockSize = 216;
inline constexpr std::int32_t kProtocolUdp = 0;
inline constexpr std::int32_t kProtocolTcp = 1;

struct S7DeviceSettings {
  std::uint16_t port = kDefaultPort;
  std::uint8_t mpiId = 0;  // NetLink models: the PLC's MPI address
  std::int32_t blockSize = kDirectBlockSize;
  std::int32_t protocol = kProtocolTcp;  // shown and stored; connections always use TCP
  std::uint32_t linkType = kLinkPc;      // S7-300/400: the first byte of the called TSAP
  std::uint8_t rack = 0;
  std::uint8_t slot = kLowestSlot;
  std::uint16_t localTsap = kDefaultTsap;  // S7-200: calling and called TSAPs
  std::uint16_t remoteTsap = kDefaultTsap;
  bool littleEndian = false;  // byte order of 16- and 32-bit values
};

// The request block sizes a device of the model may hold (216 on NetLink models only).
std::span<const std::int32_t> BlockSizesOf(int model);
// The block size as the model shows it: on a NetLink model a stored 32 reads as 216, on a
// direct model a stored 216 as 32.
std::int32_t ShownBlockSize(std::int32_t stored, int model);
// The block size of a new device of the model.
std::int32_t DefaultBlockSize(int model);

bool IsValidRack(std::int64_t rack);
bool IsValidSlot(std::int64_t slot);

// The driver's registry values and what each reads as.
inline constexpr const char16_t* kRegistryBlockSize = u"Block Size";
inline constexpr const char16_t* kRegistrySocketTimeout = u"SocketTimeout";
inline constexpr std::uint32_t kDefaultRegistryBlockSize = 32;
inline constexpr std::uint32_t kDefaultSocketTimeoutMs = 30000;
// A socket time-out of 0 means the default.
std::uint32_t UsableSocketTimeout(std::uint32_t registryValue);

}  // namespace nx::s7tcp

// The driver information block: what a driver tells the server about itself (name, port
// handling, channel limit, models, default serial parameters, pages and flags). In memory it
// is the structure below; where it travels as a block of bytes it is 1308 bytes, little-endian,
// written and read field by field in this layout:
//      0 size (4, always 1308)          4 driver name (257 UTF-16 units)   518 reserved (2)
//    520 interface type (4)           524 maximum channels (4)           528 number of models (4)
//    532 default serial parameters (24)                                  556 driver ID (4)
//    560 channel page IDs (4 x 4)     576 device wizard page count (2)    578 server word (2)
//    580 device page IDs (4 x 4)      596 flags (4)                       600 family number (4)
//    604 family name (257 units)     1118 reserved (2)                   1120 block buffer size (4)
//   1124 default duplicate-tag action (4)                                1128 reserved (180)
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/contract/com_params.h"
#include "common/contract/enums.h"
#include "platform/bytes/byte_reader.h"
#include "platform/win/types.h"

inline constexpr DWORD kDriverInfoSize = 1308;
// Units of the name fields, terminator included.
inline constexpr std::size_t kDriverNameUnits = 257;

// Interface types. For every type but kInterfaceFrameworkPort the framework opens no port.
inline constexpr DWORD kInterfaceNoPort = 1;         // the driver does its own I/O, if any
inline constexpr DWORD kInterfaceFrameworkPort = 2;  // the framework owns the channel's port
inline constexpr DWORD kInterfaceEthernet = 3;       // an Ethernet driver with its own sockets
inline constexpr DWORD kInterfaceCard = 4;           // an interface or adapter card the driver reaches itself
inline constexpr DWORD kInterfaceClient = 5;         // a client of another server (OPC): no port

// Flag bits.
enum : DWORD {
  kDriverFlagModemLines = 1u << 0,
  kDriverFlagRtsManual = 1u << 1,
  kDriverFlagDeviceProperties = 1u << 3,
  kDriverFlagChannelProperties = 1u << 4,
  kDriverFlagSlave = 1u << 5,
  kDriverFlagOverlappedSerial = 1u << 6,
  kDriverFlagConnectTimeout = 1u << 7,
  kDriverFlagTiming = 1u << 8,
  kDriverFlagReserved9 = 1u << 9,  // set by some drivers; the server reads nothing from it
  kDriverFlagAutoTagGeneration = 1u << 10,
  kDriverFlagKeepIdlePortOpen = 1u << 11,
  kDriverFlagReserved12 = 1u << 12,  // set by some drivers; no named meaning
  kDriverFlagEncapsulation = 1u << 13,
  kDriverFlagAddWithPropertySheet = 1u << 14,
  kDriverFlagUnsolicitedListener = 1u << 15,
  kDriverFlagInterRequestDelay = 1u << 17,
  kDriverFlagAutoDemotion = 1u << 18,
  kDriverFlagDevicePropertiesXml = 1u << 19,
  kDriverFlagEncapsulationIdleConnect = 1u << 20,
  kDriverFlagEncapsulationBindAdapter = 1u << 21,
  kDriverFlagRemovalStopsAtPending = 1u << 22,
  kDriverFlagNoDeviceId = 1u << 23,  // the driver's devices have no ID to edit (the device sheets show none)
};

struct _tagDRIVERINFO {
  DWORD dwSize = kDriverInfoSize;
  WCHAR szName[kDriverNameUnits] = {};
  DWORD dwInterfaceType = 0;
  DWORD dwMaxChannels = 0;
  DWORD dwNumModels = 0;
  _tagCOMPARAMS DefaultComParams;
  DWORD dwDriverID = 0;
  DWORD dwChannelPageIDs[4] = {};
  WORD wNumDeviceWizardPages = 0;
  WORD wServerWord = 0;
  DWORD dwDevicePageIDs[4] = {};
  DWORD dwFlags = 0;
  DWORD dwFamilyID = 0;
  WCHAR szFamilyName[kDriverNameUnits] = {};
  DWORD dwBlockBufferSize = 0;
  _tagAUTODBACTION DefaultAutoDBAction = AUTODB_DELETE_ON_CREATE;
};

// Appends the 1308-byte block. The reserved fields are written as zeros; the last unit of
// each name field is always written as the terminator.
void WriteDriverInfo(std::vector<std::uint8_t>& out, const _tagDRIVERINFO& info);
// Reads one block. False, with `info` unchanged and nothing consumed, when fewer than 1308
// bytes remain or the size word is not 1308. The names come back terminated within their
// fields whatever the bytes hold.
bool ReadDriverInfo(nx::bytes::ByteReader& in, _tagDRIVERINFO& info);

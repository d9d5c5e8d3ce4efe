// Serial parameters of a channel and the driver's defaults for them. In memory the record is
// a plain structure; where it is stored or crosses a block boundary it is the 24-byte
// little-endian layout below, written and read field by field:
//   0 port (4)   4 baud rate (4)   8 data bits (1)   9 parity letter (1)   10 stop bits (1)
//   11 reserved (1)   12 use modem line (4)   16 flow control (4)   20 report errors (4)
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"
#include "platform/win/types.h"

// Port numbers.
inline constexpr LONG kPortNone = 0;
inline constexpr LONG kPortFirstCom = 1;
inline constexpr LONG kPortLastCom = 100;
inline constexpr LONG kPortEncapsulation = 101;             // Ethernet encapsulation client
inline constexpr LONG kPortUnsolicitedEncapsulation = 102;  // encapsulation listener

// Flow control values.
enum : DWORD {
  kFlowNone = 0,
  kFlowDtr = 1,
  kFlowRts = 2,
  kFlowRtsDtr = 3,
  kFlowRtsAlways = 4,
  kFlowRtsManual = 5,
};

struct _tagCOMPARAMS {
  LONG nPort = kPortNone;
  DWORD dwBaudRate = 9600;
  std::int8_t nDataBits = 8;
  char cParity = 'n';  // 'N', 'E' or 'O', either case
  std::int8_t nStopBits = 1;
  BYTE byReserved = 0;
  DWORD dwUseModem = 0;  // non-zero: the port is a modem line
  DWORD dwFlowControl = kFlowNone;
  DWORD dwReportErrors = 0;
};

inline constexpr std::size_t kComParamsSize = 24;

void WriteComParams(nx::bytes::ByteWriter& out, const _tagCOMPARAMS& params);
// False, with `params` unchanged, when fewer than kComParamsSize bytes remain.
bool ReadComParams(nx::bytes::ByteReader& in, _tagCOMPARAMS& params);

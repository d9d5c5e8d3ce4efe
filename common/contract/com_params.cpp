/*
 * Converts serial parameters to and from their 24-byte record; writer and reader must list the
 * fields in the same order, since position alone identifies them.
 */
#include "common/contract/com_params.h"

void WriteComParams(nx::bytes::ByteWriter& out, const _tagCOMPARAMS& params) {
  out.i32le(params.nPort);
  out.u32le(params.dwBaudRate);
  out.i8(params.nDataBits);
  out.u8(static_cast<std::uint8_t>(params.cParity));
  out.i8(params.nStopBits);
  out.u8(params.byReserved);
  out.u32le(params.dwUseModem);
  out.u32le(params.dwFlowControl);
  out.u32le(params.dwReportErrors);
}

bool ReadComParams(nx::bytes::ByteReader& in, _tagCOMPARAMS& params) {
  // Claims the whole record first, so with only 23 bytes left the read fails here and params stays
  // untouched.
  nx::bytes::ByteReader record = in.take(kComParamsSize);
  if (!record) return false;
  std::uint8_t parity = 0;
  _tagCOMPARAMS read;
  record.i32le(read.nPort);
  record.u32le(read.dwBaudRate);
  record.i8(read.nDataBits);
  record.u8(parity);
  record.i8(read.nStopBits);
  record.u8(read.byReserved);
  record.u32le(read.dwUseModem);
  record.u32le(read.dwFlowControl);
  record.u32le(read.dwReportErrors);
  read.cParity = static_cast<char>(parity);
  params = read;
  return true;
}

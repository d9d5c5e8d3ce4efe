/*
 * Reduces a checked address and its data type to the few values that later reads, writes and
 * decoding take from the scan tag.
 */
#include "drivers/ge/common/serial/scan_fields.h"

namespace nx::ge {
namespace {

bool IsFourByteType(int type) {
  return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT || type == DATATYPE_LBCD;
}

}  // namespace

// The data type matters for thirtyTwoBit alone, which stays false for discrete memory and for
// arrays.
GeSerialScanFields GeSerialScanFieldsOf(const _tagGEADDRESS& address, int dataType) {
  return {.memoryType = address.memoryType,
          .offset = address.offset,
          .wordSelector = address.wordSelector,
          .accessSelector = address.bitSelector,
          .discrete = address.discrete,
          .privilegeForReads = address.modelIndex >= kGeSerialFirstPrivilegedModel,
          .thirtyTwoBit = !address.discrete && !address.IsArray() && IsFourByteType(dataType),
          .highByteFirst = address.highByteFirst};
}

}  // namespace nx::ge

// What differs between the ROC and ROC Plus drivers on the line and in their tables, given once
// by each driver: how much of the general configuration is kept, the largest data reply, the
// write batch's budget, the block window, the version text and the I/O map's request, the
// clock's year and what a failed clock set costs, the address rules of its tables and the rules
// of its tag generation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drivers/honeywell_roc/common/roc/addresses.h"
#include "drivers/honeywell_roc/common/roc/generation/generation_rules.h"
#include "drivers/protocols/roc/roc_frames.h"

namespace nx::roc {

enum class IoMapRequest : std::uint8_t {
  PointType24,      // ROC: a parameter read of point type 24, a 148-byte reply
  ByConfiguration,  // ROC Plus: opcode 50, its length from general configuration byte 4
};

struct RocDialect {
  std::size_t configBytes = 72;      // of the general configuration reply, kept
  std::size_t dataReplyBytes = 248;  // the longest reply to a read or write
  int batchBytes = 232;              // of a write batch: its values, 3 bytes more each
  int windowBytes = 240;             // of a block (its end offsets)
  bool versionStep = false;          // the initialisation reads the version text
  IoMapRequest ioMap = IoMapRequest::PointType24;
  protocols::roc::YearForm year = protocols::roc::YearForm::TwoDigits;
  bool rocClock = true;  // point type 12, parameter 8 is the six-byte clock
  // A clock set that used up its attempts makes the device's initialisation due.
  bool clockFailureReinitialises = false;
  AddressRules rules;  // the tables and limits; the model is each device's
  // The flag bits of the model named `model` (-1 for none of the driver's).
  int (*modelFlags)(const WCHAR* model) = nullptr;
  const GenerationRules* generation = nullptr;
};

inline constexpr int kBatchMembers = 25;

}  // namespace nx::roc

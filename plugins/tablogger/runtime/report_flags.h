// Marks of a log group's messages already reported: each recurring failure is reported
// once until its mark is cleared.
#pragma once

#include <cstdint>

namespace nx::tablogger {

enum ReportFlag : uint32_t {
  kReportedOpenFailure = 0x02,
  kReportedCreateFailure = 0x08,
  kReportedEmptyDataMap = 0x10,
  kReportedValidationFailure = 0x20,
  kReportedNoItems = 0x40,
};

}  // namespace nx::tablogger

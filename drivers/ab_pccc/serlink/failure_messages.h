// What a failed request logs: the reason's message for a read (naming the file and the first
// element the request asked for) or for a write (naming the tag's address), and the rule that
// a tag or block logs a read failure once until a read succeeds again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/types.h"

class CScanTag;

namespace nx::serlink {

// Why a request failed.
enum class Df1Failure : std::uint8_t { Timeout, Status, Framing, Checksum, SinkFull, SourceEmpty };

struct FailureDetail {
  Df1Failure failure = Df1Failure::Timeout;
  std::uint8_t status = 0;
  std::uint8_t extendedStatus = 0;
};

// The letters the messages show for a file type code (CS0 or CS1 by the instance).
std::u16string FileLettersOf(std::uint16_t fileTypeCode, unsigned instance);

// The first element a read of `record` asked for: its own element, or its block's first one.
unsigned FirstElementOf(const CScanTag& record);

// Logs the read failure unless the record's last failure was the same; remembers it.
void LogReadFailureOnce(CScanTag& record, const FailureDetail& detail);
// A read succeeded: the next failure is logged again.
void ClearLastFailure(CScanTag& record);
// Logs the write failure, every time.
void LogWriteFailure(const CScanTag& record, const FailureDetail& detail);

}  // namespace nx::serlink

// What the example drivers do with a scan tag, whatever carries their frames: the tag's place
// in the read blocks (32 registers of one device a block, by kit::BlockKey), the request a
// record of the framework asks the station for, and the completion of a good reply. A bit is
// written as its whole register (the kit's bit-write rule): merged into the register of the
// tag's block while the block's last read was good, else into a read of the register made
// first.
#pragma once

#include <cstdint>
#include <span>

#include "tests/example_driver/common/addresses.h"
#include "tests/example_driver/protocol/register_frames.h"

class CScanTag;

namespace nx::example {

inline constexpr std::uint32_t kBlockRegisters = 32;
inline constexpr int kBlockBufferBytes = 2 * kBlockRegisters;

struct RegisterTagFields {
  std::uint16_t number = 0;
  std::int8_t bit = -1;
};

void PlaceTag(CScanTag& record, const RegisterAddress& address, int deviceNumber);
const RegisterTagFields& FieldsOf(const CScanTag& record);

// One transfer with the station for a request: a read, the read of the register a bit write
// goes into, or a write (with what the tag's data holds once it is done).
struct RegisterTransfer {
  enum class Step : std::uint8_t { Read, ReadFirst, Write };
  Step step = Step::Read;
  RegisterRequest request;  // station and sequence are the engine's
  Bytes written;
};

// The transfer the record asks for; nothing for a write whose value gives no registers.
std::optional<RegisterTransfer> TransferOf(CScanTag& record);
// A good reply's data (a read's registers; none for a write): true when the request is done
// (completed), false when it goes on as a write of the register read first (`transfer` is
// that write now).
bool TakeReply(CScanTag& record, RegisterTransfer& transfer, std::span<const std::uint8_t> data);
// The station refused the request (a register it does not have): a read deactivates the
// address, a write fails.
void Refused(CScanTag& record);

// drv_DecodeTagValue: a block member's value from its block data.
void DecodeRegisterTag(CScanTag* record);

}  // namespace nx::example

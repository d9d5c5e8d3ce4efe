// The host adapter's macro commands for the channel's macros: the source IDs, the buffers a
// source ID's macros take, each macro's definition, the links, enables and buffer reads. A
// macro's buffer is the number the adapter gave it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/ti505/hiunet/macros.h"

namespace nx::ti505 {

// The words that define a macro in the adapter: the buffer's two sizing words (a read
// macro: 8 and its data bytes + 5; a link macro: its data bytes + 7 and 4), then 6, the read
// or write primitive with the memory type's code, and two values (a read macro: its count and
// start; a link macro: its start and 0).
std::array<std::uint16_t, 6> ComputeDefinitionWords(const TiwayMacro& macro);

// 0x10: the source ID, 1 when no macro uses it else 0.
std::vector<std::uint8_t> SourceIdCommand(std::uint8_t sourceId, bool used);
// 0x13: the source ID, then each of its macros' two sizing words.
std::vector<std::uint8_t> BufferCommand(std::uint8_t sourceId, std::span<const TiwayMacro> macros);
// The buffer numbers a 0x13 reply gives, in the order the macros went.
std::vector<std::uint8_t> BufferNumbers(std::span<const std::uint8_t> payload);
// 0x14: sixteen bytes defining the macro in its buffer.
std::vector<std::uint8_t> DefineMacroCommand(const TiwayMacro& macro, std::uint8_t buffer);
// 0x1C: the link's source ID, its trigger's buffer and its own.
std::vector<std::uint8_t> LinkMacrosCommand(const TiwayMacro& link, std::uint8_t triggerBuffer,
                                            std::uint8_t linkBuffer);
// 0x16: enable or disable the macro in its buffer.
std::vector<std::uint8_t> EnableMacroCommand(const TiwayMacro& macro, std::uint8_t buffer, bool enable);
// 0x15: read the macro's buffer.
std::vector<std::uint8_t> MacroReadCommand(const TiwayMacro& macro, std::uint8_t buffer);

}  // namespace nx::ti505

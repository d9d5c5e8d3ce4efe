// What tests set and read of the card kit's stand-in (libdriverx.so): the system version it
// reports, the boards it opens and what they report, the commands it was asked to start (and
// how many starts fail).
#pragma once

#include <cstdint>

extern "C" {
// Back to a current system, no boards, no commands, no failures.
void DrvXTest_Reset();
void DrvXTest_SetSystemVersion(std::uint32_t major, std::uint32_t minor);
// A board of that 8-bit name opens and reports `value` at the channel-count offset of its
// device information (a negative value: the query fails).
void DrvXTest_AddBoard(const char* name, std::int32_t value);
// The next `count` command starts fail.
void DrvXTest_FailCommandStarts(int count);
// The commands asked for, in order, with the steady-clock milliseconds of each ask.
int DrvXTest_CommandCount();
const char* DrvXTest_Command(int index);
std::int64_t DrvXTest_CommandTimeMs(int index);
// Handles created and not closed.
int DrvXTest_OpenHandles();
}

// The plan both serial receive-path targets play (the Modbus serial rig on the receive-path
// rig): register, coil and 32-bit counter blocks, an array and a string from two stations, and
// a bit of a timer value written, while the input plays the line; the arguments are the
// bytes of the channel's settings record that chooses the line's framing (none: the default).
#pragma once

#include "tests/sim/modbus/serial_receive_fuzz.h"

// The plan's fields, inside the braces of the SerialRigPlan they initialise (so that its lists
// live as long as the plan).
#define NX_VIREL_SERIAL_PLAN(...)                                                                                    \
  .module = u"drv_virel_serial_fakeport_u.dll", .factoryExport = "VirelSerialSetPortFactory", .model = u"R1 Series", \
  .first = {{u"D100", DATATYPE_WORD},      {u"D102", DATATYPE_FLOAT}, {u"Y1", DATATYPE_BOOLEAN},                     \
            {u"S7", DATATYPE_BOOLEAN},     {u"C210", DATATYPE_DWORD}, {u"D120[4]", DATATYPE_WORD_ARRAY},             \
            {u"D140.10H", DATATYPE_STRING}},                                                                         \
  .second = {{u"T5", DATATYPE_WORD}}, .written = {u"T6.3", DATATYPE_BOOLEAN}, .channelRecord = {__VA_ARGS__}

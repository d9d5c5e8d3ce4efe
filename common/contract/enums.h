// Enumerations shared by the server's configuration records and the drivers. Each is 32 bits
// wide, as the records store them and as they cross the server-driver boundary.
#pragma once

#include <cstdint>

// Protocol of an Ethernet encapsulation or unsolicited listener.
enum ETHERNET_PROTOCOL : std::int32_t {
  ETHERNET_PROTOCOL_UDP = 0,
  ETHERNET_PROTOCOL_TCPIP = 1,
};

// How the driver framework treats several queued writes to one tag.
enum _tagWRITEOPTIMIZATIONMETHOD : std::int32_t {
  WRITE_ALL_VALUES = 0,                   // every queued write goes to the device
  WRITE_LATEST_VALUE_EXCEPT_BOOLEAN = 1,  // merged to the latest value, Boolean writes kept apart
  WRITE_LATEST_VALUE = 2,                 // merged to the latest value
};

// What automatic tag generation does with tags that exist already.
enum _tagAUTODBACTION : std::int32_t {
  AUTODB_DELETE_ON_CREATE = 0,
  AUTODB_OVERWRITE = 1,
  AUTODB_DO_NOT_OVERWRITE = 2,
  AUTODB_DO_NOT_OVERWRITE_LOG = 3,
};

// When a device's tags are generated automatically as its channel starts.
enum _tagAUTODBSTARTUP : std::int32_t {
  AUTODB_STARTUP_NEVER = 0,
  AUTODB_STARTUP_ALWAYS = 1,
  AUTODB_STARTUP_NEXT_ONLY = 2,  // the channel sets the mode back to never afterwards
};

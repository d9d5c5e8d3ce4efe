// The messages a Triconex node logs for its device: bad data updates (once until an update
// passes its checks again), failed writes (one a tag) and a device that stopped answering.
// The numbers are the driver's string IDs; the texts are its string table's.
#pragma once

#include "platform/win/types.h"

namespace nx::triconex::messages {

struct Message {
  int id;
  const WCHAR* text;
};

// Data updates, with the device's full name.
inline constexpr Message kUpdateOutOfSequence{2514, u"Data update discarded on device '%s'. Frame out of sequence."};
inline constexpr Message kUpdateMessageType{2524,
                                            u"Unable to process data update on device '%s'. Unexpected message type."};
inline constexpr Message kUpdateNodeNumber{2525,
                                           u"Unable to process data update on device '%s'. Unexpected node number."};
inline constexpr Message kUpdateModel{2526, u"Unable to process data update on device '%s'. Unexpected model."};
inline constexpr Message kUpdateCrc{2521, u"Unable to process data update on device '%s'. CRC error."};
inline constexpr Message kUpdateFormat{2520,
                                       u"Unable to process data update on device '%s'. Unexpected message format."};

// Writes, with the tag's address and the device's full name.
inline constexpr Message kWriteTimeout{2513, u"Write failed for tag '%s' on device '%s'. Timeout."};
inline constexpr Message kWriteNoData{2522,
                                      u"Write failed for tag '%s' on device '%s'. No data for read/modify/write."};
inline constexpr Message kWriteMessageType{2527, u"Write failed for tag '%s' on device '%s'. Unexpected message type."};
inline constexpr Message kWriteNodeNumber{2528, u"Write failed for tag '%s' on device '%s'. Unexpected node number."};
inline constexpr Message kWriteModel{2529, u"Write failed for tag '%s' on device '%s'. Unexpected model."};
inline constexpr Message kWriteCrc{2512, u"Write failed for tag '%s' on device '%s'. CRC error."};
inline constexpr Message kWriteFormat{2511, u"Write failed for tag '%s' on device '%s'. Unexpected response format."};
inline constexpr Message kWriteResponseCode{
    2510, u"Write failed for tag '%s' on device '%s'. TSAA Response Code: %d, Sub Reason: %d."};

inline constexpr Message kNotResponding{2523, u"Device '%s' is not responding."};

}  // namespace nx::triconex::messages

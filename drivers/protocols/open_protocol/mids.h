// The message IDs the driver and its controller simulator use, named once.
#pragma once

#include <cstdint>

namespace nx::open_protocol::mid {

inline constexpr std::uint32_t kCommunicationStart = 1;
inline constexpr std::uint32_t kCommunicationStartAck = 2;
inline constexpr std::uint32_t kCommunicationStop = 3;
// ParseReply looks at this MID whatever MID the request expected. Its data is the refused
// request's MID and a two-digit code: "006009" refuses MID 60 with code 9.
inline constexpr std::uint32_t kCommandError = 4;
// When this is the expected MID, ParseReply accepts on the MID alone and does not look at the data
// behind it.
inline constexpr std::uint32_t kCommandAccepted = 5;
inline constexpr std::uint32_t kParameterSetIdsRequest = 10;
inline constexpr std::uint32_t kParameterSetIds = 11;
inline constexpr std::uint32_t kParameterSetDataRequest = 12;
inline constexpr std::uint32_t kParameterSetData = 13;
inline constexpr std::uint32_t kParameterSetSubscribe = 14;
inline constexpr std::uint32_t kParameterSetSelected = 15;
inline constexpr std::uint32_t kSelectParameterSet = 18;
inline constexpr std::uint32_t kSetBatchSize = 19;
inline constexpr std::uint32_t kResetBatchCounter = 20;
inline constexpr std::uint32_t kJobInfoSubscribe = 34;
inline constexpr std::uint32_t kJobInfo = 35;
inline constexpr std::uint32_t kSelectJob = 38;
inline constexpr std::uint32_t kRestartJob = 39;
inline constexpr std::uint32_t kToolDataRequest = 40;
inline constexpr std::uint32_t kToolData = 41;
inline constexpr std::uint32_t kDisableTool = 42;
inline constexpr std::uint32_t kEnableTool = 43;
inline constexpr std::uint32_t kDownloadVin = 50;
inline constexpr std::uint32_t kVinSubscribe = 51;
// Data of 0 to 25 bytes or of exactly 108 is stored; a push of another length is still
// acknowledged.
inline constexpr std::uint32_t kVin = 52;
inline constexpr std::uint32_t kLastResultSubscribe = 60;
// As a push it is answered with its MID plus one, 62. ParsePush computes that number, so the
// acknowledgement MIDs of pushes have no names here.
inline constexpr std::uint32_t kLastResult = 61;
inline constexpr std::uint32_t kOldResultRequest = 64;
inline constexpr std::uint32_t kOldResult = 65;
inline constexpr std::uint32_t kAlarmSubscribe = 70;
inline constexpr std::uint32_t kAlarm = 71;
// Acknowledged with 75, but ParsePush leaves its store flag false whatever data it carries.
inline constexpr std::uint32_t kAlarmAcknowledgedOnController = 74;
inline constexpr std::uint32_t kAlarmStatus = 76;
inline constexpr std::uint32_t kTimeRequest = 80;
inline constexpr std::uint32_t kTime = 81;
inline constexpr std::uint32_t kSetTime = 82;
// ParsePush recognises this MID, 101 and 121 to 124 as pushes but leaves their acknowledgement 0,
// which means none.
inline constexpr std::uint32_t kMultiSpindleStatus = 91;
inline constexpr std::uint32_t kMultiSpindleResult = 101;
inline constexpr std::uint32_t kFlashGreenLight = 113;
inline constexpr std::uint32_t kJobLineControlStarted = 121;
inline constexpr std::uint32_t kJobLineAlert1 = 122;
inline constexpr std::uint32_t kJobLineAlert2 = 123;
inline constexpr std::uint32_t kJobLineControlDone = 124;
inline constexpr std::uint32_t kAbortJob = 127;
inline constexpr std::uint32_t kDownloadIdentifier = 150;
inline constexpr std::uint32_t kIdentifiersSubscribe = 151;
inline constexpr std::uint32_t kIdentifiers = 152;
inline constexpr std::uint32_t kBypassIdentifier = 155;
inline constexpr std::uint32_t kResetIdentifier = 156;
inline constexpr std::uint32_t kResetAllIdentifiers = 157;
inline constexpr std::uint32_t kAutoManualSubscribe = 400;
inline constexpr std::uint32_t kAutoManual = 401;
inline constexpr std::uint32_t kAutoDisableRequest = 410;
inline constexpr std::uint32_t kAutoDisable = 411;
// The largest number the four-digit MID field can hold. ParsePush returns none for it, so it is
// not taken for a push.
inline constexpr std::uint32_t kKeepAlive = 9999;

}  // namespace nx::open_protocol::mid

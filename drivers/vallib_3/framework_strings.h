// IDs of the framework's own texts (messages.cpp), which every driver module carries; a
// driver's own texts are named in its strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::framework_strings {

// The number of a text also decides how it is reported: EventTypeOf and IconOf in messages.cpp go
// by the thousands, so 1005 is logged as type 2 and 2005 as type 1. Moving a text to another range
// changes both. Each ID needs a row in kFrameworkStrings, or its placeholder appears instead.
inline constexpr UINT kFrameworkVersion = 1000;
inline constexpr UINT kImportNotFound = 1001;
inline constexpr UINT kPortInUse = 1002;
inline constexpr UINT kCommParametersFailed = 1003;
inline constexpr UINT kDriverFailedToInitialize = 1004;
// Takes a function name, a line and an error number, in the order in which Guarded passes them.
inline constexpr UINT kInternalError = 1005;
inline constexpr UINT kIoThreadFailed = 1006;
inline constexpr UINT kPortMissing = 1007;
inline constexpr UINT kPortOpenFailed = 1008;
inline constexpr UINT kWinsockMissing = 1009;
inline constexpr UINT kWinsockStartupFailed = 1010;
inline constexpr UINT kWinsockCleanupFailed = 1011;
inline constexpr UINT kAdapterBindFailed = 1012;
inline constexpr UINT kAdapterPortBindFailed = 1013;
inline constexpr UINT kDeviceNotResponding = 2001;
inline constexpr UINT kCommunicationsError = 2002;
inline constexpr UINT kAddressNotValid = 2003;
inline constexpr UINT kAddressSyntaxError = 2004;
inline constexpr UINT kAddressBadDataType = 2005;
inline constexpr UINT kAddressReadOnly = 2006;
inline constexpr UINT kModelNotSupported = 2007;
inline constexpr UINT kAddressOutOfRange = 2008;
inline constexpr UINT kAddressNotSupportedByModel = 2009;
inline constexpr UINT kAddressMissing = 2010;
inline constexpr UINT kPageInUse = 2011;
inline constexpr UINT kUnableToWrite = 2012;
inline constexpr UINT kArraySizeOutOfRange = 2013;
inline constexpr UINT kNoArrays = 2014;
inline constexpr UINT kReceivedLengthMismatch = 2015;
inline constexpr UINT kTagGenerationFailed = 2016;
inline constexpr UINT kDeviceNotRespondingAt = 2017;  // device, where its requests go
// Its text begins with two line breaks, so it can follow another message in the same box.
inline constexpr UINT kOfferAddressHelp = 3001;

}  // namespace nx::framework_strings

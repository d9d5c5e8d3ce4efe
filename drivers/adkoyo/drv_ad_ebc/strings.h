// IDs of the EBC driver's own texts (strings.cpp); the framework's texts are named in
// drivers/vallib_3/framework_strings.h.
#pragma once

#include "platform/win/types.h"

namespace nx::ebc::strings {

// The information block.
inline constexpr UINT kDriverName = 4601;
// The plain brand text, without placeholders, as is kDriverName.
inline constexpr UINT kFamilyName = 4600;
// The device settings' summary and pages.
inline constexpr UINT kSummaryWatchdog = 4501;
// Takes the time in milliseconds. The text begins with a line break, because kSummaryEnabled does
// not end its line.
inline constexpr UINT kSummaryWatchdogTimeout = 4502;
inline constexpr UINT kSummaryEnabled = 4503;
// Ends its own line, unlike kSummaryEnabled, so the summary stays well formed when no time-out
// line follows.
inline constexpr UINT kSummaryDisabled = 4504;
inline constexpr UINT kSummaryPort = 4511;
// Ends in a question, so it needs a box with Yes and No.
inline constexpr UINT kWatchdogDisclaimer = 4505;
// The device ID wizard.
inline constexpr UINT kUtilityTitle = 1506;
// Takes the path as text, then the operating system's error number.
inline constexpr UINT kUtilityNotLaunched = 4510;
// Has no line break in front and relies on the one that ends kSummaryPort.
inline constexpr UINT kSummaryGenerationPort = 4512;
// The connection.
inline constexpr UINT kBindFailed = 1505;
// The engine.
inline constexpr UINT kFrameErrors = 2510;
// Takes the address, then the device; the read form kFrameErrors takes the device alone. The
// layout and format pairs below differ in the same way.
inline constexpr UINT kWriteFrameErrors = 2511;
inline constexpr UINT kWrongLayout = 2512;
inline constexpr UINT kWriteWrongLayout = 2513;
inline constexpr UINT kUnsupportedFormat = 2514;
inline constexpr UINT kWriteUnsupportedFormat = 2515;
// Takes device, code, address. The text already has the 0x, so the code is passed as a plain
// number.
inline constexpr UINT kDeviceErrorCode = 2516;
// The order differs from the read form: address, device, code.
inline constexpr UINT kWriteDeviceErrorCode = 2517;
// From here to kWriteOutOfRange the read and write forms both take the address, then the device,
// so one call can serve either ID.
inline constexpr UINT kNoBase = 2518;
inline constexpr UINT kWriteNoBase = 2519;
inline constexpr UINT kNoModule = 2520;
inline constexpr UINT kWriteNoModule = 2521;
inline constexpr UINT kBadType = 2522;
inline constexpr UINT kWriteBadType = 2523;
inline constexpr UINT kOutOfRange = 2524;
inline constexpr UINT kWriteOutOfRange = 2525;
// Takes the device alone, while kWriteWrongModel takes the tag, then the device.
inline constexpr UINT kWrongModel = 2526;
inline constexpr UINT kWriteWrongModel = 2527;
// GS drives' Modbus replies.
inline constexpr UINT kGsBlockException = 2528;
// The address is a number here, not text as in the messages above; the device and the exception
// code follow.
inline constexpr UINT kGsWriteException = 2529;
// The two block limits come before the device, whereas kGsBlockException wants the device first.
// The limits are padded to six digits: 1 shows as 000001.
inline constexpr UINT kGsBlockBadLength = 2530;
inline constexpr UINT kGsWriteBadLength = 2531;
inline constexpr UINT kGsBlockBadAddress = 2532;
inline constexpr UINT kGsWriteBadAddress = 2533;
inline constexpr UINT kModuleNotSupported = 2560;
inline constexpr UINT kModuleSlotInfo = 2561;
// Takes sixteen arguments: the model as text, type and ID in hexadecimal, twelve input and output
// counts, and the function code.
inline constexpr UINT kModuleBlockInfo = 2562;
// Takes device, base, slot, value. The base is a number but the slot is text. The warning,
// information and internal error messages, read or write, take the same four.
inline constexpr UINT kSlotError = 2550;
inline constexpr UINT kWriteSlotError = 2551;
inline constexpr UINT kSlotWarning = 2552;
inline constexpr UINT kWriteSlotWarning = 2553;
inline constexpr UINT kSlotInformation = 2554;
inline constexpr UINT kWriteSlotInformation = 2555;
// The last argument is text, not a number, so the details must be formatted before this message
// is.
inline constexpr UINT kSlotExtendedError = 2556;
inline constexpr UINT kWriteSlotExtendedError = 2557;
// Takes a type number and the data already turned into text; the result has the form of the
// details kSlotExtendedError expects.
inline constexpr UINT kExtendedErrorText = 2558;
inline constexpr UINT kSlotInternalError = 1503;
inline constexpr UINT kWriteSlotInternalError = 1504;
// Takes device, error value and time-out; kWatchdogOffFailed has no time-out to take.
inline constexpr UINT kWatchdogOnFailed = 2563;
inline constexpr UINT kWatchdogOffFailed = 2564;

// Tag generation.
inline constexpr UINT kGenerationNoMemory = 2900;
inline constexpr UINT kGenerationWrongModel = 2901;
inline constexpr UINT kGenerationUnsupportedFormat = 2902;
// The text ends in a backslash, so a slot group's name can be put straight after it.
inline constexpr UINT kBaseGroup = 6000;
// Takes two numbers, the width and then the slot: width 2 and slot 3 give SLOT_03. Leaving out the
// width would make the slot be read as the width.
inline constexpr UINT kSlotGroup = 6001;
inline constexpr UINT kDescBitInput = 6053;
inline constexpr UINT kDescBitOutput = 6054;
inline constexpr UINT kDescWordInput = 6055;
inline constexpr UINT kDescWordOutput = 6056;
inline constexpr UINT kDescDwordInput = 6058;
inline constexpr UINT kDescDwordOutput = 6059;
inline constexpr UINT kDescByteInput = 6060;
inline constexpr UINT kDescByteOutput = 6061;
inline constexpr UINT kDescDoubleInput = 6062;
inline constexpr UINT kDescDoubleOutput = 6063;
inline constexpr UINT kDescFloatInput = 6064;
inline constexpr UINT kDescFloatOutput = 6065;
// Takes the first and the last number of a range, unlike kDescBitInput, which takes one.
inline constexpr UINT kDescBitInputs = 6153;
inline constexpr UINT kDescBitOutputs = 6154;
inline constexpr UINT kDescStopBits = 6350;
inline constexpr UINT kDescDataBits = 6351;
inline constexpr UINT kDescParity = 6352;
inline constexpr UINT kDescMode = 6353;
inline constexpr UINT kDescUseRts = 6354;
inline constexpr UINT kDescPreTxDelay = 6355;
inline constexpr UINT kDescPostTxDelay = 6356;
// A fixed text: the 9600 is part of it and does not follow the port's configuration.
inline constexpr UINT kDescBaud = 6357;
inline constexpr UINT kDescRxAvailable = 6358;
inline constexpr UINT kDescTxLeft = 6359;
inline constexpr UINT kDescRxFlush = 6360;
inline constexpr UINT kDescTxFlush = 6361;
inline constexpr UINT kDescDataIn = 6362;
inline constexpr UINT kDescDataOut = 6363;
// Concerns the driver's local buffer, while kDescRxFlush describes the queue in the serial port.
inline constexpr UINT kDescDataInFlush = 6364;
// Takes the channel number; the other serial port descriptions above have no placeholder.
inline constexpr UINT kDescExtendedError = 6400;

// What a device ID takes, under the ID field.
inline constexpr UINT kDeviceIdHint = 4790;

}  // namespace nx::ebc::strings

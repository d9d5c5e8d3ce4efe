// The texts under which project files store the enumerations of channels, devices and tags.
// Each pair turns a value into its text and a text (case ignored) back into its value. A
// value outside the list leaves the text unchanged; a text that names no value fails and
// leaves the value unchanged.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::model::host {

// 0 none, 1 to 100 COM ports, 101 encapsulation client, 102 unsolicited listener. Reading
// also takes a COM port text with its blanks left out or put elsewhere.
void SerialPortToText(int port, CString& text);
bool TextToSerialPort(const WCHAR* text, int& port);

// 'N', 'E' or 'O' in either case; reading gives the capital.
void ParityToText(char parity, CString& text);
bool TextToParity(const WCHAR* text, char& parity);

void FlowControlToText(int flowControl, CString& text);
bool TextToFlowControl(const WCHAR* text, int& flowControl);

void WriteOptimizationMethodToText(int method, CString& text);
bool TextToWriteOptimizationMethod(const WCHAR* text, int& method);

void EncapsulationProtocolToText(int protocol, CString& text);
bool TextToEncapsulationProtocol(const WCHAR* text, int& protocol);

void DeviceIDFormatToText(int format, CString& text);
bool TextToDeviceIDFormat(const WCHAR* text, int& format);

void ScalingTypeToText(int type, CString& text);
bool TextToScalingType(const WCHAR* text, int& type);

void AutoTagGenerationStartupToText(int startup, CString& text);
bool TextToAutoTagGenerationStartup(const WCHAR* text, int& startup);

void DuplicateTagActionToText(int action, CString& text);
bool TextToDuplicateTagAction(const WCHAR* text, int& action);

// 0 read only, anything else read/write; any text but the read-only one reads as 1.
void ReadWriteAccessToText(int access, CString& text);
bool TextToReadWriteAccess(const WCHAR* text, int& access);

}  // namespace nx::model::host

// The server's texts for channels and devices, by message ID: the names of their internal
// tags and groups, the descriptions of the settings tags and the events of the channel and
// device code. Internal tag names are item names that clients use, so their wording must not
// change.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::model {

enum RecordTextId : UINT {
  // Events.
  kEvtSystemTagWriteRefused = 2003,
  kEvtDeviceDemoted = 2874,
  kEvtDeviceEnabledByTag = 3846,  // enabled/disabled text, device
  kEvtDeviceSimulation = 3847,    // on/off text, device
  kEvtDeviceAutoDemotion = 3867,  // on/off text, device
  kEvtDeviceEnabled = 3868,       // enabled/disabled text, device
  kEvtDeviceNoLongerDemoted = 5371,
  // Texts.
  kTextDefaultAdapter = 5152,
  kTextEnabled = 5252,
  kTextDisabled = 5253,
  kTextDeviceIdDescription = 5296,
  kTextIPAddressDescription = 5299,
  kTextAdapterListDescription = 5300,
  // Channel modem tags.
  kTagDial = 7500,
  kTagHangUp = 7501,
  kTagLineStateCode = 7502,
  kTagLineStateText = 7503,
  kTagPhoneNumber = 7504,
  kTagDialedNumber = 7505,
  kTagAnswerMode = 7506,
  kTagLineEventCode = 7507,
  kTagLineEventText = 7508,
  // Groups.
  kGroupPhoneBook = 7509,
  kGroupModem = 7510,
  kGroupStatistics = 7511,
  kGroupModelTags = 7512,
  kGroupSystem = 7513,  // the channel's settings tags and the device's internal tags
  kGroupHints = 7518,
  // Channel statistics tags.
  kTagGoodReads = 7514,
  kTagGoodWrites = 7515,
  kTagFailedReads = 7516,
  kTagFailedWrites = 7517,
  kTagResetStatistics = 7521,
  kTagBytesReceived = 7522,
  kTagBytesSent = 7523,
  // Device tags.
  kTagError = 7519,
  kTagEnabled = 7520,
  kTagSimulated = 7524,
  kTagGenerateTags = 7525,
  kTagDeviceId = 7526,
  kTagConnectTimeout = 7527,
  kTagRequestTimeout = 7528,
  kTagAttempts = 7529,
  kTagAutoDemotionEnabled = 7549,
  kTagDemoteAfter = 7550,
  kTagDemoteFor = 7551,
  kTagDiscardWrites = 7552,
  kTagDemoted = 7553,
  kTagInterRequestDelay = 7554,
  kTagNoError = 7555,
  // Encapsulation tags (channel and device).
  kTagEncapsulationIP = 7530,
  kTagEncapsulationPort = 7531,
  kTagEncapsulationProtocol = 7532,
  kTagEncapsulationConnectTimeout = 7556,
  // Channel settings tags.
  kTagDiagnostics = 7533,
  kTagComPort = 7534,
  kTagBaudRate = 7535,
  kTagDataBits = 7536,
  kTagParity = 7537,
  kTagStopBits = 7538,
  kTagFlowControl = 7539,
  kTagReportCommErrors = 7540,
  kTagRtsRaise = 7541,
  kTagRtsDrop = 7542,
  kTagRtsWait = 7543,
  kTagNetworkAdapter = 7544,
  kTagNetworkAdapterList = 7545,
  kTagMaxConsecutiveWrites = 7546,
  kTagUnsolicitedPort = 7547,
  kTagUnsolicitedProtocol = 7548,
};

// The text of a message of the server's message table; empty when there is none.
CString RecordText(UINT id);

// The name of an internal tag or group of channels and devices. The names are read from the
// message table once per process, on the first call, and stay as they were read.
const CString& InternalName(UINT id);

// The lower-case text of message 5252 (on) or 5253 (off), as the switch events show it.
CString SwitchText(bool on);

}  // namespace nx::model

/*
 * Answers from constant tables which properties a BACnet object type has, and the kind, default
 * data type and flags of each. A lookup first searches the object type's own list, which also
 * gives the required mark, and then takes the rest from the rules; without both there is no
 * result. Names are kept in two separate tables that are searched in either direction, so a name
 * that resolves to a code does not mean that an object has that property. Numeric codes tie the
 * tables together, and nothing here changes at run time, so the functions can be called in any
 * order.
 */
#include "drivers/bacnet/drv_bacnet_ip/property_table.h"

#include <array>
#include <span>

#include "drivers/kit/text/text_cursor.h"

namespace nx::bacnet {
namespace {

// A row of a name table, used in both directions: FindName goes from name to code and NameOf from
// code to name.
struct Named {
  // Signed, so that FindName can return -1 for no match beside the real codes, which start at 0.
  std::int32_t code;
  // Views a string literal, so a name handed out by NameOf stays valid for as long as the module
  // is loaded.
  std::u16string_view name;
};

// The codes run from 0 to 22 without a gap and are also the positions in kLists: a new type needs
// a row here and a list there at the same position.
constexpr Named kObjectTypes[] = {
    {0, u"AnalogInput"},
    {1, u"AnalogOutput"},
    {2, u"AnalogValue"},
    {3, u"BinaryInput"},
    {4, u"BinaryOutput"},
    {5, u"BinaryValue"},
    {6, u"Calendar"},
    {7, u"Command"},
    {8, u"Device"},
    {9, u"EventEnrollment"},
    {10, u"File"},
    {11, u"Group"},
    {12, u"Loop"},
    {13, u"MultistateInput"},
    {14, u"MultistateOutput"},
    {15, u"NotificationClass"},
    {16, u"Program"},
    {17, u"Schedule"},
    {18, u"Averaging"},
    {19, u"MultistateValue"},
    {20, u"TrendLog"},
    {21, u"LifeSafetyPoint"},
    {22, u"LifeSafetyZone"},
};

// Code 18 has no row, so from 19 on a row's position is one less than its code, and the table must
// be searched rather than indexed. It also names properties that no object type lists below, such
// as ObjectList (76): FindProperty knows them, but FindPropertyInfo returns nothing for them.
constexpr Named kProperties[] = {
    {0, u"AckedTransitions"},
    {1, u"AckRequired"},
    {2, u"Action"},
    {3, u"ActionText"},
    {4, u"ActiveText"},
    {5, u"ActiveVTSessions"},
    {6, u"AlarmValue"},
    {7, u"AlarmValues"},
    {8, u"All"},
    {9, u"AllWritesSuccessful"},
    {10, u"APDUSegmentTimeout"},
    {11, u"APDUTimeout"},
    {12, u"ApplicationSoftwareVersion"},
    {13, u"Archive"},
    {14, u"Bias"},
    {15, u"ChangeOfStateCount"},
    {16, u"ChangeOfStateTime"},
    {17, u"NotificationClass"},
    {19, u"ControlledVariableReference"},
    {20, u"ControlledVariableUnits"},
    {21, u"ControlledVariableValue"},
    {22, u"COVIncrement"},
    {23, u"DateList"},
    {24, u"DaylightSavingsStatus"},
    {25, u"Deadband"},
    {26, u"DerivativeConstant"},
    {27, u"DerivativeConstantUnits"},
    {28, u"Description"},
    {29, u"DescriptionOfHalt"},
    {30, u"DeviceAddressBinding"},
    {31, u"DeviceType"},
    {32, u"EffectivePeriod"},
    {33, u"ElapsedActiveTime"},
    {34, u"ErrorLimit"},
    {35, u"EventEnable"},
    {36, u"EventState"},
    {37, u"EventType"},
    {38, u"ExceptionSchedule"},
    {39, u"FaultValues"},
    {40, u"FeedbackValue"},
    {41, u"FileAccessMethod"},
    {42, u"FileSize"},
    {43, u"FileType"},
    {44, u"FirmwareRevision"},
    {45, u"HighLimit"},
    {46, u"InactiveText"},
    {47, u"InProcess"},
    {48, u"InstanceOf"},
    {49, u"IntegralConstant"},
    {50, u"IntegralConstantUnits"},
    {51, u"IssueConfirmedNotifications"},
    {52, u"LimitEnable"},
    {53, u"ListOfGroupMembers"},
    {54, u"ListOfObjectReferences"},
    {55, u"ListOfSessionKeys"},
    {56, u"LocalDate"},
    {57, u"LocalTime"},
    {58, u"Location"},
    {59, u"LowLimit"},
    {60, u"ManipulatedVariableReference"},
    {61, u"MaximumOutput"},
    {62, u"MaxAPDULengthAccepted"},
    {63, u"MaxInfoFrames"},
    {64, u"MaxMaster"},
    {65, u"MaxPresValue"},
    {66, u"MinimumOffTime"},
    {67, u"MinimumOnTime"},
    {68, u"MinimumOutput"},
    {69, u"MinPresValue"},
    {70, u"ModelName"},
    {71, u"ModificationDate"},
    {72, u"NotifyType"},
    {73, u"NumberOfAPDURetries"},
    {74, u"NumberOfStates"},
    {75, u"ObjectIdentifier"},
    {76, u"ObjectList"},
    {77, u"ObjectName"},
    {78, u"ObjectPropertyReference"},
    {79, u"ObjectType"},
    {80, u"Optional"},
    {81, u"OutOfService"},
    {82, u"OutputUnits"},
    {83, u"EventParameters"},
    {84, u"Polarity"},
    {85, u"PresentValue"},
    {86, u"Priority"},
    {87, u"PriorityArray"},
    {88, u"PriorityForWriting"},
    {89, u"ProcessIdentifier"},
    {90, u"ProgramChange"},
    {91, u"ProgramLocation"},
    {92, u"ProgramState"},
    {93, u"ProportionalConstant"},
    {94, u"ProportionalConstantUnits"},
    {95, u"ProtocolConformanceClass"},
    {96, u"ProtocolObjectTypesSupported"},
    {97, u"ProtocolServicesSupported"},
    {98, u"ProtocolVersion"},
    {99, u"ReadOnly"},
    {100, u"ReasonForHalt"},
    {101, u"Recipient"},
    {102, u"RecipientList"},
    {103, u"Reliability"},
    {104, u"RelinquishDefault"},
    {105, u"Required"},
    {106, u"Resolution"},
    {107, u"SegmentationSupported"},
    {108, u"Setpoint"},
    {109, u"SetpointReference"},
    {110, u"StateText"},
    {111, u"StatusFlags"},
    {112, u"SystemStatus"},
    {113, u"TimeDelay"},
    {114, u"TimeOfActiveTimeReset"},
    {115, u"TimeOfStateCountReset"},
    {116, u"TimeSynchronizationRecipients"},
    {117, u"Units"},
    {118, u"UpdateInterval"},
    {119, u"UTCOffset"},
    {120, u"VendorIdentifier"},
    {121, u"VendorName"},
    {122, u"VTClassesSupported"},
    {123, u"WeeklySchedule"},
    {124, u"AttemptedSamples"},
    {125, u"AverageValue"},
    {126, u"BufferSize"},
    {127, u"ClientCOVIncrement"},
    {128, u"COVResubscriptionInterval"},
    {129, u"CurrentNotifyTime"},
    {130, u"EventTimeStamps"},
    {131, u"LogBuffer"},
    {132, u"LogDeviceObjectProperty"},
    {133, u"LogEnable"},
    {134, u"LogInterval"},
    {135, u"MaximumValue"},
    {136, u"MinimumValue"},
    {137, u"NotificationThreshold"},
    {138, u"PreviousNotifyTime"},
    {139, u"ProtocolRevision"},
    {140, u"RecordsSinceNotification"},
    {141, u"RecordCount"},
    {142, u"StartTime"},
    {143, u"StopTime"},
    {144, u"StopWhenFull"},
    {145, u"TotalRecordCount"},
    {146, u"ValidSamples"},
    {147, u"WindowInterval"},
    {148, u"WindowSamples"},
    {149, u"MaximumValueTimestamp"},
    {150, u"MinimumValueTimestamp"},
    {151, u"VarianceValue"},
    {152, u"ActiveCOVSubscriptions"},
    {153, u"BackupFailureTimeout"},
    {154, u"ConfigurationFiles"},
    {155, u"DatabaseRevision"},
    {156, u"DirectReading"},
    {157, u"LastRestoreTime"},
    {158, u"MaintenanceRequired"},
    {159, u"MemberOf"},
    {160, u"Mode"},
    {161, u"OperationExpected"},
    {162, u"Setting"},
    {163, u"Silenced"},
    {164, u"TrackingValue"},
    {165, u"ZoneMembers"},
    {166, u"LifeSafetyAlarmValues"},
    {167, u"MaxSegmentsAccepted"},
    {168, u"ProfileName"},
};

// The kind, default data type and flags of a property, alike for every object type that has it.
struct Rule {
  // The property code, the key of the search in RuleOf. It is unsigned while the public functions
  // take signed codes, so FindPropertyInfo rejects negative ones before it converts.
  std::uint32_t property;
  // How the value is encoded. IsEnumerationKind and IsBitStringKind group these kinds for callers.
  ValueKind kind;
  // Given for each rule and not derived from the kind: most Unsigned properties are DWORD, but
  // VendorIdentifier (120) is WORD and Setting (162) is BYTE.
  DATATYPE defaultType;
  // Flags joined with |, or 0 for none. No rule in these tables has kNeverWritable together with
  // kDefaultReadWrite.
  std::uint32_t flags;
};

// RuleOf searches these last, after kTypeRules, so a property that has a type rule for an object
// never reaches its row here. PresentValue (85), FeedbackValue (40), RelinquishDefault (104),
// StatusFlags (111) and MaintenanceRequired (158) are absent on purpose of lookup: their rules
// depend on the object type and stand in kTypeRules. A row here does not give the property to an
// object; the object's own list must name it too.
constexpr Rule kCommonRules[] = {
    {0, ValueKind::EventTransitionBits, DATATYPE_WORD, 0},                     // AckedTransitions
    {1, ValueKind::EventTransitionBits, DATATYPE_WORD, 0},                     // AckRequired
    {2, ValueKind::Action, DATATYPE_DWORD, 0},                                 // Action
    {4, ValueKind::CharacterString, DATATYPE_STRING, 0},                       // ActiveText
    {6, ValueKind::BinaryPv, DATATYPE_BOOLEAN, kDefaultReadWrite},             // AlarmValue
    {9, ValueKind::Boolean, DATATYPE_BOOLEAN, 0},                              // AllWritesSuccessful
    {10, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite},              // APDUSegmentTimeout
    {11, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite},              // APDUTimeout
    {12, ValueKind::CharacterString, DATATYPE_STRING, 0},                      // ApplicationSoftwareVersion
    {13, ValueKind::Boolean, DATATYPE_BOOLEAN, 0},                             // Archive
    {14, ValueKind::Real, DATATYPE_FLOAT, kDefaultReadWrite},                  // Bias
    {15, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite},              // ChangeOfStateCount
    {16, ValueKind::DateTime, DATATYPE_STRING, kNeverWritable},                // ChangeOfStateTime
    {17, ValueKind::Unsigned, DATATYPE_DWORD, 0},                              // NotificationClass
    {20, ValueKind::EngineeringUnits, DATATYPE_DWORD, 0},                      // ControlledVariableUnits
    {21, ValueKind::Real, DATATYPE_FLOAT, kCovProperty},                       // ControlledVariableValue
    {22, ValueKind::Real, DATATYPE_FLOAT, kDefaultReadWrite},                  // COVIncrement
    {24, ValueKind::Boolean, DATATYPE_BOOLEAN, 0},                             // DaylightSavingsStatus
    {25, ValueKind::Real, DATATYPE_FLOAT, kDefaultReadWrite},                  // Deadband
    {26, ValueKind::Real, DATATYPE_FLOAT, kDefaultReadWrite},                  // DerivativeConstant
    {27, ValueKind::EngineeringUnits, DATATYPE_DWORD, 0},                      // DerivativeConstantUnits
    {28, ValueKind::CharacterString, DATATYPE_STRING, 0},                      // Description
    {29, ValueKind::CharacterString, DATATYPE_STRING, 0},                      // DescriptionOfHalt
    {31, ValueKind::CharacterString, DATATYPE_STRING, 0},                      // DeviceType
    {33, ValueKind::Unsigned, DATATYPE_DWORD, 0},                              // ElapsedActiveTime
    {34, ValueKind::Real, DATATYPE_FLOAT, kDefaultReadWrite},                  // ErrorLimit
    {35, ValueKind::EventTransitionBits, DATATYPE_WORD, kDefaultReadWrite},    // EventEnable
    {36, ValueKind::EventState, DATATYPE_DWORD, 0},                            // EventState
    {37, ValueKind::EventType, DATATYPE_DWORD, 0},                             // EventType
    {41, ValueKind::FileAccessMethod, DATATYPE_DWORD, 0},                      // FileAccessMethod
    {42, ValueKind::Unsigned, DATATYPE_DWORD, 0},                              // FileSize
    {43, ValueKind::CharacterString, DATATYPE_STRING, 0},                      // FileType
    {44, ValueKind::CharacterString, DATATYPE_STRING, 0},                      // FirmwareRevision
    {45, ValueKind::Real, DATATYPE_FLOAT, 0},                                  // HighLimit
    {46, ValueKind::CharacterString, DATATYPE_STRING, 0},                      // InactiveText
    {47, ValueKind::Boolean, DATATYPE_BOOLEAN, 0},                             // InProcess
    {48, ValueKind::CharacterString, DATATYPE_STRING, 0},                      // InstanceOf
    {49, ValueKind::Real, DATATYPE_FLOAT, kDefaultReadWrite},                  // IntegralConstant
    {50, ValueKind::EngineeringUnits, DATATYPE_DWORD, 0},                      // IntegralConstantUnits
    {51, ValueKind::Boolean, DATATYPE_BOOLEAN, kDefaultReadWrite},             // IssueConfirmedNotifications
    {52, ValueKind::LimitEnable, DATATYPE_WORD, kDefaultReadWrite},            // LimitEnable
    {56, ValueKind::Date, DATATYPE_STRING, kNeverWritable},                    // LocalDate
    {57, ValueKind::Time, DATATYPE_STRING, kNeverWritable},                    // LocalTime
    {58, ValueKind::CharacterString, DATATYPE_STRING, 0},                      // Location
    {59, ValueKind::Real, DATATYPE_FLOAT, 0},                                  // LowLimit
    {61, ValueKind::Real, DATATYPE_FLOAT, 0},                                  // MaximumOutput
    {62, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite},              // MaxAPDULengthAccepted
    {63, ValueKind::Unsigned, DATATYPE_DWORD, 0},                              // MaxInfoFrames
    {64, ValueKind::Unsigned, DATATYPE_DWORD, 0},                              // MaxMaster
    {65, ValueKind::Real, DATATYPE_FLOAT, 0},                                  // MaxPresValue
    {66, ValueKind::Unsigned, DATATYPE_DWORD, 0},                              // MinimumOffTime
    {67, ValueKind::Unsigned, DATATYPE_DWORD, 0},                              // MinimumOnTime
    {68, ValueKind::Real, DATATYPE_FLOAT, 0},                                  // MinimumOutput
    {69, ValueKind::Real, DATATYPE_FLOAT, 0},                                  // MinPresValue
    {70, ValueKind::CharacterString, DATATYPE_STRING, 0},                      // ModelName
    {71, ValueKind::DateTime, DATATYPE_STRING, kNeverWritable},                // ModificationDate
    {72, ValueKind::NotifyType, DATATYPE_DWORD, 0},                            // NotifyType
    {73, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite},              // NumberOfAPDURetries
    {74, ValueKind::Unsigned, DATATYPE_DWORD, 0},                              // NumberOfStates
    {75, ValueKind::ObjectIdentifier, DATATYPE_DWORD, kNeverWritable},         // ObjectIdentifier
    {77, ValueKind::CharacterString, DATATYPE_STRING, 0},                      // ObjectName
    {79, ValueKind::ObjectType, DATATYPE_DWORD, kNeverWritable},               // ObjectType
    {81, ValueKind::Boolean, DATATYPE_BOOLEAN, kDefaultReadWrite},             // OutOfService
    {82, ValueKind::EngineeringUnits, DATATYPE_DWORD, 0},                      // OutputUnits
    {84, ValueKind::Polarity, DATATYPE_BOOLEAN, kDefaultReadWrite},            // Polarity
    {86, ValueKind::Unsigned, DATATYPE_DWORD, 0},                              // Priority
    {87, ValueKind::PriorityArray, DATATYPE_STRING, kNeverWritable},           // PriorityArray
    {88, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite},              // PriorityForWriting
    {89, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite},              // ProcessIdentifier
    {90, ValueKind::ProgramRequest, DATATYPE_DWORD, 0},                        // ProgramChange
    {91, ValueKind::CharacterString, DATATYPE_STRING, 0},                      // ProgramLocation
    {92, ValueKind::ProgramState, DATATYPE_DWORD, 0},                          // ProgramState
    {93, ValueKind::Real, DATATYPE_FLOAT, kDefaultReadWrite},                  // ProportionalConstant
    {94, ValueKind::EngineeringUnits, DATATYPE_DWORD, 0},                      // ProportionalConstantUnits
    {98, ValueKind::Unsigned, DATATYPE_DWORD, 0},                              // ProtocolVersion
    {99, ValueKind::Boolean, DATATYPE_BOOLEAN, 0},                             // ReadOnly
    {100, ValueKind::ProgramError, DATATYPE_DWORD, 0},                         // ReasonForHalt
    {103, ValueKind::Reliability, DATATYPE_DWORD, 0},                          // Reliability
    {106, ValueKind::Real, DATATYPE_FLOAT, 0},                                 // Resolution
    {107, ValueKind::Segmentation, DATATYPE_DWORD, 0},                         // SegmentationSupported
    {108, ValueKind::Real, DATATYPE_FLOAT, kDefaultReadWrite | kCovProperty},  // Setpoint
    {112, ValueKind::DeviceStatus, DATATYPE_DWORD, kDefaultReadWrite},         // SystemStatus
    {113, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite},             // TimeDelay
    {114, ValueKind::DateTime, DATATYPE_STRING, kNeverWritable},               // TimeOfActiveTimeReset
    {115, ValueKind::DateTime, DATATYPE_STRING, kNeverWritable},               // TimeOfStateCountReset
    {117, ValueKind::EngineeringUnits, DATATYPE_DWORD, 0},                     // Units
    {118, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite},             // UpdateInterval
    {119, ValueKind::Signed, DATATYPE_LONG, 0},                                // UTCOffset
    {120, ValueKind::Unsigned, DATATYPE_WORD, 0},                              // VendorIdentifier
    {121, ValueKind::CharacterString, DATATYPE_STRING, 0},                     // VendorName
    {124, ValueKind::Unsigned, DATATYPE_DWORD, 0},                             // AttemptedSamples
    {125, ValueKind::Real, DATATYPE_FLOAT, 0},                                 // AverageValue
    {126, ValueKind::Unsigned, DATATYPE_DWORD, 0},                             // BufferSize
    {128, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite},             // COVResubscriptionInterval
    {129, ValueKind::DateTime, DATATYPE_STRING, kNeverWritable},               // CurrentNotifyTime
    {133, ValueKind::Boolean, DATATYPE_BOOLEAN, kDefaultReadWrite},            // LogEnable
    {134, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite},             // LogInterval
    {135, ValueKind::Real, DATATYPE_FLOAT, 0},                                 // MaximumValue
    {136, ValueKind::Real, DATATYPE_FLOAT, 0},                                 // MinimumValue
    {137, ValueKind::Unsigned, DATATYPE_DWORD, 0},                             // NotificationThreshold
    {138, ValueKind::DateTime, DATATYPE_STRING, kNeverWritable},               // PreviousNotifyTime
    {139, ValueKind::Unsigned, DATATYPE_DWORD, 0},                             // ProtocolRevision
    {140, ValueKind::Unsigned, DATATYPE_DWORD, 0},                             // RecordsSinceNotification
    {141, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite},             // RecordCount
    {142, ValueKind::DateTime, DATATYPE_STRING, kNeverWritable},               // StartTime
    {143, ValueKind::DateTime, DATATYPE_STRING, kNeverWritable},               // StopTime
    {144, ValueKind::Boolean, DATATYPE_BOOLEAN, kDefaultReadWrite},            // StopWhenFull
    {145, ValueKind::Unsigned, DATATYPE_DWORD, 0},                             // TotalRecordCount
    {146, ValueKind::Unsigned, DATATYPE_DWORD, 0},                             // ValidSamples
    {147, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite},             // WindowInterval
    {148, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite},             // WindowSamples
    {149, ValueKind::DateTime, DATATYPE_STRING, kNeverWritable},               // MaximumValueTimestamp
    {150, ValueKind::DateTime, DATATYPE_STRING, kNeverWritable},               // MinimumValueTimestamp
    {151, ValueKind::Real, DATATYPE_FLOAT, 0},                                 // VarianceValue
    {153, ValueKind::Unsigned, DATATYPE_WORD, 0},                              // BackupFailureTimeout
    {155, ValueKind::Unsigned, DATATYPE_DWORD, 0},                             // DatabaseRevision
    {156, ValueKind::Real, DATATYPE_FLOAT, 0},                                 // DirectReading
    {157, ValueKind::TimeStamp, DATATYPE_STRING, kNeverWritable},              // LastRestoreTime
    {160, ValueKind::LifeSafetyMode, DATATYPE_DWORD, kDefaultReadWrite},       // Mode
    {161, ValueKind::LifeSafetyOperation, DATATYPE_DWORD, 0},                  // OperationExpected
    {162, ValueKind::Unsigned, DATATYPE_BYTE, kDefaultReadWrite},              // Setting
    {163, ValueKind::SilencedState, DATATYPE_DWORD, 0},                        // Silenced
    {164, ValueKind::LifeSafetyState, DATATYPE_DWORD, 0},                      // TrackingValue
    {167, ValueKind::Unsigned, DATATYPE_DWORD, 0},                             // MaxSegmentsAccepted
    {168, ValueKind::CharacterString, DATATYPE_STRING, 0},                     // ProfileName
};

// The rules of properties that differ between object types; kAnyType for every other type.
constexpr std::int32_t kAnyType = -1;
// A rule that holds for one object type, or for all types without a row of their own when
// objectType is kAnyType.
struct TypeRule {
  // An object type code from 0 to 22, or kAnyType. FindPropertyInfo rejects negative types, so a
  // caller's -1 cannot pass for kAnyType.
  std::int32_t objectType;
  Rule rule;
};

// The order of the rows does not matter between a type's own row and a kAnyType row, because
// RuleOf goes through the whole table for the type first. PresentValue has no kAnyType row, so
// each type that lists property 85 needs one here, and each that lists it now has one. The flags
// differ as well: Loop's PresentValue has kCovProperty without kDefaultReadWrite, and Schedule's
// has it the other way round.
constexpr TypeRule kTypeRules[] = {
    {0, {85, ValueKind::Real, DATATYPE_FLOAT, kDefaultReadWrite | kCovProperty}},        // PresentValue of AnalogInput
    {1, {85, ValueKind::Real, DATATYPE_FLOAT, kDefaultReadWrite | kCovProperty}},        // PresentValue of AnalogOutput
    {2, {85, ValueKind::Real, DATATYPE_FLOAT, kDefaultReadWrite | kCovProperty}},        // PresentValue of AnalogValue
    {3, {85, ValueKind::BinaryPv, DATATYPE_BOOLEAN, kDefaultReadWrite | kCovProperty}},  // PresentValue of BinaryInput
    {4, {85, ValueKind::BinaryPv, DATATYPE_BOOLEAN, kDefaultReadWrite | kCovProperty}},  // PresentValue of BinaryOutput
    {5, {85, ValueKind::BinaryPv, DATATYPE_BOOLEAN, kDefaultReadWrite | kCovProperty}},  // PresentValue of BinaryValue
    {6, {85, ValueKind::Boolean, DATATYPE_BOOLEAN, kDefaultReadWrite}},                  // PresentValue of Calendar
    {7, {85, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite}},                   // PresentValue of Command
    {12, {85, ValueKind::Real, DATATYPE_FLOAT, kCovProperty}},                           // PresentValue of Loop
    {13,
     {85, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite | kCovProperty}},  // PresentValue of MultistateInput
    {14,
     {85, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite | kCovProperty}},  // PresentValue of MultistateOutput
    {19,
     {85, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite | kCovProperty}},  // PresentValue of MultistateValue
    {17, {85, ValueKind::Real, DATATYPE_FLOAT, kDefaultReadWrite}},                 // PresentValue of Schedule
    {21,
     {85, ValueKind::LifeSafetyState, DATATYPE_DWORD,
      kDefaultReadWrite | kCovProperty}},  // PresentValue of LifeSafetyPoint
    {22,
     {85, ValueKind::LifeSafetyState, DATATYPE_DWORD,
      kDefaultReadWrite | kCovProperty}},                                    // PresentValue of LifeSafetyZone
    {4, {40, ValueKind::BinaryPv, DATATYPE_BOOLEAN, kDefaultReadWrite}},     // FeedbackValue of BinaryOutput
    {14, {40, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite}},      // FeedbackValue of MultistateOutput
    {1, {104, ValueKind::Real, DATATYPE_FLOAT, kDefaultReadWrite}},          // RelinquishDefault of AnalogOutput
    {2, {104, ValueKind::Real, DATATYPE_FLOAT, kDefaultReadWrite}},          // RelinquishDefault of AnalogValue
    {4, {104, ValueKind::BinaryPv, DATATYPE_BOOLEAN, kDefaultReadWrite}},    // RelinquishDefault of BinaryOutput
    {5, {104, ValueKind::BinaryPv, DATATYPE_BOOLEAN, kDefaultReadWrite}},    // RelinquishDefault of BinaryValue
    {14, {104, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite}},     // RelinquishDefault of MultistateOutput
    {19, {104, ValueKind::Unsigned, DATATYPE_DWORD, kDefaultReadWrite}},     // RelinquishDefault of MultistateValue
    {16, {111, ValueKind::StatusFlags, DATATYPE_WORD, 0}},                   // StatusFlags of Program
    {kAnyType, {111, ValueKind::StatusFlags, DATATYPE_WORD, kCovProperty}},  // StatusFlags of every other type
    {21, {158, ValueKind::Maintenance, DATATYPE_DWORD, kDefaultReadWrite}},  // MaintenanceRequired of LifeSafetyPoint
    {22, {158, ValueKind::Boolean, DATATYPE_BOOLEAN, kDefaultReadWrite}},    // MaintenanceRequired of LifeSafetyZone
};

// The properties of each object type in table order: code and required mark.
struct Listed {
  // The property code; it must also have a rule that RuleOf finds for this object type, or the row
  // is left out of every result.
  std::uint32_t property;
  // Takes the values 0, 1 and 2 and is passed on unchanged in PropertyInfo. It is not a plain yes
  // or no: PresentValue has 1 for AnalogInput and 2 for AnalogOutput, so it must not be reduced to
  // a bool.
  std::uint32_t required;
};

// As in every list here, the first three rows are ObjectIdentifier, ObjectName and ObjectType with
// mark 1, and the last is ProfileName. ListedProperties returns the rows in this order, so moving
// one changes what callers see.
constexpr Listed kAnalogInput[] = {{75, 1},  {77, 1},  {79, 1},  {85, 1},  {28, 0},  {31, 0}, {111, 1},
                                   {36, 1},  {103, 0}, {81, 1},  {118, 0}, {117, 1}, {69, 0}, {65, 0},
                                   {106, 0}, {22, 0},  {113, 0}, {17, 0},  {45, 0},  {59, 0}, {25, 0},
                                   {52, 0},  {35, 0},  {0, 0},   {72, 0},  {168, 0}};
// Unlike the input, it lists PriorityArray (87) and RelinquishDefault (104), both with mark 1. The
// two go together in each list that has them, and RelinquishDefault needs a row in kTypeRules for
// the type.
constexpr Listed kAnalogOutput[] = {{75, 1}, {77, 1},  {79, 1}, {85, 2},  {28, 0}, {31, 0}, {111, 1},
                                    {36, 1}, {103, 0}, {81, 1}, {117, 1}, {69, 0}, {65, 0}, {106, 0},
                                    {87, 1}, {104, 1}, {22, 0}, {113, 0}, {17, 0}, {45, 0}, {59, 0},
                                    {25, 0}, {52, 0},  {35, 0}, {0, 0},   {72, 0}, {168, 0}};
// Has the same pair, 87 and 104, as the output but with mark 0, and no DeviceType (31).
constexpr Listed kAnalogValue[] = {{75, 1}, {77, 1},  {79, 1}, {85, 1},  {28, 0}, {111, 1}, {36, 1}, {103, 0},
                                   {81, 1}, {117, 1}, {87, 0}, {104, 0}, {22, 0}, {113, 0}, {17, 0}, {45, 0},
                                   {59, 0}, {25, 0},  {52, 0}, {35, 0},  {0, 0},  {72, 0},  {168, 0}};
// AlarmValue (6) is listed here and for BinaryValue but not for BinaryOutput, which has
// FeedbackValue (40) instead.
constexpr Listed kBinaryInput[] = {{75, 1},  {77, 1}, {79, 1}, {85, 1}, {28, 0}, {31, 0}, {111, 1}, {36, 1}, {103, 0},
                                   {81, 1},  {84, 1}, {46, 0}, {4, 0},  {16, 0}, {15, 0}, {115, 0}, {33, 0}, {114, 0},
                                   {113, 0}, {17, 0}, {6, 0},  {35, 0}, {0, 0},  {72, 0}, {168, 0}};
// FeedbackValue (40) has rules for this type and MultistateOutput alone; listing it for another
// type would need a new row in kTypeRules.
constexpr Listed kBinaryOutput[] = {{75, 1},  {77, 1},  {79, 1}, {85, 2}, {28, 0}, {31, 0},  {111, 1}, {36, 1},
                                    {103, 0}, {81, 1},  {84, 1}, {46, 0}, {4, 0},  {16, 0},  {15, 0},  {115, 0},
                                    {33, 0},  {114, 0}, {66, 0}, {67, 0}, {87, 1}, {104, 1}, {113, 0}, {17, 0},
                                    {40, 0},  {35, 0},  {0, 0},  {72, 0}, {168, 0}};
// Polarity (84) and DeviceType (31), which the binary input and output have, are not in this list,
// so a lookup of either for a BinaryValue gives nothing although both have a common rule.
constexpr Listed kBinaryValue[] = {{75, 1},  {77, 1},  {79, 1}, {85, 1}, {28, 0}, {111, 1}, {36, 1},
                                   {103, 0}, {81, 1},  {46, 0}, {4, 0},  {16, 0}, {15, 0},  {115, 0},
                                   {33, 0},  {114, 0}, {66, 0}, {67, 0}, {87, 0}, {104, 0}, {113, 0},
                                   {17, 0},  {6, 0},   {35, 0}, {0, 0},  {72, 0}, {168, 0}};
// PresentValue is a Boolean for this type, by its row in kTypeRules, and not a BinaryPv as for the
// binary objects.
constexpr Listed kCalendar[] = {{75, 1}, {77, 1}, {79, 1}, {28, 0}, {85, 1}, {168, 0}};
// InProcess (47) and AllWritesSuccessful (9) are listed for this type alone. PresentValue is
// Unsigned here and has no kCovProperty flag.
constexpr Listed kCommand[] = {{75, 1}, {77, 1}, {79, 1}, {28, 0}, {85, 2}, {47, 1}, {9, 1}, {168, 0}};
// Has neither PresentValue nor StatusFlags, so no property of this type carries kCovProperty.
constexpr Listed kDevice[] = {{75, 1}, {77, 1},  {79, 1},  {112, 1}, {121, 1}, {120, 1}, {70, 1},  {44, 1},
                              {12, 1}, {58, 0},  {28, 0},  {98, 1},  {139, 1}, {62, 1},  {107, 1}, {167, 0},
                              {57, 0}, {56, 0},  {119, 0}, {24, 0},  {10, 0},  {11, 1},  {73, 1},  {64, 0},
                              {63, 0}, {155, 1}, {157, 0}, {153, 0}, {168, 0}};
// EventEnable (35) and AckedTransitions (0) have mark 1 here, while the other lists that name them
// give them 0. The mark belongs to the pair of object type and property, which is why it is kept
// in the lists and not in the rules.
constexpr Listed kEventEnrollment[] = {{75, 1}, {77, 1}, {79, 1}, {28, 0}, {37, 1}, {72, 1}, {36, 1},
                                       {35, 1}, {0, 1},  {17, 0}, {89, 0}, {86, 0}, {51, 0}, {168, 0}};
// Archive (13) has mark 2, but its rule has no flags: mark and flags are kept apart, and neither
// is worked out from the other.
constexpr Listed kFile[] = {{75, 1}, {77, 1}, {79, 1}, {28, 0}, {43, 1},  {42, 1},
                            {71, 1}, {13, 2}, {99, 1}, {41, 1}, {141, 0}, {168, 0}};
// The shortest list. ListedProperties(11) returns five entries: 75, 77, 79, 28 and 168.
constexpr Listed kGroup[] = {{75, 1}, {77, 1}, {79, 1}, {28, 0}, {168, 0}};
// Four of these properties carry kCovProperty: PresentValue (85), StatusFlags (111),
// ControlledVariableValue (21) and Setpoint (108). The last two get it from the common rules.
constexpr Listed kLoop[] = {{75, 1},  {77, 1}, {79, 1}, {85, 1}, {28, 0},  {111, 1}, {36, 1}, {103, 0}, {81, 1},
                            {118, 0}, {82, 1}, {21, 1}, {20, 1}, {108, 1}, {2, 1},   {93, 0}, {94, 0},  {49, 0},
                            {50, 0},  {26, 0}, {27, 0}, {14, 0}, {61, 0},  {68, 0},  {88, 1}, {22, 0},  {113, 0},
                            {17, 0},  {34, 0}, {35, 0}, {0, 0},  {72, 0},  {168, 0}};
// PresentValue is Unsigned for the three multistate types, and NumberOfStates (74) is listed with
// mark 1 for each of them.
constexpr Listed kMultistateInput[] = {{75, 1},  {77, 1}, {79, 1},  {85, 1}, {28, 0}, {31, 0},
                                       {111, 1}, {36, 1}, {103, 0}, {81, 1}, {74, 1}, {113, 0},
                                       {17, 0},  {35, 0}, {0, 0},   {72, 0}, {168, 0}};
// Needs three rows in kTypeRules besides the shared ones: PresentValue (85), FeedbackValue (40)
// and RelinquishDefault (104), all Unsigned.
constexpr Listed kMultistateOutput[] = {{75, 1}, {77, 1},  {79, 1}, {85, 2}, {28, 0}, {31, 0},  {111, 1},
                                        {36, 1}, {103, 0}, {81, 1}, {74, 1}, {87, 1}, {104, 1}, {113, 0},
                                        {17, 0}, {40, 0},  {35, 0}, {0, 0},  {72, 0}, {168, 0}};
// Property 17 has the same name as this object type, whose code is 15. It has mark 1 here and 0 in
// the other lists that name it.
constexpr Listed kNotificationClass[] = {{75, 1}, {77, 1}, {79, 1}, {28, 0}, {17, 1}, {1, 1}, {168, 0}};
// StatusFlags (111) is listed, but the type's own rule gives it no kCovProperty, and there is no
// PresentValue, so nothing in this list carries that flag.
constexpr Listed kProgram[] = {{75, 1}, {77, 1}, {79, 1}, {92, 1},  {90, 2},  {100, 0}, {29, 0},
                               {91, 0}, {28, 0}, {48, 0}, {111, 1}, {103, 0}, {81, 1},  {168, 0}};
// PresentValue has the Real rule of type 17, without kCovProperty; StatusFlags is not listed at
// all.
constexpr Listed kSchedule[] = {{75, 1}, {77, 1}, {79, 1}, {85, 1}, {28, 0}, {88, 1}, {168, 0}};
// The values are MinimumValue (136), AverageValue (125), VarianceValue (151) and MaximumValue
// (135); there is no PresentValue, and type 18 has no rule for one.
constexpr Listed kAveraging[] = {{75, 1},  {77, 1}, {79, 1},  {136, 1}, {150, 0}, {125, 1}, {151, 0}, {135, 1},
                                 {149, 0}, {28, 0}, {124, 2}, {146, 1}, {147, 2}, {148, 2}, {168, 0}};
// Lists PriorityArray and RelinquishDefault with mark 0, like the analog and binary values, and
// has no FeedbackValue (40).
constexpr Listed kMultistateValue[] = {{75, 1},  {77, 1},  {79, 1}, {85, 1}, {28, 0}, {111, 1},
                                       {36, 1},  {103, 0}, {81, 1}, {74, 1}, {87, 0}, {104, 0},
                                       {113, 0}, {17, 0},  {35, 0}, {0, 0},  {72, 0}, {168, 0}};
// Lists EventState (36) but not StatusFlags (111). The kAnyType rule for 111 would fit this type
// too, yet FindPropertyInfo(20, 111) gives nothing, because the list decides first.
constexpr Listed kTrendLog[] = {{75, 1},  {77, 1},  {79, 1},  {28, 0},  {133, 2}, {142, 0}, {143, 0}, {134, 0},
                                {128, 0}, {144, 1}, {126, 1}, {141, 2}, {145, 1}, {137, 0}, {140, 0}, {138, 0},
                                {129, 0}, {36, 1},  {17, 0},  {35, 0},  {0, 0},   {72, 0},  {168, 0}};
// Reliability (103) has mark 1 for the two life safety types and 0 in each other list that names
// it.
constexpr Listed kLifeSafetyPoint[] = {{75, 1}, {77, 1},  {79, 1},  {85, 1},  {164, 0}, {28, 0},  {31, 0},  {111, 1},
                                       {36, 1}, {103, 1}, {81, 1},  {160, 2}, {113, 0}, {17, 0},  {35, 0},  {0, 0},
                                       {72, 0}, {163, 1}, {161, 1}, {158, 0}, {162, 0}, {156, 0}, {117, 0}, {168, 0}};
// Leaves out DirectReading (156), Setting (162) and Units (117), which the point has.
// MaintenanceRequired (158) is in both lists, but it is a Boolean here and a Maintenance value for
// the point, through the type rules.
constexpr Listed kLifeSafetyZone[] = {{75, 1},  {77, 1}, {79, 1},  {85, 1},  {164, 0}, {28, 0},  {31, 0},
                                      {111, 1}, {36, 1}, {103, 1}, {81, 1},  {160, 2}, {113, 0}, {17, 0},
                                      {35, 0},  {0, 0},  {72, 0},  {163, 1}, {161, 1}, {158, 0}, {168, 0}};

// Indexed by object type code, so the order must be that of kObjectTypes: kLists[8] is the
// device's list. Swapping two entries would still compile and give one type the other's
// properties, and a missing last entry would be an empty list, that is, a type without properties.
constexpr std::array<std::span<const Listed>, kObjectTypeCount> kLists = {
    kAnalogInput, kAnalogOutput,    kAnalogValue,      kBinaryInput,       kBinaryOutput,   kBinaryValue,
    kCalendar,    kCommand,         kDevice,           kEventEnrollment,   kFile,           kGroup,
    kLoop,        kMultistateInput, kMultistateOutput, kNotificationClass, kProgram,        kSchedule,
    kAveraging,   kMultistateValue, kTrendLog,         kLifeSafetyPoint,   kLifeSafetyZone,
};

// Compares the names after changing both to upper case, so "presentvalue" finds PresentValue (85).
// The whole name must match, and the first match wins.
std::int32_t FindName(std::span<const Named> table, std::u16string_view name) {
  // Converted once before the loop; the table's names are converted again at each call.
  const std::u16string upper = kit::UpperAscii(name);
  for (const Named& n : table) {
    if (kit::UpperAscii(n.name) == upper) return n.code;
  }
  // No real code is negative, and FindPropertyInfo and ListedProperties both turn -1 away, so a
  // failed name lookup can be passed on to them.
  return -1;
}

// Searches by code instead of indexing, which the gap in the property codes makes necessary.
std::u16string_view NameOf(std::span<const Named> table, std::int32_t code) {
  for (const Named& n : table) {
    if (n.code == code) return n.name;
  }
  // An empty view for an unknown code: property 18, for example, or any negative number.
  return {};
}

// Goes from the special to the general: the type's own rule, then the rule for any type, then the
// common one. The pointer leads into a constant table and stays valid. This does not check whether
// the object has the property; FindPropertyInfo does that beforehand.
const Rule* RuleOf(std::int32_t objectType, std::uint32_t property) {
  // The type itself must come first. For StatusFlags (111) a Program (16) matches its own row with
  // flags 0; an AnalogInput (0) finds nothing in the first pass and gets the kAnyType row with
  // kCovProperty in the second. In the other order both would get kCovProperty.
  for (const std::int32_t type : {objectType, kAnyType}) {
    for (const TypeRule& r : kTypeRules) {
      if (r.objectType == type && r.rule.property == property) return &r.rule;
    }
  }
  // Reached by properties whose rule does not depend on the type, such as Description (28).
  for (const Rule& r : kCommonRules) {
    if (r.property == property) return &r;
  }
  // Null for PresentValue of a type without a row for it, such as Group (11), since neither
  // kAnyType nor the common rules cover property 85.
  return nullptr;
}

}  // namespace

// True for the general Enumerated kind and for every kind whose number lies from 44 to 63.
bool IsEnumerationKind(ValueKind kind) {
  const auto k = static_cast<std::int32_t>(kind);
  // The test depends on the numbers of the ValueKind enumerators. Adding a kind in the middle or
  // reordering them can move a kind in or out of this range without a compile error, so check the
  // limits when that enum changes.
  return kind == ValueKind::Enumerated || (k >= 44 && k <= 63);
}

// Names each kind instead of testing a range, so a new bit string kind has to be added here by
// hand. The three special kinds all have DATATYPE_WORD as their default in the rules above.
bool IsBitStringKind(ValueKind kind) {
  return kind == ValueKind::BitString || kind == ValueKind::StatusFlags || kind == ValueKind::LimitEnable ||
         kind == ValueKind::EventTransitionBits;
}

// Object types and properties have separate tables because a name can be in both:
// NotificationClass is 15 as an object type and 17 as a property.
std::int32_t FindObjectType(std::u16string_view name) { return FindName(kObjectTypes, name); }
std::int32_t FindProperty(std::u16string_view name) { return FindName(kProperties, name); }
std::u16string_view ObjectTypeName(std::int32_t type) { return NameOf(kObjectTypes, type); }
std::u16string_view PropertyName(std::int32_t property) { return NameOf(kProperties, property); }

// Builds the result anew at each call, in the order of the type's list. Each row goes through
// FindPropertyInfo, so an entry here is the same as the one a single lookup gives.
std::vector<PropertyInfo> ListedProperties(std::int32_t objectType) {
  std::vector<PropertyInfo> listed;
  // The type is used as an index below, so it is checked first; an unknown type gives an empty
  // vector and not an error.
  if (objectType < 0 || objectType >= static_cast<std::int32_t>(kObjectTypeCount)) return listed;
  for (const Listed& row : kLists[static_cast<std::size_t>(objectType)]) {
    // A row without a rule would be dropped here silently. Every row has one at present, so
    // AnalogInput gives all 26 of its entries; a newly listed property needs a rule in
    // kCommonRules or kTypeRules to appear.
    if (std::optional<PropertyInfo> info = FindPropertyInfo(objectType, static_cast<std::int32_t>(row.property))) {
      listed.push_back(*info);
    }
  }
  return listed;
}

// Two conditions must hold: the type's list names the property and RuleOf has a rule for it.
// Polarity (84) has a common rule, but for AnalogInput the result is empty because that list does
// not name it.
std::optional<PropertyInfo> FindPropertyInfo(std::int32_t objectType, std::int32_t property) {
  // Both limits of the type matter, since it becomes an index. A negative property is refused
  // before the cast to unsigned would turn it into a large number; this is also where the -1 of a
  // failed FindProperty ends.
  if (objectType < 0 || objectType >= static_cast<std::int32_t>(kObjectTypeCount) || property < 0) return std::nullopt;
  for (const Listed& listed : kLists[static_cast<std::size_t>(objectType)]) {
    // The first row with the code decides, so if a list named a property twice, the mark of the
    // second row would never be used.
    if (listed.property != static_cast<std::uint32_t>(property)) continue;
    const Rule* rule = RuleOf(objectType, listed.property);
    // Separates a listed property without a rule from a usable one, and keeps the null pointer
    // from the line that follows.
    if (rule == nullptr) return std::nullopt;
    // Filled by position: the required mark from the list stands between the rule's default type
    // and its flags, unlike the order in Rule. For AnalogOutput and property 85 this gives Real,
    // DATATYPE_FLOAT, mark 2 and kDefaultReadWrite | kCovProperty.
    return PropertyInfo{listed.property, rule->kind, rule->defaultType, listed.required, rule->flags};
  }
  return std::nullopt;
}

}  // namespace nx::bacnet

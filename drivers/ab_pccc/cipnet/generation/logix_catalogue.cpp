/*
 * Turns a constant table of built-in Logix structure types into LogixDataType objects that can be
 * looked up by name. The table holds each type as a short text, and the constructor parses these
 * texts in two passes: it creates all the entries first, then fills in their members, resolving
 * member types through the same lookup that callers use. One catalogue is shared by the whole
 * process and is built on the first call of ImportCatalogue. BuiltCatalogue never starts that
 * build; it only reports a catalogue that is already complete. After the build nothing here
 * changes the entries, so lookups take no lock.
 */
#include "drivers/ab_pccc/cipnet/generation/logix_catalogue.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "drivers/kit/text/text_cursor.h"

namespace nx::cipnet {
namespace {

// Each entry's members in order of addition: runs of one type, "TYPE name,name;...", an array
// as "TYPE[elements]". An empty text: the entry's members are not known here.
struct CatalogueEntry {
  // This is the key that Find compares and the name that member runs use. Both views point at
  // string literals, so they stay valid for the whole run of the program.
  std::u16string_view name;
  // With an empty text the loop of AddMembers does not run at all. The type is still created and
  // Find returns it, so a non-null result, as for AXIS_SERVO, does not mean that members are
  // present.
  std::u16string_view members;
};

// The row count must agree with kCatalogueEntries: an extra row does not compile, while a missing
// one leaves a row with an empty name that the constructor still turns into an entry. Rows may
// stand in any order, even when one uses another, as MESSAGE uses STRING further down. Within a
// row the order counts, which is why ALARM_ANALOG goes back and forth between BOOL, REAL and DINT
// runs rather than gathering each type into one.
constexpr CatalogueEntry kEntries[kCatalogueEntries] = {
    {u"ALARM",
     u"BOOL EnableIn;"
     u"REAL In,HHLimit,HLimit,LLimit,LLLimit,Deadband,ROCPosLimit,ROCNegLimit,ROCPeriod;"
     u"BOOL EnableOut,HHAlarm,HAlarm,LAlarm,LLAlarm,ROCPosAlarm,ROCNegAlarm;REAL ROC;"
     u"DINT Status;BOOL InstructFault,DeadbandInv,ROCPosLimitInv,ROCNegLimitInv,ROCPeriodInv"},
    {u"ALARM_ANALOG",
     u"BOOL EnableIn;REAL In;"
     u"BOOL InFault,HHEnabled,HEnabled,LEnabled,LLEnabled,AckRequired,ProgAckAll,OperAckAll,"
     u"HHProgAck,HHOperAck,HProgAck,HOperAck,LProgAck,LOperAck,LLProgAck,LLOperAck,"
     u"ROCPosProgAck,ROCPosOperAck,ROCNegProgAck,ROCNegOperAck,ProgSuppress,OperSuppress,"
     u"ProgUnsuppress,OperUnsuppress,ProgDisable,OperDisable,ProgEnable,OperEnable,"
     u"AlarmCountReset;"
     u"REAL HHLimit;DINT HHSeverity;REAL HLimit;DINT HSeverity;REAL LLimit;DINT LSeverity;"
     u"REAL LLLimit;DINT LLSeverity,MinDurationPRE;REAL Deadband,ROCPosLimit;"
     u"DINT ROCPosSeverity;REAL ROCNegLimit;DINT ROCNegSeverity;REAL ROCPeriod;"
     u"BOOL EnableOut,InAlarm,AnyInAlarmUnack,HHInAlarm,HInAlarm,LInAlarm,LLInAlarm,"
     u"ROCPosInAlarm,ROCNegInAlarm;"
     u"REAL ROC;"
     u"BOOL HHAcked,HAcked,LAcked,LLAcked,ROCPosAcked,ROCNegAcked,HHInAlarmUnack,HInAlarmUnack,"
     u"LInAlarmUnack,LLInAlarmUnack,ROCPosInAlarmUnack,ROCNegInAlarmUnack,Suppressed,Disabled;"
     u"DINT MinDurationACC;LINT HHInAlarmTime;DINT HHAlarmCount;LINT HInAlarmTime;"
     u"DINT HAlarmCount;LINT LInAlarmTime;DINT LAlarmCount;LINT LLInAlarmTime;"
     u"DINT LLAlarmCount;LINT ROCPosInAlarmTime;DINT ROCPosAlarmCount;LINT ROCNegInAlarmTime;"
     u"DINT ROCNegAlarmCount;LINT AckTime,RetToNormalTime,AlarmCountResetTime;"
     u"BOOL DeliveryER,DeliveryDN,DeliveryEN,NoSubscriber,NoConnection,CommError,AlarmBuffered;"
     u"DINT Subscribers,SubscNotified,Status;"
     u"BOOL InstructFault,InFaulted,SeverityInv,AlarmLimitsInv,DeadbandInv,ROCPosLimitInv,"
     u"ROCNegLimitInv,ROCPeriodInv"},
    {u"ALARM_DIGITAL",
     u"BOOL EnableIn,In,InFault,Condition,AckRequired,Latched,ProgAck,OperAck,ProgReset,"
     u"OperReset,ProgSuppress,OperSuppress,ProgUnsuppress,OperUnsuppress,ProgDisable,"
     u"OperDisable,ProgEnable,OperEnable,AlarmCountReset,UseProgTime;"
     u"LINT ProgTime;DINT Severity,MinDurationPRE;"
     u"BOOL EnableOut,InAlarm,Acked,InAlarmUnack,Suppressed,Disabled;"
     u"DINT MinDurationACC,AlarmCount;"
     u"LINT InAlarmTime,AckTime,RetToNormalTime,AlarmCountResetTime;"
     u"BOOL DeliveryER,DeliveryDN,DeliveryEN,NoSubscriber,NoConnection,CommError,AlarmBuffered;"
     u"DINT Subscribers,SubscNotified,Status;BOOL InstructFault,InFaulted,SeverityInv"},
    {u"AXIS",
     u"DINT MotionFault,MotionStatus,ServoFault,ServoStatus,EventStatus,UpdateStatus;"
     u"BOOL ACAsyncConnFault,ACSyncConnFault,AccelStatus,DecelStatus,MoveStatus,JogStatus,"
     u"GearingStatus,HomingStatus,StoppingStatus,AxisHomedStatus,PositionCamStatus,"
     u"TimeCamStatus,PositionCamPendingStatus,TimeCamPendingStatus,GearingLockStatus,"
     u"PositionCamLockStatus,POtrvlFault,NOtrvlFault,PosErrorFault,EncCHALossFault,"
     u"EncCHBLossFault,EncCHZLossFault,EncNsFault,DriveFault,SyncConnFault,HardFault,"
     u"ServoActStatus,DriveEnableStatus,OutLmtStatus,PosLockStatus,HomeSwitchStatus,TuneStatus,"
     u"TestStatus,ShutdownStatus,WatchEvArmStatus,WatchEvStatus,RegEvArmStatus,RegEvStatus,"
     u"HomeEvArmStatus,HomeEvStatus,AxisTypeStatus,PosUnwindStatus,MaxPTrvlStatus,"
     u"MaxNTrvlStatus,PosErrorTolStatus,PosLockTolStatus,PosPGainStatus,PosIGainStatus,"
     u"VelFfGainStatus,AccFfGainStatus,VelPGainStatus,VelIGainStatus,OutFiltBwStatus,"
     u"OutScaleStatus,OutLimitStatus,OutOffsetStatus,FricCompStatus,POtrvlFaultActStatus,"
     u"PosErrorFaultActStatus,EncLossFaultActStatus,EncNsFaultActStatus,DriveFaultActStatus,"
     u"ServoConfigBitsStatus"},
    {u"AXIS_CONSUMED", u""},
    {u"AXIS_GENERIC", u""},
    {u"AXIS_GENERIC_DRIVE", u""},
    {u"AXIS_SERVO", u""},
    {u"AXIS_SERVO_DRIVE", u""},
    {u"AXIS_VIRTUAL", u""},
    {u"CAM", u"REAL Master,Slave;DINT SegmentType"},
    {u"CAM_PROFILE", u"DINT Status"},
    {u"CONNECTION_STATUS", u"BOOL RunMode,ConnectionFaulted"},
    {u"CONTROL", u"DINT LEN,POS;BOOL EN,EU,DN,EM,ER,UL,IN,FD"},
    {u"COORDINATE_SYSTEM",
     u"DINT CoordinateSystemStatus;"
     u"BOOL ShutdownStatus,ReadyStatus,MotionStatus,AxisInhibitStatus;"
     u"DINT CoordinateMotionStatus;"
     u"BOOL AccelStatus,DecelStatus,ActualPosToleranceStatus,CommandPosToleranceStatus,"
     u"StoppingStatus,MoveStatus,MoveTransitionStatus,MovePendingStatus,"
     u"MovePendingQueueFullStatus,TransformSourceStatus,TransformTargetStatus;"
     u"DINT AxisFault;BOOL PhysicalAxisFault,ModuleFault,ConfigFault;"
     u"DINT PhysicalAxesFaulted,ModulesFaulted,AxesConfigurationFaulted,AxesShutdownStatus,"
     u"AxesServoOnStatus,AxesInhibitedStatus;"
     u"REAL[8] ActualPosition"},
    {u"COUNTER", u"DINT PRE,ACC;BOOL CU,CD,DN,OV,UN"},
    {u"DEADTIME", u""},
    {u"DERIVATIVE", u""},
    {u"DISCRETE_2STATE", u""},
    {u"DISCRETE_3STATE", u""},
    {u"DIVERSE_INPUT", u""},
    {u"DOMINANT_RESET", u""},
    {u"DOMINANT_SET", u""},
    {u"EMERGENCY_STOP", u""},
    {u"ENABLE_PENDANT", u""},
    {u"EXT_ROUTINE_CONTROL",
     u"SINT ErrorCode,NumParams;EXT_ROUTINE_PARAMETERS[10] ParameterDefs;"
     u"EXT_ROUTINE_PARAMETERS ReturnParamDef;"
     u"BOOL EN,ReturnsValue,DN,ER,FirstScan,EnableOut,EnableIn,User1,User0,ScanType1,ScanType0"},
    {u"EXT_ROUTINE_PARAMETERS", u"DINT ElementSize,ElementCount,ParamType"},
    {u"FBD_BIT_FIELD_DISTRIBUTE", u""},
    {u"FBD_BOOLEAN_NOT", u""},
    {u"FBD_BOOLEAN_AND", u""},
    {u"FBD_BOOLEAN_OR", u""},
    {u"FBD_BOOLEAN_XOR", u""},
    {u"FBD_COMPARE", u""},
    {u"FBD_CONVERT", u""},
    {u"FBD_LOGICAL", u""},
    {u"FBD_COUNTER", u""},
    {u"FBD_LIMIT", u""},
    {u"FBD_MASKED_MOVE", u""},
    {u"FBD_MASK_EQUAL", u""},
    {u"FBD_MATH", u""},
    {u"FBD_MATH_ADVANCED", u""},
    {u"FBD_ONESHOT", u""},
    {u"FBD_TIMER",
     u"BOOL EnableIn,TimerEnable;DINT PRE;BOOL Reset,EnableOut;DINT ACC;BOOL EN,TT,DN;"
     u"DINT Status;BOOL InstructFault,PresetInv"},
    {u"FBD_TRUNCATE", u""},
    {u"FILTER_HIGH_PASS", u""},
    {u"FILTER_LOW_PASS", u""},
    {u"FILTER_NOTCH", u""},
    {u"FIVE_POS_MODE_SELECTOR", u""},
    {u"FLIP_FLOP_D", u""},
    {u"FLIP_FLOP_JK", u""},
    {u"FUNCTION_GENERATOR", u""},
    {u"HL_LIMIT", u""},
    {u"INTEGRATOR", u""},
    {u"LEAD_LAG", u""},
    {u"LEAD_LAG_SEC_ORDER", u""},
    {u"LIGHT_CURTAIN", u""},
    {u"MAXIMUM_CAPTURE", u""},
    {u"MESSAGE",
     u"INT Flags,ERR,EXERR;SINT ERR_SRC;INT REQ_LEN,DN_LEN;BOOL EW,ER,DN,ST,EN,TO,EN_CC;"
     u"INT DestinationLink,DestinationNode,SourceLink,Class,Attribute,Instance;DINT LocalIndex;"
     u"SINT Channel,Rack,Group,Slot;STRING Path;DINT RemoteIndex;STRING RemoteElement;"
     u"DINT UnconnectedTimeout,ConnectionRate;SINT TimeoutMultiplier"},
    {u"MINIMUM_CAPTURE", u""},
    {u"MOTION_GROUP",
     u"DINT GroupStatus,GroupFault;"
     u"BOOL InhibStatus,GroupSynced,AxisInhibitStatus,GroupOverlapFault,CSTLossFault,"
     u"GroupTaskLoadingFault;"
     u"DINT AxisFault;BOOL PhysicalAxisFault,ModuleFault,ConfigFault"},
    {u"MOTION_INSTRUCTION",
     u"DINT FLAGS;INT ERR;SINT STATUS,STATE;DINT SEGMENT;BOOL EN,DN,ER,PC,IP,AC,ACCEL,DECEL;"
     u"SINT EXERR"},
    {u"MOVING_AVERAGE", u""},
    {u"MOVING_STD_DEV", u""},
    {u"MULTIPLEXER", u""},
    {u"OUTPUT_CAM", u""},
    {u"OUTPUT_COMPENSATION", u""},
    {u"PHASE",
     u"DINT State;"
     u"BOOL Running,Holding,Restarting,Stopping,Aborting,Resetting,Idle,Held,Complete,Stopped,"
     u"Aborted;"
     u"DINT Substate;BOOL Pausing,Paused,AutoPause;"
     u"DINT StepIndex,Failure,UnitID,Owner,PendingRequest;"
     u"BOOL DownloadInputParameters,DownloadInputParametersSubset,UploadOutputParameters,"
     u"UploadOutputParametersSubset,DownloadOutputParameterLimits,AcquireResources,"
     u"ReleaseResources,SendMessageToLinkedPhase,SendMessageToLinkedPhaseAndWait,"
     u"ReceiveMessageFromLinkedPhase,CancelMessageToLinkedPhase,SendMessageToOperator,"
     u"ClearMessageToOperator,GenerateESignature,DownloadBatchData,"
     u"DownloadMaterialTrackDataContainerInUse,DownloadContainerBindingPriority,"
     u"DownloadSufficientMaterial,DownloadMaterialTrackDatabaseData,"
     u"UploadMaterialTrackDataContainerInUse,UploadContainerBindingPriority,"
     u"UploadMaterialTrackDatabaseData,AbortingRequest,NewInputParameters,Producing,Standby"},
    {u"PHASE_INSTRUCTION", u"BOOL[32] Status;BOOL EN,ER,PC,IP,WA,ABORT;INT ERR,EXERR"},
    {u"PID",
     u"DINT CTL;"
     u"REAL SP,KP,KI,KD,BIAS,MAXS,MINS,DB,SO,MAXO,MINO,UPD,PV,ERR,OUT,PVH,PVL,DVP,DVN,PVDB,"
     u"DVDB,MAXI,MINI,TIE,MAXCV,MINCV,MINTIE,MAXTIE;"
     u"REAL[17] DATA;"
     u"BOOL EN,CT,CL,PVT,DOE,SWM,CA,MO,PE,NDF,NOBC,NOZC,INI,SPOR,OLL,OLH,EWD,DVNA,DVPA,PVLA,PVHA"},
    {u"PIDE_AUTOTUNE", u""},
    {u"PID_ENHANCED", u""},
    {u"POSITION_PROP", u""},
    {u"PROP_INT", u""},
    {u"PULSE_MULTIPLIER", u""},
    {u"RAMP_SOAK", u""},
    {u"RATE_LIMITER", u""},
    {u"REDUNDANT_INPUT", u""},
    {u"REDUNDANT_OUTPUT", u""},
    {u"SCALE",
     u"BOOL EnableIn;REAL In,InRawMax,InRawMin,InEUMax,InEUMin;BOOL Limiting,EnableOut;"
     u"REAL Out;BOOL MaxAlarm,MinAlarm;DINT Status;BOOL InstructFault,InRawRangeInv"},
    {u"SEC_ORDER_CONTROLLER", u""},
    {u"SELECT", u""},
    {u"SELECTABLE_NEGATE", u""},
    {u"SELECTED_SUMMER", u""},
    {u"SELECT_ENHANCED", u""},
    {u"SERIAL_PORT_CONTROL", u"DINT LEN,POS,ERROR;BOOL EN,EU,DN,EM,ER,UL,RN,FD"},
    {u"SFC_ACTION", u"BOOL[32] Status;BOOL A,Q;DINT PRE,T,Count"},
    {u"SFC_STEP",
     u"BOOL[32] Status;BOOL X,FS,SA,LS,DN,OV,AlarmEn,AlarmLow,AlarmHigh,Reset;"
     u"DINT PRE,T,TMax,Count,LimitLow,LimitHigh"},
    {u"SFC_STOP", u"BOOL[32] Status;BOOL X,Reset;DINT Count"},
    {u"SPLIT_RANGE", u""},
    {u"STRING", u"DINT LEN;SINT[82] DATA"},
    {u"S_CURVE", u""},
    {u"TIMER", u"DINT PRE,ACC;BOOL EN,TT,DN"},
    {u"TOTALIZER", u""},
    {u"TWO_HAND_RUN_STATION", u""},
    {u"UP_DOWN_ACCUM", u""},
};

// The constructor compares each row's name with this one, so exactly the row of this name is
// marked as belonging to the string family.
constexpr std::u16string_view kStringEntry = u"STRING";

// Guards the one build. If the constructor throws, the flag stays unset and the next
// ImportCatalogue tries again.
std::once_flag g_catalogueBuilt;
// Owns the catalogue. It is assigned only inside the guarded build and never reset, so references
// and pointers handed out stay valid until the program's static objects are destroyed.
std::unique_ptr<StructCatalogue> g_catalogue;
// A second way to the same object for readers that do not pass through the once flag. Reading
// g_catalogue directly from such a thread would race with its assignment; this pointer is either
// null or leads to a finished catalogue.
std::atomic<const StructCatalogue*> g_published{nullptr};

// The member type of a run: an atomic type, else an entry of the catalogue being built.
const LogixDataType& MemberType(std::u16string_view name, const StructCatalogue& catalogue) {
  // Atomic names are tried first, so a catalogue row with the name of an atomic type would never
  // be chosen as a member type.
  if (const LogixDataType* atomic = FindAtomicType(name)) return *atomic;
  // The result of Find is dereferenced unchecked, so each type name written in the table has to be
  // an atomic type or the name of a row. A misspelt one would dereference null while the catalogue
  // is being built.
  return *catalogue.Find(name);
}

// Cuts the text into runs at the semicolons, each run into a type and a list of names, and adds
// one member per name. For STRING, "DINT LEN;SINT[82] DATA" gives first the run "DINT LEN", adding
// LEN with 0 elements, then "SINT[82] DATA", adding DATA as SINT with 82. Nothing is trimmed, so a
// run needs exactly one blank, between type and names, and none around the commas.
void AddMembers(LogixDataType& entry, std::u16string_view text, const StructCatalogue& catalogue) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(u';'), text.size());
    std::u16string_view run = text.substr(0, end);
    // The last run has no semicolon, so end equals the size and end + 1 would go past it;
    // remove_prefix with more than the size is undefined behaviour.
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::size_t blank = run.find(u' ');
    std::u16string_view type = run.substr(0, blank);
    // Relies on the blank being there. Without one, npos + 1 wraps to 0, nothing is removed, and
    // the type text would also be read as the first member name.
    run.remove_prefix(blank + 1);
    std::uint32_t elements = 0;
    if (const std::size_t open = type.find(u'['); open != std::u16string_view::npos) {
      kit::TextCursor cursor(type.substr(open + 1));
      // The cursor starts just after the bracket, at "82]" for "SINT[82]". If no number can be
      // read the count becomes 0, the value that a run without brackets passes.
      elements = static_cast<std::uint32_t>(cursor.Number().value_or(0));
      // The brackets are cut off before the lookup, because both atomic types and rows are known
      // by their bare names.
      type = type.substr(0, open);
    }
    // The type found may not have its own members yet: EXT_ROUTINE_CONTROL is filled before
    // EXT_ROUTINE_PARAMETERS, so AddMember is handed that type while it is still empty.
    const LogixDataType& memberType = MemberType(type, catalogue);
    while (!run.empty()) {
      const std::size_t comma = std::min(run.find(u','), run.size());
      // The type and the element count hold for every name of the run. TIMER's "DINT PRE,ACC"
      // makes two calls that differ only in the name.
      entry.AddMember(memberType, run.substr(0, comma), elements);
      run.remove_prefix(std::min(comma + 1, run.size()));
    }
  }
}

}  // namespace

// Every entry exists before members are added, so that a member may be of any entry's type.
StructCatalogue::StructCatalogue() {
  for (std::size_t i = 0; i < kCatalogueEntries; ++i) {
    m_entries[i] = LogixDataType::BuiltIn(kEntries[i].name, 0, 0, -1);
    // Set in the first pass, so the mark is already there when another row, such as MESSAGE, takes
    // STRING as a member type.
    m_entries[i]->SetStringFamily(kEntries[i].name == kStringEntry);
  }
  // Passing the unfinished object is possible because AddMembers uses it only for Find, and Find
  // needs nothing but the entries created above.
  for (std::size_t i = 0; i < kCatalogueEntries; ++i) AddMembers(*m_entries[i], kEntries[i].members, *this);
}

// A linear search that returns the first entry of that name, or null when there is none. The
// catalogue keeps ownership of the entry.
const LogixDataType* StructCatalogue::Find(std::u16string_view name) const {
  for (const auto& entry : m_entries) {
    // The null test lets the search pass over slots that have not been filled.
    if (entry != nullptr && entry->Name() == name) return entry.get();
  }
  return nullptr;
}

// Builds the catalogue on the first call. Threads that arrive during the build wait in call_once
// until it ends, and later calls only return the reference.
const StructCatalogue& ImportCatalogue() {
  std::call_once(g_catalogueBuilt, [] {
    g_catalogue = std::make_unique<StructCatalogue>();
    // Must come after the assignment, when the constructor has finished. The release store pairs
    // with the acquire load in BuiltCatalogue, so a thread that sees the pointer also sees all the
    // entries and members behind it.
    g_published.store(g_catalogue.get(), std::memory_order_release);
  });
  return *g_catalogue;
}

// Returns null until some ImportCatalogue call has completed the build, so callers have to handle
// that case. It neither waits for a build in progress nor begins one.
const StructCatalogue* BuiltCatalogue() { return g_published.load(std::memory_order_acquire); }

}  // namespace nx::cipnet

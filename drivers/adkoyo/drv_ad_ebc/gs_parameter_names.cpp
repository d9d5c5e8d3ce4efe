/*
 * Holds the parameter names of the drives in one table per group and finds them by group and
 * number. A name's position in its table is its parameter number, so an entry put in or taken out
 * renumbers all that follow; unused numbers are held by empty entries. GroupOf picks the table for
 * GsNameOf and GsGroupName, and GsGeneratedType looks up type exceptions in a small table of its
 * own. Everything is constant data, so returned pointers and views stay valid while the program
 * runs.
 */
#include "drivers/adkoyo/drv_ad_ebc/gs_parameter_names.h"

#include <array>
#include <span>

#include "common/values/datatype.h"

namespace nx::ebc {
namespace {

// P00.00 to P00.07, without gaps. An entry that gives no model bits takes the default,
// kEveryModel.
constexpr GsParameterName kP00Names[] = {
    {u"Motor_Nameplate_Voltage"},
    {u"Motor_Nameplate_Amps"},
    {u"Motor_Base_Frequency"},
    {u"Motor_Base_RPM"},
    {u"Motor_Max_RPM"},
    {u"Motor_Auto_Detection"},
    {u"Motor_Line_to_Line_Resistance_R1"},
    {u"Motor_No_Load_Current"},
};

// The two empty entries hold P01.15 and P01.16, which keeps Skip_Frequency_Band at 17. DC
// injection has a current level at 18 for two models and a voltage level at 19 for the third, so
// each model gets exactly one of them.
constexpr GsParameterName kP01Names[] = {
    {u"Stop_Methods"},
    {u"Acceleration_Time_1"},
    {u"Deceleration_Time_1"},
    {u"Accel_S_Curve"},
    {u"Decel_S_Curve"},
    {u"Acceleration_Time_2"},
    {u"Deceleration_Time_2"},
    {u"Select_Method_To_Use_2nd_Accel_Decel"},
    {u"Accel_1_to_Accel_2_Frequency_Transition"},
    {u"Decel_1_to_Decel_2_Frequency_Transition"},
    {u"Skip_Frequency_1"},
    {u"Skip_Frequency_2"},
    {u"Skip_Frequency_3"},
    {u"Skip_Frequency_4", kGen3},
    {u"Skip_Frequency_5", kGen3},
    {},
    {},
    {u"Skip_Frequency_Band"},
    {u"DC_Injection_Current_Level", kGen2 | kGen3},
    {u"DC_Injection_Voltage_Level", kGen1},
    {u"DC_Injection_During_Start_Up"},
    {u"DC_Injection_During_Stopping"},
    {u"Start_Point_For_DC_Injection"},
};

// P02.02 and P02.03 are generated for different pairs of models; only kGen3 gets both. P02.03 also
// has a row in kGeneratedTypes, which must follow if its number changes.
constexpr GsParameterName kP02Names[] = {
    {u"Volts_Hertz_Settings"},
    {u"Slip_Compensation"},
    {u"Auto_Torque_Boost", kGen2 | kGen3},
    {u"Torque_Compensation_Time_Constant", kGen1 | kGen3},
    {u"Mid_Point_Frequency"},
    {u"Mid_Point_Voltage"},
    {u"Min_Output_Frequency"},
    {u"Min_Output_Voltage"},
    {u"PWM_Carrier_Frequency"},
    {},
    {u"Control_Mode"},
};

// Inputs DI3 to DI11 stand at their number less one, since DI1 and DI2 share P03.01. The empty
// entries hold 15 and 21 to 29, so that the last two names fall on P03.30 and P03.31.
constexpr GsParameterName kP03Names[] = {
    {u"Source_Of_Operation_Command"},
    {u"Multi_Function_Input_Terminals_DI1_2"},
    {u"Multi_Function_Input_DI3"},
    {u"Multi_Function_Input_DI4"},
    {u"Multi_Function_Input_DI5", kGen2 | kGen3},
    {u"Multi_Function_Input_DI6", kGen2 | kGen3},
    {u"Multi_Function_Input_DI7", kGen3},
    {u"Multi_Function_Input_DI8", kGen3},
    {u"Multi_Function_Input_DI9", kGen3},
    {u"Multi_Function_Input_DI10", kGen3},
    {u"Multi_Function_Input_DI11", kGen3},
    {u"Multi_Function_Output_Terminal_1_Relay_Output"},
    {u"Multi_Function_Output_Terminal_2_DO1", kGen2 | kGen3},
    {u"Multi_Function_Output_Terminal_3_DO2", kGen3},
    {u"Multi_Function_Output_Terminal_3_DO3", kGen3},
    {},
    {u"Desired_Frequency_1"},
    {u"Desired_Current"},
    {u"PID_Deviation_Level"},
    {u"PID_Deviation_Time"},
    {u"Desired_Frequency_2"},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {u"Frequency_Output_Multiplying_Factor"},
    {u"Second_Source_Of_Operation_Command"},
};

// The five empty entries hold P04.06 to P04.10 and put the analog output at 11 and 12.
constexpr GsParameterName kP04Names[] = {
    {u"Source_Of_Frequncy_Command"},
    {u"Analog_Input_1_Offset_Polarity"},
    {u"Analog_Input_1_Offset"},
    {u"Analog_Input_1_Gain"},
    {u"Analog_Input_1_Reverse_Motion_Enable"},
    {u"Loss_of_ACI_1_Signal"},
    {},
    {},
    {},
    {},
    {},
    {u"Analog_Output_Signal"},
    {u"Analog_Output_Gain"},
    {u"Second_Source_Of_Frequency_Command"},
    {u"Second_Frequency_Command_Offset_Polarity"},
    {u"Second_Frequency_Command_Offset"},
    {u"Second_Frequency_Command_Gain"},
    {u"Trim_Reference_Frequency"},
    {u"Trim_Mode_Select"},
};

// Multi_Speed_n is P05.n, with Jog in place 0.
constexpr GsParameterName kP05Names[] = {
    {u"Jog"},
    {u"Multi_Speed_1"},
    {u"Multi_Speed_2"},
    {u"Multi_Speed_3"},
    {u"Multi_Speed_4"},
    {u"Multi_Speed_5"},
    {u"Multi_Speed_6"},
    {u"Multi_Speed_7"},
    {u"Multi_Speed_8"},
    {u"Multi_Speed_9"},
    {u"Multi_Speed_10"},
    {u"Multi_Speed_11"},
    {u"Multi_Speed_12"},
    {u"Multi_Speed_13"},
    {u"Multi_Speed_14"},
    {u"Multi_Speed_15"},
};

// The eleven empty entries hold P06.19 to P06.29. Startup_Line_Lockout is then P06.30, and the
// fault records run from the present one at 31 to the sixth at 36.
constexpr GsParameterName kP06Names[] = {
    {u"Electronic_Thermal_Overload_Relay"},
    {u"Auto_Restart_After_Fault"},
    {u"Momentary_Power_Loss"},
    {u"Reverse_Operation_Inhibit"},
    {u"Auto_Voltage_Regulation"},
    {u"Over_Voltage_Trip_Prevention"},
    {u"Auto_Adjustable_Accel_Decel"},
    {u"Over_Torque_Detection_Mode"},
    {u"Over_Torque_Detection_Level"},
    {u"Over_Torque_Detection_Time"},
    {u"Over_Current_Stall_Prevention_During_Acceleration"},
    {u"Over_Current_Stall_Prevention_During_Operation"},
    {u"Maximum_Allowable_Power_Loss_Time"},
    {u"Base_Block_Time_For_Speed_Search"},
    {u"Maximum_Speed_Search_Current_Level"},
    {u"Upper_Bound_Of_Output_Frequency"},
    {u"Lower_Bound_Of_Output_Frequency"},
    {u"Over_Voltage_Stall_Prevention_Level", kGen3},
    {u"Braking_Voltage_Level", kGen3},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {u"Startup_Line_Lockout"},
    {u"Present_Fault_Record"},
    {u"Second_Most_Recent_Fault_Record"},
    {u"Third_Most_Recent_Fault_Record"},
    {u"Fourth_Most_Recent_Fault_Record"},
    {u"Fifth_Most_Recent_Fault_Record"},
    {u"Sixth_Most_Recent_Fault_Record"},
};

// PID_Multi_Setpoint_n is P07.(10+n): setpoint 1 at 11, setpoint 7 at 17. Empty entries hold 7 to
// 9 and 18 to 19.
constexpr GsParameterName kP07Names[] = {
    {u"Input_Terminals_For_PID_Feeback"},
    {u"PV_100Percent_Value"},
    {u"PID_Setpoint_Source"},
    {u"PID_Feedback_Gain", kGen3},
    {u"PID_Setpoint_Offset_Polarity", kGen3},
    {u"PID_Setpoint_Offset", kGen3},
    {u"PID_Setpoint_Gain", kGen3},
    {},
    {},
    {},
    {u"Keypad_PID_Setpoint"},
    {u"PID_Multi_Setpoint_1"},
    {u"PID_Multi_Setpoint_2"},
    {u"PID_Multi_Setpoint_3"},
    {u"PID_Multi_Setpoint_4"},
    {u"PID_Multi_Setpoint_5"},
    {u"PID_Multi_Setpoint_6"},
    {u"PID_Multi_Setpoint_7"},
    {},
    {},
    {u"Proportional_Control"},
    {u"Integral_Control"},
    {u"Derivative_Control"},
    {u"Upper_Bound_For_Integral_Control"},
    {u"Derivative_Filter_Time_Constant"},
    {u"PID_Output_Frequency_Limit"},
    {u"Feedback_Signal_Detection_Time"},
    {u"PID_Feedback_Loss"},
    {u"PID_Feedback_Loss_Preset_Speed"},
};

// P08.00 to P08.02; a higher number is past the end and gives null.
constexpr GsParameterName kP08Names[] = {
    {u"User_Defined_Display_Function"},
    {u"Frequency_Scale_Factor"},
    {u"Backlight_Timer"},
};

// Block_Transfer_Parameter_n is P09.(10+n), and those from 11 on, at 21 to 25, are not generated
// for kGen1. The seven empty entries after JOG_Command hold 32 to 38, which puts Firmware_Version
// at 39.
constexpr GsParameterName kP09Names[] = {
    {u"Communication_Address"},
    {u"Transmission_Speed"},
    {u"Communication_Protocol"},
    {u"Transmission_Fault_Treatment"},
    {u"Time_Out_Detection"},
    {u"Time_Out_Duration"},
    {},
    {u"Parameter_Lock"},
    {u"Restore_To_Default"},
    {},
    {},
    {u"Block_Transfer_Parameter_1"},
    {u"Block_Transfer_Parameter_2"},
    {u"Block_Transfer_Parameter_3"},
    {u"Block_Transfer_Parameter_4"},
    {u"Block_Transfer_Parameter_5"},
    {u"Block_Transfer_Parameter_6"},
    {u"Block_Transfer_Parameter_7"},
    {u"Block_Transfer_Parameter_8"},
    {u"Block_Transfer_Parameter_9"},
    {u"Block_Transfer_Parameter_10"},
    {u"Block_Transfer_Parameter_11", kGen2 | kGen3},
    {u"Block_Transfer_Parameter_12", kGen2 | kGen3},
    {u"Block_Transfer_Parameter_13", kGen2 | kGen3},
    {u"Block_Transfer_Parameter_14", kGen2 | kGen3},
    {u"Block_Transfer_Parameter_15", kGen2 | kGen3},
    {u"RS485_Speed_Reference"},
    {u"RUN_Command"},
    {u"Direction_Command"},
    {u"External_Fault"},
    {u"Fault_Reset"},
    {u"JOG_Command"},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {u"Firmware_Version"},
    {u"Keypad_UPLOAD_DOWNLOAD", kGen3},
    {u"GS_Series_Number"},
    {u"Manufacturer_Model_Information"},
};

// Proportional_Control and Integral_Control also occur in P07, so a name tells parameters apart
// only together with its group.
constexpr GsParameterName kP10Names[] = {
    {u"Encoder_Pulse_Per_Revolution"},
    {u"Encoder_Type_Input"},
    {u"Proportional_Control"},
    {u"Integral_Control"},
    {u"Speed_Control_Output_Speed_Limit"},
    {u"Encoder_Loss_Detection"},
};

// ST00.00 to ST00.18, with 14, 15 and 17 empty. These are reached through kStatusGroup, not
// through a place in kGroups.
constexpr GsParameterName kStatusNames[] = {
    {u"Status_Monitor_1"},
    {u"Status_Monitor_2"},
    {u"Frequency_Command_F"},
    {u"Output_Frequency_H"},
    {u"Output_Current_A"},
    {u"DC_BUS_Voltage_U"},
    {u"Output_Voltage_E"},
    {u"Motor_RPM"},
    {u"Scale_Frequency_Low"},
    {u"Scale_Frequency_High"},
    {u"Power_Factor_Angle", kGen2 | kGen3},
    {u"Percent_Load"},
    {u"PID_Setpoint", kGen2 | kGen3},
    {u"PID_Feedback_Signal", kGen2 | kGen3},
    {},
    {},
    {u"Software_Version"},
    {},
    {u"Serial_Status"},
};

struct GsGroup {
  std::u16string_view name;
  // A view of one of the arrays above; its size is the first number the group does not have.
  std::span<const GsParameterName> parameters;  // by number
};

// The place in this array is the group number, so the order must stay P00 to P10.
constexpr std::array<GsGroup, 11> kGroups{{
    {u"P00_Motor", kP00Names},
    {u"P01_Ramps", kP01Names},
    {u"P02_Volts_Hertz", kP02Names},
    {u"P03_Digital", kP03Names},
    {u"P04_Analog", kP04Names},
    {u"P05_Presets", kP05Names},
    {u"P06_Protection", kP06Names},
    {u"P07_PID", kP07Names},
    {u"P08_Display", kP08Names},
    {u"P09_Communications", kP09Names},
    {u"P10_Encoder_Feedback", kP10Names},
}};
constexpr GsGroup kStatus{u"ST00_Status", kStatusNames};

// The parameters whose generated tags take another type than their address's default on
// some models.
struct GsGeneratedTypeRow {
  int group = 0;
  int number = 0;
  // Bits of the models the row applies to; the default 0 matches none.
  std::uint8_t models = 0;
  int type = DATATYPE_DEFAULT;
};
constexpr GsGeneratedTypeRow kGeneratedTypes[] = {
    {2, 3, kGen1, DATATYPE_WORD},  // a GS1 drive's torque compensation time constant: a plain register
};

// The status group is tested first because its number, -1, would fail the range check. Groups 0 to
// 10 index kGroups; 11 or -2 gives null.
const GsGroup* GroupOf(int group) {
  if (group == kStatusGroup) return &kStatus;
  return group >= 0 && group < static_cast<int>(kGroups.size()) ? &kGroups[static_cast<std::size_t>(group)] : nullptr;
}

}  // namespace

// Does not look at `generatedFor`: GsNameOf(1, 19) returns the kGen1 voltage level whatever the
// drive, and the caller must test the model bits.
const GsParameterName* GsNameOf(int group, int number) {
  const GsGroup* found = GroupOf(group);
  // The sign is checked before the cast, which would turn a negative number into a huge index.
  if (found == nullptr || number < 0 || static_cast<std::size_t>(number) >= found->parameters.size()) return nullptr;
  const GsParameterName& name = found->parameters[static_cast<std::size_t>(number)];
  // An empty entry counts as missing, so P01.15 gives null just as P01.23, past the end, does.
  return name.name.empty() ? nullptr : &name;
}

std::u16string_view GsGroupName(int group) {
  const GsGroup* found = GroupOf(group);
  return found != nullptr ? found->name : std::u16string_view();
}

// The first matching row wins. For P02.03, kGen1 gives DATATYPE_WORD; kGen3 shares no bit with the
// row (4 & 1 is 0) and gets `type` back.
int GsGeneratedType(std::uint8_t model, int group, int number, int type) {
  for (const GsGeneratedTypeRow& row : kGeneratedTypes) {
    if (row.group == group && row.number == number && (row.models & model) != 0) return row.type;
  }
  return type;
}

}  // namespace nx::ebc

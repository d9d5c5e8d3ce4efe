/*
 * Holds what the driver knows of the controller's data: one row per parameter and one entry per
 * status bit, all constant. The lookups hand out pointers and references into these tables, and
 * the small predicates classify a row that a caller has already found. A row is identified by
 * variable type and address together; neither is enough, as address 0005 exists under C0, C1, C3
 * and SV. FindParameter and StatusBitAt do not look at the model, so a caller has to test the
 * entry's model set with HasModel.
 */
#include "drivers/ab_pccc/tempctl/parameters.h"

#include <array>

#include "drivers/kit/text/text_cursor.h"

namespace nx::tempctl {
namespace {

// The controller's parameters in address order within each variable type.
constexpr auto kParameters = std::to_array<Parameter>({
    {u"C0", 0x0000, u"Process_Value", false, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Operation},
    {u"C0", 0x0001, u"Status", false, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Operation},
    {u"C0", 0x0002, u"Internal_Set_Point", false, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Operation},
    {u"C0", 0x0003, u"Heater_Current_Monitor", false, kAllButTc32, DATATYPE_FLOAT, Allowed::Numbers, 0,
     Group::Operation},
    {u"C0", 0x0004, u"MV_Monitor_OUT_1", false, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Operation},
    {u"C0", 0x0005, u"MV_Monitor_OUT_2", false, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Operation},
    {u"C0", 0x0006, u"Heater_Current_2_Monitor", false, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 0,
     Group::Operation},
    {u"C0", 0x0007, u"Leakage_Current_1_Monitor", false, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 0,
     Group::Operation},
    {u"C0", 0x0008, u"Leakage_Current_2_Monitor", false, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 0,
     Group::Operation},
    {u"C0", 0x0009, u"Soak_Time_Remain_Monitor", false, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1,
     Group::Operation},
    {u"C1", 0x0000, u"Operation_Adj_Protect", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Protect},
    {u"C1", 0x0001, u"Initial_Set_Comm_Protect", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Protect},
    {u"C1", 0x0002, u"Setup_Change_Protect", true, kAllModels, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Protect},
    {u"C1", 0x0003, u"Set_Point", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Operation},
    {u"C1", 0x0004, u"Alarm_Value_1", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Operation},
    {u"C1", 0x0005, u"Upper_Limit_Alarm_1", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Operation},
    {u"C1", 0x0006, u"Lower_Limit_Alarm_1", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Operation},
    {u"C1", 0x0007, u"Alarm_Value_2", true, kAllButTc32, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Operation},
    {u"C1", 0x0008, u"Upper_Limit_Alarm_2", true, kAllButTc32, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Operation},
    {u"C1", 0x0009, u"Lower_Limit_Alarm_2", true, kAllButTc32, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Operation},
    {u"C1", 0x000A, u"Alarm_Value_3", true, kTc8AndEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Operation},
    {u"C1", 0x000B, u"Upper_Limit_Alarm_3", true, kTc8AndEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1,
     Group::Operation},
    {u"C1", 0x000C, u"Lower_Limit_Alarm_3", true, kTc8AndEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1,
     Group::Operation},
    {u"C1", 0x000D, u"Heater_Burnout_Detection", true, kAllButTc32, DATATYPE_FLOAT, Allowed::Numbers, 0,
     Group::Adjustment},
    {u"C1", 0x000E, u"Set_Point_0", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Adjustment},
    {u"C1", 0x000F, u"Set_Point_1", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Adjustment},
    {u"C1", 0x0010, u"Set_Point_2", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Adjustment},
    {u"C1", 0x0011, u"Set_Point_3", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Adjustment},
    {u"C1", 0x0012, u"Temp_Input_Shift", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Adjustment},
    {u"C1", 0x0013, u"Upp_Lim_Temp_Input_Shift", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 0,
     Group::Adjustment},
    {u"C1", 0x0014, u"Low_Lim_Temp_Input_Shift", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 0,
     Group::Adjustment},
    {u"C1", 0x0015, u"Proportional_Band", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Adjustment},
    {u"C1", 0x0016, u"Integral_Time", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Adjustment},
    {u"C1", 0x0017, u"Derivative_Time", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Adjustment},
    {u"C1", 0x0018, u"Cooling_Coefficient", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 1, Group::Adjustment},
    {u"C1", 0x0019, u"Dead_Band", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 2, Group::Adjustment},
    {u"C1", 0x001A, u"Manual_Reset_Value", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Adjustment},
    {u"C1", 0x001B, u"Hysteresis_OUT_1", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 2, Group::Adjustment},
    {u"C1", 0x001C, u"Hysteresis_OUT_2", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 2, Group::Adjustment},
    {u"C1", 0x001D, u"Heater_Burnout_2_Detection", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 0,
     Group::Adjustment},
    {u"C1", 0x001E, u"HS_Alarm_1", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Adjustment},
    {u"C1", 0x001F, u"HS_Alarm_2", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Adjustment},
    {u"C1", 0x0020, u"Soak_Time", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Adjustment},
    {u"C1", 0x0021, u"Wait_Band", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 2, Group::Adjustment},
    {u"C1", 0x0022, u"MV_at_Stop", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Adjustment},
    {u"C1", 0x0023, u"MV_at_PV_Error", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Adjustment},
    {u"C1", 0x0024, u"Manual_Manipulated_Variable", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 0,
     Group::Adjustment},
    {u"C1", 0x0025, u"SP_Ramp_Set_Value", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Adjustment},
    {u"C1", 0x0026, u"MV_Upper_Limit", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Adjustment},
    {u"C1", 0x0027, u"MV_Lower_Limit", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Adjustment},
    {u"C1", 0x0028, u"Move_Protect_Group", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Protect},
    {u"C1", 0x0029, u"Password_Move2Protect_Group", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1,
     Group::Protect},
    {u"C1", 0x002A, u"Parameter_Mask_Enable", true, kEnhanced, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Protect},
    {u"C3", 0x0000, u"Input_Type", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x0001, u"Scaling_Upp_Limit", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Initial},
    {u"C3", 0x0002, u"Scaling_Low_Limit", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Initial},
    {u"C3", 0x0003, u"Decimal_Point", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x0004, u"Cels_Fahr_Select", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x0005, u"SP_Upp_Limit", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Initial},
    {u"C3", 0x0006, u"SP_Low_Limit", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Initial},
    {u"C3", 0x0007, u"PID_OnOff_Select", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x0008, u"Std_HeatCool_Select", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x0009, u"Self_Tuning", true, kAllModels, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x000A, u"Control_Period_OUT_1", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x000B, u"Control_Period_OUT_2", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x000C, u"Direct_Reverse_Select", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x000D, u"AlarmType_1", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x000E, u"AlarmType_2", true, kAllButTc32, DATATYPE_DWORD, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x000F, u"AlarmType_3", true, kTc8AndEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x0010, u"Comm_Unit_Number", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Communication},
    {u"C3", 0x0011, u"Baud_Rate", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Communication},
    {u"C3", 0x0012, u"Comm_Data_Length", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Communication},
    {u"C3", 0x0013, u"Comm_Stop_Bit", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Communication},
    {u"C3", 0x0014, u"Comm_Parity", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Communication},
    {u"C3", 0x0015, u"Number_MultiSP_Uses", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0016, u"Event_Input_Assignment_1", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0017, u"Event_Input_Assignment_2", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x001A, u"Multi_SP", true, kAllModels, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x001B, u"Spare/SP_Ramp_Time_Unit", true, kAllModels, DATATYPE_LONG, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x001C, u"SP_Ramp_Set_Value", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Advanced},
    {u"C3", 0x001D, u"Standby_Seq_Reset_Method", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x001E, u"Alarm_1_Open_In_Alarm", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x001F, u"Alarm_1_Hysteresis", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 2, Group::Advanced},
    {u"C3", 0x0020, u"Alarm_2_Open_In_Alarm", true, kAllButTc32, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0021, u"Alarm_2_Hysteresis", true, kAllButTc32, DATATYPE_FLOAT, Allowed::Numbers, 2, Group::Advanced},
    {u"C3", 0x0022, u"Alarm_3_Open_In_Alarm", true, kTc8AndEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0023, u"Alarm_3_Hysteresis", true, kTc8AndEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 2, Group::Advanced},
    {u"C3", 0x0024, u"HBA_Used", true, kAllButTc32, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0025, u"Heater_Burnout_Latch", true, kAllButTc32, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0026, u"Heater_Burnout_Hysteresis", true, kAllButTc32, DATATYPE_FLOAT, Allowed::Numbers, 0,
     Group::Advanced},
    {u"C3", 0x0027, u"ST_Stable_Range", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Advanced},
    {u"C3", 0x0028, u"Alpha", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 1, Group::Advanced},
    {u"C3", 0x0029, u"MV_Upper_Limit", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Advanced},
    {u"C3", 0x002A, u"MV_Lower_Limit", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Advanced},
    {u"C3", 0x002B, u"Input_Digital_Filter", true, kAllModels, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Advanced},
    {u"C3", 0x002C, u"Additional_PV_Display", true, kAllModels, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x002D, u"MV_Display", true, kAllModels, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x002E, u"Auto_Return_Display_Mode", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x002F, u"Alarm_1_Latch", true, kAllModels, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0030, u"Alarm_2_Latch", true, kAllButTc32, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0031, u"Alarm_3_Latch", true, kTc8AndEnhanced, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0032, u"Protect_Level_Move_Time", true, kAllModels, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0033, u"Input_Error_Output", true, kAllModels, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0034, u"Cold_Junction_Comp_Method", true, kAllModels, DATATYPE_BOOLEAN, Allowed::Any, -1,
     Group::Advanced},
    {u"C3", 0x0035, u"MB_Cmd_Logic_Switching_1", true, kAllModels, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0036, u"PV_Color_Change_2", true, kTc16AndEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0037, u"PV_Stable_Band_2", true, kTc16AndEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 2, Group::Advanced},
    {u"C3", 0x0038, u"Alarm_1_ON_Delay", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Advanced},
    {u"C3", 0x0039, u"Alarm_2_ON_Delay", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Advanced},
    {u"C3", 0x003A, u"Alarm_3_ON_Delay", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Advanced},
    {u"C3", 0x003B, u"Alarm_1_OFF_Delay", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Advanced},
    {u"C3", 0x003C, u"Alarm_2_OFF_Delay", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Advanced},
    {u"C3", 0x003D, u"Alarm_3_OFF_Delay", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Advanced},
    {u"C3", 0x003E, u"Transfer_Output_Type", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x003F, u"Transfer_Output_Upper_Limit", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1,
     Group::Initial},
    {u"C3", 0x0040, u"Transfer_Output_Lower_Limit", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1,
     Group::Initial},
    {u"C3", 0x0041, u"Linear_Current_Output", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x0042, u"Input_Shift_Type", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0043, u"MV_at_Stop_Error_Add", true, kEnhanced, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0044, u"Auto_Manual_Switch_Display_Add", true, kEnhanced, DATATYPE_BOOLEAN, Allowed::Any, -1,
     Group::Advanced},
    {u"C3", 0x0045, u"RT", true, kEnhanced, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0046, u"HS_Alarm", true, kEnhanced, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0047, u"HS_Alarm_Latch", true, kEnhanced, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0048, u"HS_Alarm_Hysteresis", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 0, Group::Advanced},
    {u"C3", 0x0049, u"LBA_Detection_Time", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, -1, Group::Advanced},
    {u"C3", 0x004A, u"LBA_Function_Group", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 2, Group::Advanced},
    {u"C3", 0x004B, u"LBA_Band", true, kEnhanced, DATATYPE_FLOAT, Allowed::Numbers, 2, Group::Advanced},
    {u"C3", 0x004C, u"Protocol_Setting", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Communication},
    {u"C3", 0x004D, u"Send_Data_Wait_Time", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Communication},
    {u"C3", 0x004E, u"Control_Output_1_Assignment", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x004F, u"Control_Output_2_Assignment", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0050, u"Alarm_1_Assignment", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0051, u"Alarm_2_Assignment", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0052, u"Display_Character_Switch", true, kEnhanced, DATATYPE_BOOLEAN, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0053, u"Program_Pattern", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Initial},
    {u"C3", 0x0054, u"Soak_Time_Units", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0055, u"Alarm_SP_Selection", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"C3", 0x0056, u"Alarm_3_Assignment", true, kEnhanced, DATATYPE_DWORD, Allowed::Any, -1, Group::Advanced},
    {u"SV", 0x0001, u"RUN_STOP", true, kAllModels, DATATYPE_BYTE, Allowed::Byte, -1, Group::Services},
    {u"SV", 0x0002, u"MULTI_SP_SELECT", true, kAllModels, DATATYPE_BYTE, Allowed::Byte, -1, Group::Services},
    {u"SV", 0x0003, u"AUTOTUNE_EXEC_CANCEL", true, kAllModels, DATATYPE_BYTE, Allowed::Byte, -1, Group::Services},
    {u"SV", 0x0005, u"SAVE_SETUP_AREA_0_AND_1_CHANGES", true, kAllModels, DATATYPE_BYTE, Allowed::Byte, -1,
     Group::Services},
    {u"SV", 0x0006, u"RESET_AND_MOVE2_SETUP_AREA_0", true, kAllModels, DATATYPE_BYTE, Allowed::Byte, -1,
     Group::Services},
    {u"SV", 0x0007, u"MOVE2_SETUP_AREA_1", true, kAllModels, DATATYPE_BYTE, Allowed::Byte, -1, Group::Services},
    {u"SV", 0x0008, u"MOVE2_PROTECT_LEVEL", true, kAllModels, DATATYPE_BYTE, Allowed::Byte, -1, Group::Services},
    {u"SV", 0x0009, u"AUTO_MANUAL_SWITCH", true, kEnhanced, DATATYPE_BYTE, Allowed::Byte, -1, Group::Services},
    {u"SV", 0x000B, u"PARAMETER_INITIALIZATION", true, kEnhanced, DATATYPE_BYTE, Allowed::Byte, -1, Group::Services},
    {u"SV", 0x0011, u"PROGRAM_START", true, kEnhanced, DATATYPE_BYTE, Allowed::Byte, -1, Group::Services},
    {u"SV", 0x0503, u"READ_CONTROLLER_ATTRIBUTES", false, kEnhanced, DATATYPE_STRING, Allowed::String, -1,
     Group::Services},
});
// The count catches a row dropped or added by accident and has to change with the table: 10 rows
// of C0, 43 of C1, 85 of C3 and 11 of SV make 149. A new row needs a type and address not used
// yet, since FindParameter stops at the first match, and a default type that TakesType accepts for
// its rule, since generated tags use it. Its type must be in upper case, because the lookup
// converts only the caller's text.
static_assert(kParameters.size() == 149);

// The position is the bit number, which is also the number after the slash in a tag's address:
// Alarm_Output_1 is entry 12, so its address ends in /12. The unnamed entries hold the places of
// bits 4, 7, 18, 19, 27 and 30. Removing one would still compile, with an empty entry filled in at
// the end, but every later name would move down by one: without entry 4, Input_Error would answer
// to bit 5 rather than 6. To name one of those bits, replace its entry in place.
constexpr std::array<StatusBit, kStatusBits> kStatus{{
    {u"Heater_Overcurrent", kAllButTc32},
    {u"Heater_Current_Hold", kAllButTc32},
    {u"HB_HBA_Error", kAllButTc32},
    {u"HS_Alarm_Output_CT1", kEnhanced},
    {u"", kNoModel},
    {u"Display_Range_Exceeded", kAllModels},
    {u"Input_Error", kAllModels},
    {u"", kNoModel},
    {u"Control_Output_1", kAllModels},
    {u"Control_Output_2", kAllModels},
    {u"HB_HBA_Output", kAllButTc32},
    {u"HB_HBA_Output_CT2", kEnhanced},
    {u"Alarm_Output_1", kAllModels},
    {u"Alarm_Output_2", kAllButTc32},
    {u"Alarm_Output_3", kTc8AndEnhanced},
    {u"Program_End_Output", kEnhanced},
    {u"Event_Input_1", kEnhanced},
    {u"Event_Input_2", kEnhanced},
    {u"", kNoModel},
    {u"", kNoModel},
    {u"Write_Mode", kAllModels},
    {u"EEPROM", kAllModels},
    {u"Setup_Area", kAllModels},
    {u"AT_Execute_Cancel", kAllModels},
    {u"Run_Stop", kAllModels},
    {u"Communications_Writing", kAllModels},
    {u"Auto_Manual_Switch", kEnhanced},
    {u"", kNoModel},
    {u"Heater_Overcurrent_CT2", kEnhanced},
    {u"Heater_Current_Hold_CT2", kEnhanced},
    {u"", kNoModel},
    {u"HS_Alarm_Output_CT2", kEnhanced},
}};

}  // namespace

// Address hints and generated tags are added in the order of these rows, so moving a row changes
// that order but not what an address means. The span covers the rows of all models and stays valid
// as long as the program runs.
std::span<const Parameter> Parameters() { return kParameters; }

// Searches row by row, because the addresses have gaps (C3 goes from 0017 to 001A, SV from 0003 to
// 0005) and cannot serve as an index. The pointer refers to the constant table, so the caller must
// not free it and may keep it. A match says nothing of the model: C1:0020 is found for a TC32 too,
// although only the enhanced models have Soak_Time.
const Parameter* FindParameter(std::u16string_view variableType, std::uint16_t address) {
  // Converted once, before the loop, so that c1 and C1 find the same rows.
  const std::u16string type = kit::UpperAscii(variableType);
  for (const Parameter& parameter : kParameters) {
    // The whole type has to match, not just its start, so C10 finds nothing. The address is
    // compared first, as a number, and the text comparison runs only for the rows that share it,
    // at most four for one address.
    if (parameter.address == address && parameter.variableType == type) return &parameter;
  }
  // Null is an ordinary result for an address that no row has, such as C3:0018. GenerateTags uses
  // the status word's row without a test, so that row must stay in the table.
  return nullptr;
}

// The at() call throws std::out_of_range instead of reading past the table. A negative bit fails
// the same way, because the cast turns -1 into the largest size_t value. An unused bit is no error
// here: bit 4 gives an entry with an empty name and no model, so a caller that wants only named
// bits has to test HasModel, as GenerateTags does.
const StatusBit& StatusBitAt(int bit) { return kStatus.at(static_cast<std::size_t>(bit)); }

// The row's rule alone decides, not its default type, its access or the model. Set_Point (C1:0003)
// has Numbers, so a Float, Long or DWord tag passes and a Boolean one does not; Status (C0:0001)
// has Any, so Boolean passes too. The switch has no default case, which lets a compiler warn here
// when a value is added to Allowed.
bool TakesType(const Parameter& parameter, DATATYPE type) {
  switch (parameter.allowed) {
    // Any is narrower than it sounds: byte and string are refused. The rows with a Boolean default
    // all use this rule, since Numbers would refuse their own default.
    case Allowed::Any:
      return type == DATATYPE_BOOLEAN || type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT;
    // Every row with this rule defaults to Float, yet a tag may ask for Long or DWord instead.
    case Allowed::Numbers:
      return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT;
    // Used by the writable SV rows, and nothing wider passes: a DWord tag on SV:0001 is refused,
    // although every C3 row takes DWord.
    case Allowed::Byte:
      return type == DATATYPE_BYTE;
    // One row has this rule, READ_CONTROLLER_ATTRIBUTES at SV:0503, so a string type is accepted
    // nowhere else in the table.
    case Allowed::String:
      return type == DATATYPE_STRING;
  }
  // Reached only when the rule holds a value outside the cases above; the type is then refused.
  return false;
}

// Together with IsAttributes this splits the SV rows in two without overlap. For a C0, C1 or C3
// row both are false, so such a row is what is left when neither holds. The types in the table are
// in upper case, so a plain comparison is enough.
bool IsOperation(const Parameter& parameter) { return parameter.variableType == u"SV" && !IsAttributes(parameter); }
bool IsAttributes(const Parameter& parameter) {
  // An address means nothing without its type, so both are compared. IsOperation relies on this
  // answer: an SV row at any other address counts as an operation.
  return parameter.variableType == u"SV" && parameter.address == kAttributesAddress;
}

// Picks out the process value, the set points and the set point limits. Alarm values such as
// Alarm_Value_1 (C1:0004) and SP_Ramp_Set_Value (C1:0025) are not among them. The answer is for
// the row alone; whether a device has scaling switched on is a setting this does not look at. The
// rows are listed here by address and not marked in the table, so a new row that needs scaling has
// to be added here too, or it counts as unscaled without any error.
bool IsScaledByProcessValueScaling(const Parameter& parameter) {
  const std::uint16_t a = parameter.address;
  // Process_Value and Internal_Set_Point. Address 0001 between them is the Status word, whose bits
  // a factor would spoil, so this cannot be written as a range.
  if (parameter.variableType == u"C0") return a == 0x0000 || a == 0x0002;
  // Set_Point, then Set_Point_0 to Set_Point_3, which fill 000E to 0011 without a gap. Both bounds
  // are inclusive and neither may be widened: 000D is Heater_Burnout_Detection and 0012 is
  // Temp_Input_Shift.
  if (parameter.variableType == u"C1") return a == 0x0003 || (a >= 0x000E && a <= 0x0011);
  // SP_Upp_Limit and SP_Low_Limit. Scaling_Upp_Limit and Scaling_Low_Limit at 0001 and 0002 are
  // left out in spite of their names.
  if (parameter.variableType == u"C3") return a == 0x0005 || a == 0x0006;
  return false;
}

// Takes the second character as a digit: C0 gives 0, C1 gives 1 and C3 gives 3. For SV the
// character is V, and 86 - 48 gives 38, which is no digit and is not reported as an error, so the
// result means something only for C rows and a caller has to rule out SV first. Every type in the
// table has two characters, which is what makes index 1 valid.
int VariableTypeDigit(const Parameter& parameter) { return parameter.variableType[1] - u'0'; }

}  // namespace nx::tempctl

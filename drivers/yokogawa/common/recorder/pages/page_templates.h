// The pieces of the recorder drivers' device page templates, in their groups: "General",
// "Time Settings", "Tagnames", "Login" and, where the driver has them, the user ID and function
// in the log-in or the "Scaling" group. Each driver joins the pieces it has and registers its
// templates (its pages/page_templates.cpp).
#pragma once

#include <array>

#include "drivers/kit/pages/page_controls.h"
#include "drivers/yokogawa/common/recorder/pages/page_ids.h"

namespace nx::yokogawa::recorder::pages {

using nx::ui::ControlTemplate;

inline constexpr WORD kLabel = 0xFFFF;
inline constexpr DWORD kList = CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL;
inline constexpr DWORD kTextEdit = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
// The password is never shown as it is typed.
inline constexpr DWORD kPasswordStyle = ES_PASSWORD | kTextEdit;
inline constexpr SIZE kRecorderPageSize{460, 330};
inline constexpr const WCHAR* kWizardCaption = u"New Device - Communications Parameters";
inline constexpr const WCHAR* kSheetCaption = u"Device Configuration";

// The "General" group's port and data handling.
inline constexpr std::array<ControlTemplate, 5> kPortControls{
    ControlTemplate{WC_BUTTON, kLabel, u"General", BS_GROUPBOX, {6, 4, 454, 102}},
    ControlTemplate{WC_STATIC, kLabel, u"&Port:", 0, {14, 24, 150, 42}},
    ControlTemplate{WC_COMBOBOX, kPortList, u"", kList, {160, 20, 320, 200}},
    ControlTemplate{WC_STATIC, kLabel, u"Data &Handling:", 0, {14, 50, 150, 68}},
    ControlTemplate{WC_COMBOBOX, kDataHandlingList, u"", kList, {160, 46, 320, 200}}};

inline constexpr auto kGeneralControls = kit::pages::Join(
    kPortControls,
    std::array<ControlTemplate, 1>{ControlTemplate{WC_STATIC, kLabel, u"Polling &Interval:", 0, {14, 76, 150, 94}}},
    kit::pages::EditWithSpin(kPollingEdit, kPollingSpin, 72),
    std::array<ControlTemplate, 1>{ControlTemplate{
        WC_BUTTON, kStartMathCheck, u"Start &math when start", kit::pages::kCheckBox, {270, 72, 450, 94}}});

// The "General" group of a driver that starts math, measuring and recording in place of a
// polling interval.
inline constexpr auto kStartControls = kit::pages::Join(
    kPortControls,
    std::array<ControlTemplate, 3>{
        ControlTemplate{
            WC_BUTTON, kStartMathCheck, u"Start M&ath when start", kit::pages::kCheckBox, {12, 74, 136, 96}},
        ControlTemplate{
            WC_BUTTON, kStartMeasuringCheck, u"Start &Measuring when start", kit::pages::kCheckBox, {140, 74, 296, 96}},
        ControlTemplate{WC_BUTTON,
                        kStartRecordingCheck,
                        u"Start &Recording when start",
                        kit::pages::kCheckBox,
                        {298, 74, 454, 96}}});

inline constexpr std::array<ControlTemplate, 6> kTimeControls{
    ControlTemplate{WC_BUTTON, kLabel, u"Time Settings", BS_GROUPBOX, {6, 106, 454, 180}},
    ControlTemplate{WC_STATIC, kLabel, u"&Date && Time:", 0, {14, 126, 150, 144}},
    ControlTemplate{WC_COMBOBOX, kDateTimeList, u"", kList, {160, 122, 320, 300}},
    ControlTemplate{WC_STATIC, kLabel, u"Date &Format:", 0, {14, 152, 150, 170}},
    ControlTemplate{WC_COMBOBOX, kDateFormatList, u"", kList, {160, 148, 320, 300}},
    ControlTemplate{WC_BUTTON, kSetClockCheck, u"Set &clock when start", kit::pages::kCheckBox, {330, 148, 450, 170}},
};

inline constexpr std::array<ControlTemplate, 3> kNamingControls{
    ControlTemplate{WC_BUTTON, kLabel, u"Tagnames", BS_GROUPBOX, {6, 184, 454, 222}},
    ControlTemplate{WC_STATIC, kLabel, u"Generate &tag database using:", 0, {14, 200, 200, 218}},
    ControlTemplate{WC_COMBOBOX, kNamingList, u"", kList, {210, 196, 450, 400}},
};

inline constexpr std::array<ControlTemplate, 5> kLoginControls{
    ControlTemplate{WC_BUTTON, kLabel, u"Login", BS_GROUPBOX, {6, 226, 454, 290}},
    ControlTemplate{WC_STATIC, kLabel, u"&Username:", 0, {14, 244, 100, 262}},
    ControlTemplate{WC_EDIT, kUserNameEdit, u"", kTextEdit, {100, 240, 220, 262}},
    ControlTemplate{WC_STATIC, kLabel, u"P&assword:", 0, {230, 244, 310, 262}},
    ControlTemplate{WC_EDIT, kPasswordEdit, u"", kPasswordStyle, {310, 240, 450, 262}},
};

// The user ID and function, inside the log-in group.
inline constexpr std::array<ControlTemplate, 4> kUserIdControls{
    ControlTemplate{WC_STATIC, kLabel, u"User &ID:", 0, {14, 268, 100, 286}},
    ControlTemplate{WC_EDIT, kUserIdEdit, u"", kTextEdit, {100, 264, 220, 286}},
    ControlTemplate{WC_STATIC, kLabel, u"User &function:", 0, {230, 268, 320, 286}},
    ControlTemplate{WC_COMBOBOX, kUserFunctionList, u"", kList, {330, 264, 450, 400}},
};

inline constexpr std::array<ControlTemplate, 3> kScalingControls{
    ControlTemplate{WC_BUTTON, kLabel, u"Scaling", BS_GROUPBOX, {6, 294, 454, 326}},
    ControlTemplate{WC_STATIC, kLabel, u"PV value &scaling method:", 0, {14, 306, 200, 324}},
    ControlTemplate{WC_COMBOBOX, kScalingList, u"", kList, {210, 302, 450, 400}},
};

}  // namespace nx::yokogawa::recorder::pages

// The controls of the Virel drivers' page templates; each driver registers its templates under
// its own dialog IDs and captions with these controls.
#pragma once

#include <array>

#include "drivers/kit/pages/page_controls.h"
#include "drivers/plc_protocols/common/virel/pages/control_ids.h"

namespace nx::virel::pages {

using kit::pages::ControlTemplate;

// Windows itself checks the clicked button and clears the others of its group, so the page needs
// no code for that.
inline constexpr DWORD kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
inline constexpr DWORD kPushButton = BS_PUSHBUTTON | WS_TABSTOP;
// Horizontal scrolling lets a path be longer than the box is wide.
inline constexpr DWORD kTextEdit = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;

// The rectangles are left, top, right and bottom: the ASCII button is 176 wide and 20 high.
// WS_GROUP on it starts the group from which DDX_Radio counts, so ASCII must stay first and RTU
// second, or the saved protocols would swap.
inline constexpr std::array<ControlTemplate, 3> kProtocolControls{{
    {WC_BUTTON, 0xFFFF, u"Protocol", BS_GROUPBOX, {10, 10, 330, 90}},
    {WC_BUTTON, kAsciiRadio, u"ASCII", kRadio | WS_GROUP, {24, 32, 200, 52}},
    {WC_BUTTON, kRtuRadio, u"RTU", kRadio, {24, 58, 200, 78}},
}};
// The radio buttons keep the IDs and order of the property template, so one page class serves
// both; only the text and positions differ.
inline constexpr std::array<ControlTemplate, 3> kProtocolWizardControls{{
    {WC_STATIC,
     0xFFFF,
     u"Virel controllers can be setup to communicate on standard Modbus networks using either of two "
     u"transmission modes: ASCII or RTU.\n\nThe mode and serial parameters must be the same for all devices on a "
     u"Modbus network.\n\nSee the online help for further details.",
     0,
     {10, 10, 330, 140}},
    {WC_BUTTON, kAsciiRadio, u"ASCII", kRadio | WS_GROUP, {24, 150, 200, 170}},
    {WC_BUTTON, kRtuRadio, u"RTU", kRadio, {24, 176, 200, 196}},
}};

// The label must come right before the edit: its Alt+P mnemonic moves the focus to the next
// control that can take it.
inline constexpr std::array<ControlTemplate, 2> kEthernetControls{{
    {WC_STATIC, 0xFFFF, u"&Port Number:", 0, {10, 12, 150, 30}},
    {WC_EDIT, kPortEdit, u"", kit::pages::kNumberEdit, {160, 10, 240, 32}},
}};
inline constexpr std::array<ControlTemplate, 3> kEthernetWizardControls{{
    {WC_STATIC,
     0xFFFF,
     u"Specify the port this device will be using.  Valid ports for this device are 0 to 65535. The default port "
     u"is 502.",
     0,
     {10, 10, 330, 60}},
    {WC_STATIC, 0xFFFF, u"&Port Number:", 0, {10, 72, 150, 90}},
    {WC_EDIT, kPortEdit, u"", kit::pages::kNumberEdit, {160, 70, 240, 92}},
}};

inline constexpr std::array<ControlTemplate, 5> kBlockLabels{{
    {WC_BUTTON, 0xFFFF, u"Discretes (8-1024 in multiples of 8)", BS_GROUPBOX, {4, 4, 330, 86}},
    {WC_STATIC, 0xFFFF, u"&Output:", 0, {14, 26, 150, 44}},
    {WC_STATIC, 0xFFFF, u"&Input:", 0, {14, 56, 150, 74}},
    {WC_BUTTON, 0xFFFF, u"Registers (1-120)", BS_GROUPBOX, {4, 96, 330, 148}},
    {WC_STATIC, 0xFFFF, u"&Holding:", 0, {14, 118, 150, 136}},
}};
// The heights 24, 54 and 116 follow the labels at 26, 56 and 118, each two units higher. When a
// label moves, its edit has to move here as well.
inline constexpr auto kBlockSizesControls = kit::pages::Join(
    kBlockLabels, kit::pages::EditWithSpin(kOutputEdit, kOutputSpin, 24),
    kit::pages::EditWithSpin(kInputEdit, kInputSpin, 54), kit::pages::EditWithSpin(kHoldingEdit, kHoldingSpin, 116));

// For a page made without the import file. One made with it exchanges kImportFileEdit, which is
// only in the template below.
inline constexpr std::array<ControlTemplate, 1> kDataEncodingControls{{
    {WC_BUTTON, kFirstWordLowCheck, u"&First word low in 32 bit data types", kit::pages::kCheckBox, {10, 10, 330, 30}},
}};
// The edit ends at 290 and the browse button starts at 296 on the same row, so widening one means
// moving the other.
inline constexpr std::array<ControlTemplate, 4> kDataEncodingImportControls{{
    {WC_BUTTON, kFirstWordLowCheck, u"&First word low in 32 bit data types", kit::pages::kCheckBox, {10, 10, 330, 30}},
    {WC_STATIC, 0xFFFF, u"&Tag import file:", 0, {10, 52, 330, 70}},
    {WC_EDIT, kImportFileEdit, u"", kTextEdit, {10, 74, 290, 96}},
    {WC_BUTTON, kImportFileBrowse, u"...", kPushButton, {296, 74, 330, 96}},
}};

}  // namespace nx::virel::pages

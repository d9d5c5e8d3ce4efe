// The tag property sheet's pages, the tag list dialog and the tag browse dialog: their
// templates, bitmaps (the general page's buttons drawn, each also greyed for its disabled
// face) and texts.
#include "platform/resources/string_table.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tree_view_messages.h"
#include "server/nexres/pictures.h"
#include "server/ui/tag_sheets/tag_sheet_ids.h"

namespace {

namespace tg = nx::ui::tags;
using nx::ui::ControlTemplate;

constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// A push button that shows a picture; its caption is its tip.
constexpr DWORD kPicture = BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP;

constexpr ControlTemplate kGeneralControls[] = {
    {WC_STATIC, 0xFFFF, u"&Name:", 0, {10, 12, 90, 28}},
    {WC_EDIT, tg::kNameEdit, u"", kEdit, {95, 10, 300, 32}},
    {WC_STATIC, 0xFFFF, u"&Description:", 0, {10, 42, 90, 58}},
    {WC_EDIT, tg::kDescriptionEdit, u"", kEdit, {95, 40, 300, 62}},
    {WC_STATIC, 0xFFFF, u"&Address:", 0, {10, 72, 90, 88}},
    {WC_EDIT, tg::kAddressEdit, u"", kEdit, {95, 70, 270, 92}},
    {WC_BUTTON, tg::kValidateButton, u"Check the address now", kPicture, {274, 70, 296, 92}},
    {WC_BUTTON, tg::kHintsButton, u"Address hints", kPicture, {300, 70, 322, 92}},
    {WC_STATIC, 0xFFFF, u"Data &type:", 0, {10, 102, 90, 118}},
    {WC_COMBOBOX, tg::kDataTypeList, u"", kDropList, {95, 100, 220, 300}},
    {WC_STATIC, 0xFFFF, u"&Client access:", 0, {10, 132, 90, 148}},
    {WC_COMBOBOX, tg::kAccessList, u"", kDropList, {95, 130, 220, 200}},
    {WC_STATIC, 0xFFFF, u"&Scan rate (ms):", 0, {10, 162, 90, 178}},
    {WC_EDIT, tg::kScanRateEdit, u"", kEdit, {95, 160, 180, 182}},
    {UPDOWN_CLASS, tg::kScanRateSpin, u"", UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS, {180, 160, 196, 182}},
    {WC_BUTTON, tg::kPreviousButton, u"Previous tag", kPicture, {10, 200, 32, 222}},
    {WC_BUTTON, tg::kNextButton, u"Next tag", kPicture, {36, 200, 58, 222}},
    {WC_BUTTON, tg::kNewButton, u"New tag", kPicture, {70, 200, 92, 222}},
    {WC_BUTTON, tg::kDuplicateButton, u"Duplicate the tag with the next address", kPicture, {96, 200, 118, 222}},
    {WC_BUTTON, tg::kDeleteButton, u"Delete the tag", kPicture, {122, 200, 144, 222}},
    {WC_BUTTON, tg::kChooseButton, u"Choose a tag from a list", kPicture, {156, 200, 178, 222}},
};

constexpr ControlTemplate kScalingControls[] = {
    {WC_BUTTON, tg::kScalingNone, u"&None", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {10, 10, 100, 28}},
    {WC_BUTTON, tg::kScalingLinear, u"&Linear", BS_AUTORADIOBUTTON, {110, 10, 200, 28}},
    {WC_BUTTON, tg::kScalingSquareRoot, u"S&quare root", BS_AUTORADIOBUTTON, {210, 10, 320, 28}},
    {WC_STATIC, 0xFFFF, u"Raw data type:", 0, {10, 42, 110, 58}},
    {WC_STATIC, tg::kRawTypeText, u"", 0, {115, 42, 250, 58}},
    {WC_STATIC, 0xFFFF, u"Raw low:", 0, {10, 72, 90, 88}},
    {WC_EDIT, tg::kRawLowEdit, u"", kEdit | WS_GROUP, {95, 70, 190, 92}},
    {WC_STATIC, 0xFFFF, u"Raw high:", 0, {200, 72, 270, 88}},
    {WC_EDIT, tg::kRawHighEdit, u"", kEdit, {275, 70, 340, 92}},
    {WC_STATIC, 0xFFFF, u"Scaled low:", 0, {10, 102, 90, 118}},
    {WC_EDIT, tg::kScaledLowEdit, u"", kEdit, {95, 100, 190, 122}},
    {WC_STATIC, 0xFFFF, u"Scaled high:", 0, {200, 102, 270, 118}},
    {WC_EDIT, tg::kScaledHighEdit, u"", kEdit, {275, 100, 340, 122}},
    {WC_STATIC, 0xFFFF, u"Scaled data type:", 0, {10, 132, 110, 148}},
    {WC_COMBOBOX, tg::kScaledTypeList, u"", kDropList, {115, 130, 220, 300}},
    {WC_BUTTON, tg::kClampLowCheck, u"Clamp &low", kCheck, {10, 160, 120, 178}},
    {WC_BUTTON, tg::kClampHighCheck, u"Clamp &high", kCheck, {130, 160, 240, 178}},
    {WC_BUTTON, tg::kNegateCheck, u"Ne&gate value", kCheck, {250, 160, 340, 178}},
    {WC_STATIC, 0xFFFF, u"&Units:", 0, {10, 192, 90, 208}},
    {WC_EDIT, tg::kUnitsEdit, u"", kEdit, {95, 190, 220, 212}},
};

constexpr ControlTemplate kTagListControls[] = {
    {WC_LISTVIEW,
     tg::kTagList,
     u"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
     {10, 10, 520, 260}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {360, 270, 435, 294}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {445, 270, 520, 294}},
};

constexpr ControlTemplate kBrowseControls[] = {
    {WC_TREEVIEW, tg::kBrowseTree, u"", WS_BORDER | WS_TABSTOP, {10, 10, 320, 300}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {160, 310, 235, 334}},
    {WC_BUTTON, IDCANCEL, u"Cancel", kPush, {245, 310, 320, 334}},
};

constexpr SIZE kPage = {350, 240};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {tg::kGeneralPageTemplate, u"General", kPage, kGeneralControls},
    {tg::kScalingPageTemplate, u"Scaling", kPage, kScalingControls},
    {tg::kTagListTemplate, u"Tags", {530, 304}, kTagListControls},
    {tg::kBrowseTemplate, u"Browse Tags", {330, 344}, kBrowseControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

constexpr SIZE kButtonPicture = {16, 16};
using nx::ui::PictureRows;
constexpr PictureRows kNext[] = {nx::nexres::kNextPicture};
constexpr PictureRows kPrevious[] = {nx::nexres::kPreviousPicture};
constexpr PictureRows kNew[] = {nx::nexres::kNewFilePicture};
constexpr PictureRows kDelete[] = {nx::nexres::kDeletePicture};
constexpr PictureRows kDuplicate[] = {nx::nexres::kCopyPicture};
constexpr PictureRows kChoose[] = {nx::nexres::kChoosePicture};
constexpr PictureRows kValidate[] = {nx::nexres::kValidatePicture};
constexpr PictureRows kHints[] = {nx::nexres::kHintsPicture};
constexpr bool kGreyed = true;
constexpr nx::ui::BitmapDeclaration kBitmaps[] = {
    {tg::kBrowseImages, {12 * 16, 16}},
    {tg::kNextBitmap, kButtonPicture, kNext},
    {tg::kNextDisabledBitmap, kButtonPicture, kNext, kGreyed},
    {tg::kPreviousBitmap, kButtonPicture, kPrevious},
    {tg::kPreviousDisabledBitmap, kButtonPicture, kPrevious, kGreyed},
    {tg::kNewBitmap, kButtonPicture, kNew},
    {tg::kNewDisabledBitmap, kButtonPicture, kNew, kGreyed},
    {tg::kDeleteBitmap, kButtonPicture, kDelete},
    {tg::kDeleteDisabledBitmap, kButtonPicture, kDelete, kGreyed},
    {tg::kDuplicateBitmap, kButtonPicture, kDuplicate},
    {tg::kDuplicateDisabledBitmap, kButtonPicture, kDuplicate, kGreyed},
    {tg::kChooseBitmap, kButtonPicture, kChoose},
    {tg::kChooseDisabledBitmap, kButtonPicture, kChoose, kGreyed},
    {tg::kValidateBitmap, kButtonPicture, kValidate},
    {tg::kValidateDisabledBitmap, kButtonPicture, kValidate, kGreyed},
    {tg::kHintsBitmap, kButtonPicture, kHints},
    {tg::kHintsDisabledBitmap, kButtonPicture, kHints, kGreyed},
};
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

constexpr nx::resources::StringEntry kStrings[] = {
    {tg::kMsgNameTaken, u"Another tag here already has this name. Please enter a different name."},
    {tg::kMsgDuplicateRefused, u"The tag could not be added to the table."},
    {tg::kMsgAddressEmpty, u"Please enter an address for the tag."},
    {tg::kMsgRangeNotRising, u"Each low value of the scaling must be below its high value."},
    {tg::kMsgScalingInvalid,
     u"The scaling does not fit the tag's data type. Remove the scaling? (No keeps it and marks the tag as not "
     u"valid.)"},
    {tg::kMsgConfirmDelete, u"Delete the tag '%s'?"},
    {tg::kMsgApplyBeforeList, u"Apply the changes to this tag first?"},
    {tg::kCaptionTagSheet, u"Tag Properties"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

// The resource numbers of the tag property sheet, the tag list dialog and the tag browse
// dialog: dialog templates, control IDs, bitmaps, help topics and texts, all in the
// server's resource file.
#pragma once

#include "platform/win/types.h"

namespace nx::ui::tags {

// Dialog templates.
enum : UINT {
  kGeneralPageTemplate = 132,
  kScalingPageTemplate = 133,
  kTagListTemplate = 201,
  kBrowseTemplate = 213,
};

// Controls of the general page.
enum : UINT {
  kScanRateSpin = 1126,
  kNameEdit = 1249,
  kDescriptionEdit = 1250,
  kAddressEdit = 1252,
  kAccessList = 1253,
  kPreviousButton = 1254,
  kNextButton = 1255,
  kChooseButton = 1257,
  kValidateButton = 1258,
  kHintsButton = 1259,
  kNewButton = 1260,
  kDuplicateButton = 1261,
  kDeleteButton = 1262,
  kScanRateEdit = 1267,
  kDataTypeList = 1268,
};

// Controls of the scaling page.
enum : UINT {
  kScalingNone = 1063,
  kScalingLinear = 1064,
  kScalingSquareRoot = 1065,
  kRawHighEdit = 1066,
  kRawLowEdit = 1067,
  kScaledHighEdit = 1068,
  kScaledLowEdit = 1069,
  kClampHighCheck = 1070,
  kClampLowCheck = 1071,
  kScaledTypeList = 1072,
  kRawTypeText = 1073,
  kUnitsEdit = 1112,
  kNegateCheck = 1287,
};

// Controls of the tag list and browse dialogs.
enum : UINT {
  kTagList = 1040,
  kBrowseTree = 1347,
};

// Bitmaps: the browse tree's images (16 pixels each) and the general page's buttons, enabled
// and disabled.
enum : UINT {
  kBrowseImages = 214,
  kNextBitmap = 301,
  kNextDisabledBitmap = 101,
  kPreviousBitmap = 300,
  kPreviousDisabledBitmap = 302,
  kNewBitmap = 303,
  kNewDisabledBitmap = 306,
  kDeleteBitmap = 304,
  kDeleteDisabledBitmap = 307,
  kDuplicateBitmap = 305,
  kDuplicateDisabledBitmap = 308,
  kChooseBitmap = 409,
  kChooseDisabledBitmap = 413,
  kValidateBitmap = 414,
  kValidateDisabledBitmap = 446,
  kHintsBitmap = 444,
  kHintsDisabledBitmap = 445,
};

// Help topics.
enum : DWORD {
  kHelpScaling = 3000,
  kHelpGeneral = 3013,
};

// Texts.
enum : UINT {
  kMsgNameEmpty = 2819,
  kMsgNameTaken = 2820,
  kMsgNameLeadingUnderscore = 2822,
  kMsgDuplicateRefused = 2823,
  kMsgAddressEmpty = 2825,
  kMsgRangeNotRising = 2844,
  kMsgScalingInvalid = 2847,
  kMsgConfirmDelete = 5139,  // tag name
  kMsgApplyBeforeList = 5157,
  kCaptionTagSheet = 5165,
  kTextReadOnly = 5188,
  kTextReadWrite = 5189,
};

}  // namespace nx::ui::tags

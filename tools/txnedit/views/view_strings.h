// IDs of the texts of the profile tree and the step list (view_strings.cpp); the validation's
// texts are numbered by the model (transaction_validation.h).
#pragma once

#include "platform/win/types.h"

namespace nx::txnedit::strings {

inline constexpr UINT kDeviceNotRemovable = 10013;        // "Device is not removable."
inline constexpr UINT kTransactionsNotRemovable = 10014;  // "Transactions are not removable."
inline constexpr UINT kNoMoreGroupLevels = 10015;         // "Cannot add another level of groups."
inline constexpr UINT kNoCopyOfDevice = 10016;            // "Cannot Cut/Copy/Paste Device"
inline constexpr UINT kNoCopyOfTransactions = 10017;      // "Cannot Cut/Copy/Paste Transactions."
inline constexpr UINT kNoWriteDataHere = 10042;
inline constexpr UINT kNoModifyByteHere = 10043;
inline constexpr UINT kNoUpdateTagHere = 10065;
inline constexpr UINT kNoFunctionBlockHere = 10066;
inline constexpr UINT kNoCacheWriteValueHere = 10076;
inline constexpr UINT kDeleteWord = 20002;      // "Delete"
inline constexpr UINT kDeleteCommands = 20003;  // "Delete selected command(s)?"

}  // namespace nx::txnedit::strings

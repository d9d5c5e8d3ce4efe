// Reading and writing a whole item state file. Files are opened exclusively and in binary;
// a save into a folder that does not exist yet creates the folder first.
#pragma once

#include <span>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::dbsim {

enum class FileStatus { Ok, OpenFailed, TransferFailed };

struct FileOutcome {
  FileStatus status = FileStatus::Ok;
  CString error;  // the platform's description of the open's error (no error once opened)
};

// The whole file into `bytes`. A file too large to be an item state file fails as a
// transfer.
FileOutcome ReadStateFile(const CString& path, std::vector<BYTE>& bytes);

// Creates or truncates the file and writes the bytes.
FileOutcome WriteStateFile(const CString& path, std::span<const BYTE> bytes);

// The platform's description of "no error" for the file: what a failure after a successful
// open reports.
CString NoFileErrorText(const CString& path);

}  // namespace nx::dbsim

// Replacing a file as a whole. The new content is written under a staging name beside the
// target (the target's name followed by ".partial") and takes the target's name only when
// it is complete, so a failed save never leaves a half-written file where a good one was.
// A symbolic link is followed: the file it names is replaced and the link kept.
#pragma once

#include <string>

#include "platform/files/file_exception.h"
#include "platform/win/types.h"

namespace nx::files {

class FileReplacement {
 public:
  // What the staging file of a replaced file is called: the target's name and this.
  static constexpr char16_t kStagingSuffix[] = u".partial";

  // Prepares the replacement of `target`: false, with `error` saying why, when an existing
  // target could not be opened for writing with `openFlags` (a missing one passes; the
  // staging file's creation checks its folder). A leftover staging file of an earlier
  // failure is removed.
  bool Prepare(const std::u16string& target, UINT openFlags, CFileException& error);
  // The file to write the new content to.
  const std::u16string& StagingPath() const { return m_staging; }
  // Gives the written staging file the target's name, keeping the former file's
  // permissions; raises CFileException when the rename fails.
  void Commit();
  // Removes the staging file; the target keeps its former content.
  void Discard();
  bool IsPending() const { return !m_staging.empty(); }

 private:
  std::u16string m_staging;
  std::u16string m_replaced;  // the file the staging file replaces (a link's own file)
};

}  // namespace nx::files

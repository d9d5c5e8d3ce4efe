// Replacing a file as a whole. The new content is written under a staging name beside the
// target (the target's name followed by ".partial") and takes the target's name only when
// it is complete, so a failed save never leaves a half-written file where a good one was.
// A symbolic link is followed: the file it names is replaced and the link kept.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/file.h"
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
  // failure is removed. The staging file of an existing target is made at once, empty, with
  // the target's permissions: what is written for an owner-only file is never readable by
  // others on its way.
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

// Replaces `target` as a whole with `content`, written through a staging file opened with
// `openFlags`; false when the file could not be written or renamed (the former file stays).
bool WriteWhole(const std::u16string& target, std::string_view content,
                UINT openFlags = CFile::modeCreate | CFile::modeWrite);

}  // namespace nx::files

// The server-wide user-interface option that asks before a record is deleted from a list.
// Its one source is the "General" settings ("Confirm Delete"), which install themselves at
// start-up; until they do (and in tests that install none) deletions are confirmed.
#pragma once

namespace nx::widgets {

class ConfirmDeletionsSource {
 public:
  virtual ~ConfirmDeletionsSource() = default;
  virtual bool ConfirmDeletions() = 0;
};

bool ConfirmDeletions();
// Installs the source (null: always confirm) and returns the previous one.
ConfirmDeletionsSource* InstallConfirmDeletionsSource(ConfirmDeletionsSource* source);

}  // namespace nx::widgets

// The system's shared-memory objects under the rules of named_objects.h: the names, the
// permissions and the refusal of objects that are not the user's own. For the named objects
// and the shared-memory file of this folder only.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/sync/named_objects.h"

namespace nx::sync::shm {

// Opens the shared-memory object `systemName` for reading and writing, or creates it empty
// with the scope's permissions (`created` then true). A descriptor, or -1 with errno set:
// EACCES for an object of another user or one open to others.
int OpenObject(const std::string& systemName, const NamedObjectScope& scope, NamedOpen mode, bool& created);

// The size of the object behind `fd`, or -1.
long long ObjectSize(int fd);

// Which object a descriptor or a name stands for: a name replaced since (NamedOpen::kReplace)
// stands for another.
struct ObjectIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};
ObjectIdentity IdentityOf(int fd);

// Takes the name `systemName` away when it still stands for the object `identity`: a process
// that closes an object after another has replaced it under its name leaves the new one alone.
void UnlinkIfSame(const std::string& systemName, const ObjectIdentity& identity);

// The monotonic clock's time `timeoutMs` from now.
struct timespec DeadlineAfter(DWORD timeoutMs);

}  // namespace nx::sync::shm

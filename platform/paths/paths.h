// The one place that knows how paths look: the code above holds paths as UTF-16 with
// backslashes ("drivers\", "projects\simdemo.opf"); the OS takes UTF-8 with '/'.
// Every split, join, wildcard match and folder listing goes through here, and so does
// the choice of case rule: file names compare case-sensitively, as Linux does, unless
// a caller asks for Case::Insensitive.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nx::paths {

enum class Case { Sensitive, Insensitive };

// The path with every backslash turned into '/'.
std::u16string ToNative(std::u16string_view path);

// The path as the OS takes it: separators converted, UTF-8.
std::string ToOs(std::u16string_view path);

// A path the OS gave (UTF-8) as the code above holds it (UTF-16).
std::u16string FromOs(std::string_view osPath);

// Full path of the running program file (empty when the OS cannot tell).
std::u16string ProgramPath();

// Folder of the running program, ending with '/': the folder of ProgramPath(), or the
// folder a ScopedProgramFolder has set.
std::u16string ProgramFolder();

// The user's runtime folder ($XDG_RUNTIME_DIR, else /tmp), ending with '/': where a program
// keeps what lives only as long as its session (locks, sockets, exchange files).
std::u16string UserRuntimeFolder();

// Makes ProgramFolder() answer `folder` (a trailing separator is added when missing)
// until destroyed; the previous answer then comes back. For tests.
class ScopedProgramFolder {
 public:
  explicit ScopedProgramFolder(std::u16string_view folder);
  ~ScopedProgramFolder();
  ScopedProgramFolder(const ScopedProgramFolder&) = delete;
  ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

 private:
  std::u16string m_previous;
  bool m_hadPrevious;
};

// True for '/' and '\'.
bool IsSeparator(char16_t c);

// `folder` and `name` joined by one '/' unless `folder` is empty or already ends with a
// separator.
std::u16string Join(std::u16string_view folder, std::u16string_view name);

// The part after the last separator ("x_u.dll" of "drivers\x_u.dll").
std::u16string_view FileName(std::u16string_view path);

// The part up to and including the last separator ("drivers\" of "drivers\x_u.dll"),
// empty when there is none.
std::u16string_view Folder(std::u16string_view path);

// The file name's extension from its last '.' (".dll"), empty when it has none.
std::u16string_view Extension(std::u16string_view path);

// The path without the file name's extension ("drivers\x_u" of "drivers\x_u.dll").
std::u16string_view WithoutExtension(std::u16string_view path);

// File-name wildcard match: '*' stands for any run of characters, '?' for exactly one.
// As on the system's own platform, a pattern ending in ".*" also matches a name without
// an extension, so "*.*" matches every name.
bool MatchesWildcard(std::u16string_view name, std::u16string_view pattern, Case rule = Case::Sensitive);

// Whether two file names are the same under the given rule.
bool SameFileName(std::u16string_view a, std::u16string_view b, Case rule = Case::Sensitive);

// Where `path` lands inside `folder`, for a file that outside input names: a relative path
// is taken from the folder, an absolute one must already lie in it. Links, "." and ".." are
// resolved first; nothing when the result is not below the folder (an absolute path
// elsewhere, "..", a link out) or passes through a link that points nowhere. The OS path.
std::optional<std::string> ResolveInside(std::u16string_view folder, std::u16string_view path);

// Names of the regular files (links followed) in `folder` that match `pattern`, sorted
// by their UTF-8 bytes. A missing or unreadable folder gives an empty list.
std::vector<std::u16string> ListFiles(std::u16string_view folder, std::u16string_view pattern,
                                      Case rule = Case::Sensitive);

}  // namespace nx::paths

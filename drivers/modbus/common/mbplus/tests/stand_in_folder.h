// A folder of the tests' own holding the Modbus Plus adapter stand-ins a case asks for (links
// to the libraries built into the program's drivers folder, or to those lacking an entry
// point), with the Hilscher card's boards set before anything binds.
#pragma once

#include <filesystem>
#include <string>

#include "drivers/modbus/tests/sim/mbplus/adapters.h"
#include "platform/resources/library.h"
#include "tests/support/temp_folder.h"

namespace nx::mbplus::test {

enum class Present { Absent, Whole, Lacking };

struct Libraries {
  Present hil = Present::Absent;
  Present mbx = Present::Absent;
  Present net = Present::Absent;
  unsigned boards = 0;  // the Hilscher boards found, a bit each
};

class StandInFolder {
 public:
  explicit StandInFolder(const Libraries& libraries) {
    Place("peerhilx.edl", libraries.hil);
    Place("peermbxx.edl", libraries.mbx);
    Place("peernetx.edl", libraries.net);
    if (libraries.hil != Present::Absent) {
      m_hil = LoadLibrary(m_folder.Wide("peerhilx.edl").c_str());
      auto set = reinterpret_cast<MbplusStandInAdaptersFunction>(GetProcAddress(m_hil, "MbplusStandInAdapters"));
      if (set != nullptr) set(libraries.boards);
    }
  }
  ~StandInFolder() {
    if (m_hil != nullptr) FreeLibrary(m_hil);
  }
  StandInFolder(const StandInFolder&) = delete;
  StandInFolder& operator=(const StandInFolder&) = delete;

  // The folder, ending in '/'.
  std::u16string Path() const { return m_folder.Wide(""); }
  // Links `file` of `from` into the folder.
  void Link(const std::filesystem::path& from, const std::string& file) const {
    std::filesystem::create_symlink(from / file, m_folder.Os(file));
  }
  const TempFolder& Folder() const { return m_folder; }
  HMODULE Hilscher() const { return m_hil; }

 private:
  void Place(const std::string& file, Present present) const {
    if (present == Present::Whole) Link(NX_MBPLUS_STAND_INS, file);
    if (present == Present::Lacking) Link(NX_MBPLUS_LACKING, file);
  }

  TempFolder m_folder;
  HMODULE m_hil = nullptr;
};

}  // namespace nx::mbplus::test

// The editor as the driver's hand-over tests use it: started as the editor is
// (`<device swap path> <server instance>`), it opens and reads the swap files through the
// editor's document and link, then runs the steps of NX_TXNEDIT_SCRIPT (separated by ';'):
//
//   add-tag:NAME   adds a Word tag NAME at the profile's top level
//   update         Update Server (every question answered Yes)
//   print:TEXT     writes TEXT as a line on its output (the page address the driver reads)
//   sleep          waits half a second
//   pid            writes "pid <its process ID>" to the log
//   hang           waits for ever (the test ends it)
//
// and closes. Every message box text and the name and tags of the profile read go, one a line,
// to the file NX_TXNEDIT_LOG.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/values/datatype.h"
#include "platform/text/utf.h"
#include "platform/ui/message_box.h"
#include "tools/txnedit/editor/editor_document.h"
#include "tools/txnedit/editor/editor_strings.h"
#include "tools/txnedit/model/editor_exchange.h"
#include "tools/txnedit/model/tag.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

void Log(const std::u16string& line) {
  std::ofstream(Env("NX_TXNEDIT_LOG"), std::ios::app) << nx::text::Utf16ToUtf8(line) << '\n';
}

void LogProfile(nx::txn::CTxnDeviceProfile& profile) {
  std::u16string line = u"profile " + std::u16string(profile.GetName()) + u":";
  for (int i = 0; i < profile.GetTags().GetCount(); ++i) {
    line += u" " + std::u16string(profile.GetTags().GetAt(i)->GetName());
  }
  Log(line);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  nx::ui::SetMessageBoxAnswerer([](const nx::ui::MessageBoxRequest& box) {
    Log(box.text);
    return (box.style & MB_YESNO) != 0 ? IDYES : IDOK;
  });
  nx::sync::NamedObjectScope scope;
  scope.instance = nx::text::Utf8ToUtf16(argv[2]);
  nx::txnedit::TxnEditorGlobals globals(nx::txn::GlobalSwapPath(scope));
  globals.Open();
  globals.Load();
  nx::txnedit::CTxnEditorLink link(nx::text::Utf8ToUtf16(argv[1]), scope);
  nx::txnedit::CGADocument document(link, globals);
  if (!document.OpenSwapFile()) {
    AfxMessageBox(nx::txnedit::strings::kNotFromServer, MB_ICONEXCLAMATION);
    document.OnCloseDocument();
    return 1;
  }
  document.ReloadFromSwapFile();
  LogProfile(document.GetDeviceProfile());
  std::stringstream script(Env("NX_TXNEDIT_SCRIPT"));
  for (std::string step; std::getline(script, step, ';');) {
    if (step.rfind("add-tag:", 0) == 0) {
      auto* tag = new nx::txn::CTxnTag;
      tag->SetName(nx::text::Utf8ToUtf16(step.substr(8)).c_str());
      tag->SetDataType(DATATYPE_WORD);
      document.AddObject(&document.GetDeviceProfile(), tag, 0, true);
    } else if (step == "update") {
      if (!document.OnUpdateServer()) Log(u"update failed");
    } else if (step.rfind("print:", 0) == 0) {
      std::printf("%s\n", step.substr(6).c_str());
      std::fflush(stdout);
    } else if (step == "sleep") {
      usleep(500000);
    } else if (step == "pid") {
      Log(u"pid " + nx::text::Utf8ToUtf16(std::to_string(getpid())));
    } else if (step == "hang") {
      for (;;) pause();
    }
  }
  if (document.CanClose()) document.OnCloseDocument();
  globals.Close();
  return 0;
}

/*
 * Runs the editor from its arguments to its shutdown. The constructor keeps the two arguments and
 * connects the help and about commands; InitInstance then builds globals, link, document and frame
 * in that order, since each later object takes references to earlier ones, and starts the page
 * display last. Standard output carries the page's address for the driver, while diagnostics go to
 * standard error. ExitInstance takes the window down before the data it shows, and the remaining
 * members go with the application object.
 */
#include "tools/txnedit/program/txn_editor_app.h"

#include <cstdio>
#include <filesystem>

#include "platform/paths/paths.h"
#include "platform/registry/profile.h"
#include "platform/resources/version.h"
#include "platform/text/utf.h"
#include "platform/ui/beep.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_thread.h"
#include "tools/txnedit/editor/editor_help.h"
#include "tools/txnedit/editor/frame_commands.h"
#include "tools/txnedit/model/editor_exchange.h"
#include "tools/txnedit/program/about_dialog.h"
#include "tools/txnedit/program/step_dialog_wiring.h"

namespace nx::txnedit {
namespace {

constexpr nx::resources::ModuleVersionRecord kVersion{.fileVersion = {1, 0, 0, 0},
                                                      .productVersion = {1, 0, 0, 0},
                                                      .companyName = u"Valdora",
                                                      .productName = u"txnedit",
                                                      .fileDescription = u"User Configurable Driver",
                                                      .fileVersionText = u"1.0.0.0"};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

// Prefers the ".chm" file; the ".hlp" path is returned without a check that the file exists.
// WinHelp later picks the help system by this extension.
std::u16string ChooseHelpPath() {
  const std::u16string folder = nx::paths::ProgramFolder() + u"../help/txndrv.";
  return std::filesystem::exists(nx::paths::ToOs(folder + u"chm")) ? folder + u"chm" : folder + u"hlp";
}

// What the ini names; the port is any free one unless it names one. The page's files are the
// server's, in the installation folder above.
nx::ui::web::WebSettings EditorWebSettings() {
  const std::u16string ini = nx::paths::ProgramPath() + u".ini";
  nx::ui::web::WebSettings settings = nx::ui::web::ReadWebSettings(ini);
  // 0 is the default when the ini has no Port entry and stands for any free port.
  settings.port = static_cast<std::uint16_t>(GetPrivateProfileInt(u"Web", u"Port", 0, ini.c_str()));
  settings.pageFolder = std::filesystem::path(nx::paths::ToOs(nx::paths::ProgramFolder())) / ".." / "web";
  return settings;
}

}  // namespace

CTxnEditorApp::CTxnEditorApp(std::span<char* const> arguments) : CWinApp(u"txnedit"), m_helpPath(ChooseHelpPath()) {
  if (!arguments.empty()) m_deviceSwapPath = nx::text::Utf8ToUtf16(arguments[0]);
  if (arguments.size() > 1) m_scope.instance = nx::text::Utf8ToUtf16(arguments[1]);
  HandleCommand(commands::kHelpContents, [this] { WinHelp(0, HELP_INDEX); });
  HandleCommand(commands::kHelpSearch, [this] { WinHelp(0, HELP_FINDER); });
  HandleCommand(commands::kAbout, [this] { CAboutDialog(m_frame.get()).DoModal(); });
  SetEditorHelp([this](ULONG_PTR data, UINT command) { WinHelp(data, command); });
}

// The help callback captures this object, so it is taken back before the object goes.
CTxnEditorApp::~CTxnEditorApp() { SetEditorHelp({}); }

BOOL CTxnEditorApp::InitInstance() {
  nx::ui::RegisterUiThread();
  m_globals = std::make_unique<TxnEditorGlobals>(txn::GlobalSwapPath(m_scope));
  m_link = std::make_unique<CTxnEditorLink>(m_deviceSwapPath, m_scope);
  m_document = std::make_unique<CGADocument>(*m_link, *m_globals);
  // The step dialogs are wired to this document, so it must exist first; ExitInstance unwires them
  // once the frame is gone.
  WireStepDialogs(*m_document);
  m_frame = std::make_unique<CMainFrame>(*m_document, *m_globals);
  if (!m_frame->CreateFrame()) return FALSE;
  m_pMainWnd = m_frame.get();
  m_display = std::make_unique<nx::ui::web::PageDisplay>(EditorWebSettings(), nullptr, [](std::string_view line) {
    // A string_view need not end in a zero, so the length is passed along with the text.
    std::fprintf(stderr, "txnedit: %.*s\n", static_cast<int>(line.size()), line.data());
  });
  if (const std::string problem = m_display->Start(); !problem.empty()) {
    std::fprintf(stderr, "txnedit: the page cannot be served: %s\n", problem.c_str());
    return FALSE;
  }
  // The first line is the page's address alone: the driver opens it as it stands.
  std::printf("%s\n", m_display->server().Address().c_str());
  // Standard output to a pipe is buffered in full, so without the flush the driver could wait for
  // an address that is still in the buffer.
  std::fflush(stdout);
  m_frame->ShowWindow(SW_SHOWNORMAL);
  m_frame->ActivateFrame();
  if (!m_globals->Open()) MessageBoxW(nullptr, u"Failed to open global file.", u"File Open Failed", MB_OK);
  m_globals->Load();
  // The frame was made before the global file was loaded; this hint makes the item tree rebuild
  // its global branch from the loaded profile. It also runs after a failed open, which is reported
  // but does not end the start.
  m_document->UpdateAllViews(ViewHint::kGlobalProfile, &m_globals->Profile());
  return TRUE;
}

int CTxnEditorApp::ExitInstance() {
  m_pMainWnd = nullptr;
  m_frame.reset();
  UnwireStepDialogs();
  if (m_globals) m_globals->Close();
  m_display.reset();
  return 0;
}

void CTxnEditorApp::WinHelp(ULONG_PTR data, UINT command) {
  const HWND window = m_frame ? m_frame->GetSafeHwnd() : nullptr;
  if (m_helpPath.find(u".hlp") != std::u16string::npos) {
    WinHelpW(window, m_helpPath.c_str(), command, data);
  } else if (m_helpPath.find(u".chm") != std::u16string::npos) {
    const bool context = command == HELP_CONTEXT;
    // Only HELP_CONTEXT carries its number on; HELP_INDEX and HELP_FINDER both end at the default
    // topic with 0.
    nx::ui::ShowHelp({m_helpPath, context ? HH_HELP_CONTEXT : HH_DISPLAY_TOPIC, context ? data : 0});
  } else {
    MessageBeep(0xFFFFFFFF);
  }
}

}  // namespace nx::txnedit

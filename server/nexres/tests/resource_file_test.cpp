// The resource file loaded by name: its texts by ID and its edition query.
#include "server/nexres/resource_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/resources/string_table.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/dialog_layout_check.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/gdi.h"
#include "server/nexres/edition.h"
#include "tests/support/named_ids.h"

namespace nx::nexres {
namespace {

std::u16string Wide(const char* text) { return nx::paths::FromOs(text); }

TEST(ResourceFileTest, LoadsByBareNameFromTheProgramFolderAndAnswersItsEdition) {
  nx::paths::ScopedProgramFolder folder(Wide(NX_PROGRAM_DIR));
  CResourceFile file;
  ASSERT_TRUE(file.Load());
  EXPECT_EQ(file.GetEditionCode(), kStandardEdition);
  EXPECT_EQ(resources::LoadString(file.GetModule(), 3807), u"Driver '%s' loaded.");
  EXPECT_FALSE(resources::LoadString(nullptr, 3807)) << "the texts are the resource file's, not the program's";
  EXPECT_EQ(resources::LoadStringOrPlaceholder(file.GetModule(), 999), u"<<Message text unavailable for ID '999'>>");
}

// The IDs given more than once: the later entries would never be found.
std::vector<UINT> Repeated(std::vector<UINT> ids) {
  std::sort(ids.begin(), ids.end());
  std::vector<UINT> repeated;
  for (auto at = std::adjacent_find(ids.begin(), ids.end()); at != ids.end();
       at = std::adjacent_find(std::upper_bound(at, ids.end(), *at), ids.end())) {
    repeated.push_back(*at);
  }
  return repeated;
}

// The resource file is put together from the tables of every part of the server.
TEST(ResourceFileTest, EveryTextAndTemplateIdIsGivenOnce) {
  nx::paths::ScopedProgramFolder folder(Wide(NX_PROGRAM_DIR));
  CResourceFile file;
  ASSERT_TRUE(file.Load());
  EXPECT_FALSE(resources::ListStringIds(file.GetModule()).empty());
  EXPECT_EQ(Repeated(resources::ListStringIds(file.GetModule())), std::vector<UINT>{});
  EXPECT_EQ(Repeated(ui::ListDialogTemplateIds(file.GetModule())), std::vector<UINT>{});
}

TEST(ResourceFileTest, AnotherBuildAnswersItsOwnEdition) {
  nx::paths::ScopedProgramFolder folder(Wide(NX_NEXRES_VARIANTS_DIR "/edition_21"));
  CResourceFile file;
  ASSERT_TRUE(file.Load());
  EXPECT_EQ(file.GetEditionCode(), kEditionWithoutSavePrompt);
}

TEST(ResourceFileTest, AMissingFileOrQueryLeavesNothingLoaded) {
  {
    nx::paths::ScopedProgramFolder folder(Wide(NX_NEXRES_VARIANTS_DIR "/without_query"));
    CResourceFile file;
    EXPECT_FALSE(file.Load());
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(file.GetEditionCode(), kStandardEdition);
  }
  nx::paths::ScopedProgramFolder folder(Wide(NX_NEXRES_VARIANTS_DIR));
  CResourceFile file;
  EXPECT_FALSE(file.Load(u"no_such_resources.dll"));
  EXPECT_FALSE(file.IsLoaded());
}

// Every ID the server's code names for a text of the resource file has its text there.
TEST(ResourceFileTest, EveryTextIdTheCodeNamesIsInTheFile) {
  nx::paths::ScopedProgramFolder folder(Wide(NX_PROGRAM_DIR));
  CResourceFile file;
  ASSERT_TRUE(file.Load());
  for (const char* header :
       {"server/computed/computed_messages.h", "server/model/channel_runtime/channel_runtime_texts.h",
        "server/model/devices/device_table_texts.h", "server/model/dialogs/dialog_texts.h",
        "server/model/driver_host/server_strings.h", "server/model/modem/phone_book_texts.h",
        "server/model/modem/tapi_manager_texts.h", "server/model/persistence/channel_persistence_texts.h",
        "server/model/records/record_texts.h", "server/model/records/user_record_name.h",
        "server/model/tags/tag_texts.h", "server/runtime/plugin_hosts/plugin_texts.h", "server/project/project_texts.h",
        "server/project/files/file_texts.h", "server/project/adapters/adapter_texts.h",
        "server/runtime/settings/settings_texts.h"}) {
    const std::vector<nx::test::NamedId> ids = nx::test::NamedIds(header);
    EXPECT_FALSE(ids.empty()) << header << " names no text";
    for (const nx::test::NamedId& named : ids) {
      const std::optional<std::u16string> text = resources::LoadString(file.GetModule(), named.id);
      EXPECT_TRUE(text && !text->empty()) << header << ": " << named.name << " (" << named.id << ")";
    }
  }
}

// The OPC server answers GetErrorString for its 76 result codes with the strings 10000 to
// 10075, one text each; the item properties without a description of their own take 10250 to
// 10252, and the COM registration's account is 10500; the diagnostics capture logs 3861 and
// 3862.
TEST(ResourceFileTest, EveryTextTheOpcServerLoadsIsInTheFile) {
  nx::paths::ScopedProgramFolder folder(Wide(NX_PROGRAM_DIR));
  CResourceFile file;
  ASSERT_TRUE(file.Load());
  std::vector<std::u16string> texts;
  for (UINT id = 10000; id <= 10075; ++id) {
    const std::optional<std::u16string> text = resources::LoadString(file.GetModule(), id);
    ASSERT_TRUE(text && !text->empty()) << id;
    texts.push_back(*text);
  }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end()) << "two codes share a text";
  // The OPC diagnostics capture's start and stop events.
  for (UINT id : {3861u, 3862u, 10250u, 10251u, 10252u, 10500u}) {
    const std::optional<std::u16string> text = resources::LoadString(file.GetModule(), id);
    EXPECT_TRUE(text && !text->empty()) << id;
  }
}

}  // namespace
}  // namespace nx::nexres

namespace nx::nexres {
namespace {

// Every dialog of the resource file drawn in the dialog font: no control outside its dialog,
// no two shown controls over each other, no caption wider or taller than its control.
TEST(ResourceFileTest, EveryDialogTemplateLaysItsControlsOutWithinTheDialogAndTheirCaptionsWhole) {
  nx::paths::ScopedProgramFolder folder(Wide(NX_PROGRAM_DIR));
  CResourceFile file;
  ASSERT_TRUE(file.Load());
  EXPECT_EQ(nx::ui::CheckDialogLayouts(file.GetModule()), std::vector<std::string>{});
}

// The tool bars', picture buttons' and item lists' bitmaps are drawn at their declared sizes,
// each image of 16 pixels holding a picture on its background (none left blank by a missing
// or misplaced image).
TEST(ResourceFileTest, ToolBarButtonAndItemBitmapsAreDrawnWithAPictureInEveryImage) {
  nx::paths::ScopedProgramFolder folder(Wide(NX_PROGRAM_DIR));
  CResourceFile file;
  ASSERT_TRUE(file.Load());
  constexpr COLORREF kFace = RGB(192, 192, 192);  // of tool bars and buttons
  constexpr COLORREF kMask = RGB(255, 0, 255);    // of image lists
  struct Case {
    UINT id;
    SIZE size;
    COLORREF background = kFace;
  };
  const Case cases[] = {
      {105, {13 * 16, 15}},        // the main window's tool bar: 13 buttons
      {484, {9 * 16, 15}},         // the OPC diagnostics window's: 9 buttons
      {410, {8 * 16, 16}, kMask},  // the device tree's items
      {402, {5 * 16, 16}, kMask},  // the tag view's rows
      {301, {16, 16}},
      {101, {16, 16}},
      {300, {16, 16}},
      {302, {16, 16}},
      {303, {16, 16}},
      {306, {16, 16}},
      {304, {16, 16}},
      {307, {16, 16}},
      {305, {16, 16}},
      {308, {16, 16}},
      {409, {16, 16}},
      {413, {16, 16}},
      {414, {16, 16}},
      {446, {16, 16}},
      {444, {16, 16}},
      {445, {16, 16}},
  };
  for (const Case& c : cases) {
    const std::optional<nx::ui::BitmapPixels> drawn = nx::ui::DeclaredBitmapPixels(file.GetModule(), c.id);
    ASSERT_TRUE(drawn) << c.id;
    ASSERT_EQ(drawn->size.cx, c.size.cx) << c.id;
    ASSERT_EQ(drawn->size.cy, c.size.cy) << c.id;
    for (LONG image = 0; image < c.size.cx / 16; ++image) {
      bool pictured = false;
      for (LONG y = 0; y < c.size.cy; ++y)
        for (LONG x = image * 16; x < (image + 1) * 16; ++x)
          pictured = pictured || drawn->pixels[static_cast<std::size_t>(y * c.size.cx + x)] != c.background;
      EXPECT_TRUE(pictured) << "bitmap " << c.id << ", image " << image;
    }
  }
}

}  // namespace
}  // namespace nx::nexres

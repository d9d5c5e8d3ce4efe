/*
 * Loads and saves how events are printed, and checks margins before they are used. Load and Save
 * go through the same key tables in one profile section, so each value returns under the name it
 * was saved with, and a missing key yields its default. The two fonts share one reader and one
 * writer, each given its own set of keys. CheckMargins takes margins in inches and names the
 * offending ones by these same keys.
 */
#include "server/runtime/event_log/event_print_settings.h"

#include <string>

#include "platform/ui/app_profile.h"
#include "platform/ui/gdi.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/event_log/event_log_texts.h"

namespace nx::eventlog {
namespace {

constexpr const char16_t* kSection = u"Event Printing";
// The position in this table is the margin's number, in `margins` and in CheckMargins alike, so
// the order must follow kLeft, kRight, kTop and kBottom.
constexpr const WCHAR* kMarginKeys[EventPrintSettings::kMarginCount] = {u"Left Margin", u"Right Margin", u"Top Margin",
                                                                        u"Bottom Margin"};
// Indexed like printColumns; moving an entry would attach a stored choice to a different column.
constexpr const char16_t* kColumnKeys[EventPrintSettings::kPrintableColumns] = {u"Print Date", u"Print Time",
                                                                                u"Print Username", u"Print Source"};

// The four key names under which one font is stored, so that ReadFont and WriteFont serve both
// fonts.
struct FontKeys {
  const char16_t* size;
  const char16_t* weight;
  const char16_t* italic;
  const char16_t* face;
};
constexpr FontKeys kHeaderFooterKeys{u"Header Footer Point Size", u"Header Footer Weight", u"Header Footer Italic",
                                     u"Header Footer Face Name"};
// The weight key here reads "Content Point Weight", unlike its header and footer counterpart. It
// has to stay so, or stored weights would no longer be found.
constexpr FontKeys kContentKeys{u"Content Point Size", u"Content Point Weight", u"Content Italic",
                                u"Content Face Name"};

int ReadInt(const char16_t* key, int defaultValue) { return nx::ui::GetAppProfileInt(kSection, key, defaultValue); }
void WriteInt(const char16_t* key, int value) { nx::ui::WriteAppProfileInt(kSection, key, value); }

PrintFont ReadFont(const FontKeys& keys, int size, int weight, UINT faceText) {
  PrintFont font;
  font.pointSize = ReadInt(keys.size, size);
  font.weight = ReadInt(keys.weight, weight);
  font.italic = ReadInt(keys.italic, 0) != 0;
  // The default face name comes from the resource texts and is used only when the key is missing.
  // The named CString keeps the text alive during the call below.
  const CString defaultFace = nx::model::host::ServerText(faceText);
  font.faceName = nx::ui::GetAppProfileString(kSection, keys.face, static_cast<const WCHAR*>(defaultFace)).c_str();
  return font;
}

void WriteFont(const FontKeys& keys, const PrintFont& font) {
  WriteInt(keys.size, font.pointSize);
  WriteInt(keys.weight, font.weight);
  WriteInt(keys.italic, font.italic ? 1 : 0);
  nx::ui::WriteAppProfileString(kSection, keys.face, static_cast<const WCHAR*>(font.faceName));
}

}  // namespace

// `margin` must lie between 0 and kMarginCount - 1; it indexes the table unchecked.
const WCHAR* MarginKey(int margin) { return kMarginKeys[margin]; }

// On a first run with no stored keys, this gives bold 10 point headers, normal 8 point content,
// separator lines and every optional column printed.
EventPrintSettings EventPrintSettings::Load() {
  EventPrintSettings settings;
  for (int margin = 0; margin < kMarginCount; ++margin) settings.margins[margin] = ReadInt(kMarginKeys[margin], 50);
  settings.headerFooter = ReadFont(kHeaderFooterKeys, 10, FW_BOLD, kTextHeaderFooterFace);
  settings.content = ReadFont(kContentKeys, 8, FW_NORMAL, kTextContentFace);
  settings.separatorLines = ReadInt(u"Draw Separator Lines", 1) != 0;
  for (int column = 0; column < kPrintableColumns; ++column) {
    settings.printColumns[column] = ReadInt(kColumnKeys[column], 1) != 0;
  }
  return settings;
}

// Flags are written as 1 or 0, matching the test against 0 in Load.
void EventPrintSettings::Save() const {
  for (int margin = 0; margin < kMarginCount; ++margin) WriteInt(kMarginKeys[margin], margins[margin]);
  WriteFont(kHeaderFooterKeys, headerFooter);
  WriteFont(kContentKeys, content);
  WriteInt(u"Draw Separator Lines", separatorLines ? 1 : 0);
  for (int column = 0; column < kPrintableColumns; ++column)
    WriteInt(kColumnKeys[column], printColumns[column] ? 1 : 0);
}

// Checks left with right first, then top with bottom, and stops at the first problem. `problem` is
// filled only when the result is false.
bool CheckMargins(const std::array<double, EventPrintSettings::kMarginCount>& inches, MarginProblem& problem) {
  using Settings = EventPrintSettings;
  const struct {
    int first;
    int second;
    double limit;
  } pairs[] = {{Settings::kLeft, Settings::kRight, Settings::kMaxHorizontalInches},
               {Settings::kTop, Settings::kBottom, Settings::kMaxVerticalInches}};
  for (const auto& pair : pairs) {
    for (const int margin : {pair.first, pair.second}) {
      if (inches[margin] < 0 || inches[margin] > pair.limit) {
        // A single bad margin is reported with the same key in both places; a pair that is too
        // wide together names two different keys.
        problem = {kMarginKeys[margin], kMarginKeys[margin], pair.limit};
        return false;
      }
    }
    // Margins can each be allowed and still leave no room together: under a limit of 8 inches, 5
    // and 4 pass singly, but their sum of 9 fails. A sum equal to the limit passes.
    if (inches[pair.first] + inches[pair.second] > pair.limit) {
      problem = {kMarginKeys[pair.first], kMarginKeys[pair.second], pair.limit};
      return false;
    }
  }
  return true;
}

}  // namespace nx::eventlog

/*
 * Decodes entities by plain search and replace, one table row after another, and copies wide texts
 * to the heap.
 */
#include "drivers/weather_host_tools/drv_weather_feed/html_entities.h"

#include <array>
#include <new>
#include <string_view>

namespace nx::weather {
namespace {

struct Entity {
  std::u16string_view name;
  char16_t character;
};

// The order of the rows decides what a doubly escaped text becomes, so a row can't be moved
// freely.
constexpr std::array<Entity, 12> kEntities{{
    {u"&quot;", u'\u0022'},
    {u"&apos;", u'\u0027'},
    {u"&amp;", u'\u0026'},
    {u"&lt;", u'\u003C'},
    {u"&gt;", u'\u003E'},
    {u"&nbsp;", u'\u00A0'},
    {u"&deg;", u'\u00B0'},
    {u"&plusmn;", u'\u00B1'},
    {u"&micro;", u'\u00B5'},
    {u"&frac14;", u'\u00BC'},
    {u"&frac12;", u'\u00BD'},
    {u"&frac34;", u'\u00BE'},
}};

void ReplaceAll(std::u16string& text, std::u16string_view name, char16_t character) {
  std::size_t at = text.find(name);
  while (at != std::u16string::npos) {
    text.replace(at, name.size(), 1, character);
    // The search goes on behind the inserted character, so a row never works on its own result:
    // "&amp;amp;" becomes "&amp;" and stays so.
    at = text.find(name, at + 1);
  }
}

}  // namespace

void DecodeHtmlEntities(std::u16string& text) {
  if (text.find(u'&') == std::u16string::npos) return;
  for (const Entity& entity : kEntities) ReplaceAll(text, entity.name, entity.character);
}

WCHAR* DuplicateWideString(const WCHAR* text) {
  const std::u16string_view source(text);
  // One more than the length, as the view leaves out the terminating zero: "ab" takes three
  // characters.
  auto* copy = new (std::nothrow) WCHAR[source.size() + 1];
  if (copy == nullptr) return nullptr;
  source.copy(copy, source.size());
  copy[source.size()] = u'\0';
  return copy;
}

}  // namespace nx::weather

// The settings schema on a settings class of its own, with what the Modbus tables do not use:
// a field whose width changes with the version, a value old records hold that no member keeps,
// a fix-up of old records, an enumeration of several spellings, secret text sealed from a
// version on, a record name, a field that may change in use and one kept in memory only.
#include "drivers/kit/settings/settings_schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/kit/settings/password_sealing.h"
#include "drivers/kit/settings/schema_prop.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/resources/string_table.h"

namespace nx::kit {
namespace {

using tables::records::Write;

// The ids are what the tables below pass to Format, Choice, Label, Heading and Address, and what
// kPaces gives as the third value of a spelling. A text changed here changes the summaries the
// tests compare letter by letter.
constexpr nx::resources::StringEntry kTexts[] = {
    {1, u"Rate %d\r\n"}, {2, u"Enabled\r\n"},          {3, u"Disabled\r\n"},  {4, u"Retries %d\r\n"},
    {5, u"Tail: "},      {6, u"Link %s\r\n"},          {8, u"Each card\r\n"}, {9, u"Quick"},
    {10, u"Unhurried"},  {11, u"Host %d.%d.%d.%d\r\n"}};
// Makes kTexts findable by id before any test runs, since it is built with the file's other static
// objects.
const nx::resources::StringTableRegistrar kTextsRegistrar{kTexts};

// The defaults are the blank record that SampleProp hands to its base. Tests rely on them: a rate
// refused in use stays 9600, and retries missing from an XML come back as 3.
struct Sample {
  std::uint32_t rate = 9600;
  bool enabled = true;
  std::uint32_t legacy = 0;  // what old records held in a field no longer stored
  std::uint32_t mode = 0;
  CString password;
  std::uint32_t retries = 3;
  std::uint32_t polls = 0;  // kept in memory only
};

enum Mode : std::uint32_t { kFast = 0, kSlow = 1, kOff = 2 };
// The first spelling of each value is the one written, the others are only read: "lazy" loads as
// kSlow, and kSlow saves as "Slow".
constexpr std::array<Spelling, 3> kModes{
    {{kFast, {u"Fast", u"F"}}, {kSlow, {u"Slow", u"S", u"Lazy"}}, {kOff, {u"Off"}}}};

// InRecord gives the kind, the place in the record, the first version that has the field and the
// version that ends it. Rate therefore has two rows for place 0: a Word in versions 0 and 1, a
// Dword from 2 on. Place 2 exists in version 0 only, mode and password from version 1. Only the
// second rate row has a format, so the summary shows the rate once. Polls has neither a record
// place nor an XML element, so no file holds it.
constexpr std::array kFields{
    Member(&Sample::rate).InRecord(RecordKind::Word, 0, 0, 2),
    Member(&Sample::rate).InRecord(RecordKind::Dword, 0, 2).InXml(XmlKind::Number, u"Line", u"Rate").Format(1),
    Member(&Sample::enabled)
        .InRecord(RecordKind::Flag, 1)
        .InXml(XmlKind::Bool, u"Line", u"Enabled")
        .WhenAbsent(Absent::Keep, Absent::Default)
        .Choice(2, 3),
    Dropped<Sample>([](Sample& s, std::int64_t v) {
      // The row has no member to fill, so the value read from the record comes to this hook, and
      // it is the hook that puts it into legacy.
      s.legacy = static_cast<std::uint32_t>(v);
    }).InRecord(RecordKind::Dword, 2, 0, 1),
    Member(&Sample::mode)
        .InRecord(RecordKind::Dword, 3, 1)
        .InXml(XmlKind::Choice, u"Line", u"Mode")
        .OneOf({kModes, kOff})
        .WhenAbsent(Absent::Default),
    Member(&Sample::password)
        .InRecord(RecordKind::Sealed, 4, 1)
        .SealedFrom(3)
        .InXml(XmlKind::Text, u"Login", u"Password"),
    Member(&Sample::retries)
        .InRecord(RecordKind::Dword, 5)
        .InXml(XmlKind::Number, nullptr, u"Retries")
        .Clamped(1, 10)
        .OmittedFor(VariantBit(1))
        .WhileInUse()
        .Format(4),
    Member(&Sample::polls),
};

// Records before version 1 had no mode: they were slow.
constexpr Schema<Sample> kSchema{kFields, 3, u"SampleRecord", [](Sample& s, WORD version) {
                                   // The version is the loaded record's own, not the schema's 3. A
                                   // record of version 1 already holds a mode, which this must not
                                   // overwrite.
                                   if (version < 1) s.mode = kSlow;
                                 }};

// Binds kSchema to an object: the base does the loading, saving and summary and asks this class,
// through the overrides, for the new record's defaults, the variant and the sealing.
class SampleProp final : public SchemaProp<Sample> {
 public:
  // The base is built before m_sealing and m_variant, so the overrides that use them give nothing
  // usable until this constructor has run.
  SampleProp(CTableObj* owner, std::u16string keyPath, int variant = 0, const PropRules& rules = {})
      : SchemaProp(owner, kSchema, rules, Sample{}), m_sealing(std::move(keyPath)), m_variant(variant) {}

 private:
  // Supplies the values for what an XML leaves out under Absent::Default. Because blank says kFast
  // and this says kSlow, a test can tell which of the two filled the mode.
  Sample NewRecord() const override {
    Sample s;
    s.mode = kSlow;  // a new record's mode differs from the blank one's
    return s;
  }
  // Variant 1 is the one that OmittedFor(VariantBit(1)) leaves the retries out for.
  int Variant() const override { return m_variant; }
  // The object keeps ownership; the pointer is good for as long as the prop lives.
  SecretSealing* Sealing() override { return &m_sealing; }

  PasswordSealing m_sealing;
  int m_variant;
};

class SettingsSchemaTest : public ::testing::Test {
 protected:
  // One key file for each test folder: two props built with it in the same test can open what the
  // other sealed.
  std::u16string Key() const { return dir_.Wide("secrets.key"); }

  // A record of `version` as an older build wrote it, behind the record name.
  static std::vector<BYTE> OldRecord(WORD version, const std::function<void(CFile*)>& fields) {
    CMemFile file;
    // The name has to come first, since the loader compares it before reading on and leaves a
    // record of another name alone.
    WriteFileString(&file, CString(u"SampleRecord"));
    Write<WORD>(&file, 0);
    // The loader picks the table rows by this number, so `fields` must write exactly the fields
    // that version had, in the order of their places.
    Write<WORD>(&file, version);
    fields(&file);
    return file.Detach();
  }

  // Takes the bytes by value because CMemFile wants a writable buffer, which must outlive the
  // reading.
  static void LoadRecord(SampleProp& prop, std::vector<BYTE> bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    // A failed assertion leaves this helper only; the calling test goes on with its own checks.
    ASSERT_EQ(prop.Load(&file), 1);
    // Ending exactly at the last byte shows that the rows chosen for the version match the
    // record's layout; a field read too wide or skipped would leave the position elsewhere.
    EXPECT_EQ(file.GetPosition(), bytes.size());
  }

  static void LoadXml(SampleProp& prop, const char16_t* body) { test::LoadDeviceXml(prop, body); }

  TempFolder dir_;
};

// One object loads two old versions in turn, so the second load also shows that values of the
// first do not linger: the mode goes from the fix-up's kSlow to the stored kOff.
TEST_F(SettingsSchemaTest, OldRecordsLoadByTheirVersionAndSaveAsTheCurrentOne) {
  SampleProp prop(nullptr, Key());
  // Version 0: a 16-bit rate, the flag, a value no member keeps now, and the retries.
  LoadRecord(prop, OldRecord(0, [](CFile* f) {
               // Two bytes here, then one, four and four: version 0 has 11 bytes of fields, with
               // no mode or password between the dropped value and the retries.
               Write<WORD>(f, 19200);
               Write<BYTE>(f, 0);
               Write<DWORD>(f, 77);
               // Outside the range 1 to 10, so the load brings it down to 10 instead of failing.
               Write<DWORD>(f, 50);
             }));
  Sample s = prop.Get();
  EXPECT_EQ(s.rate, 19200u);
  EXPECT_FALSE(s.enabled);
  EXPECT_EQ(s.legacy, 77u) << "the dropped value reaches its hook";
  EXPECT_EQ(s.mode, kSlow) << "the fix-up of version 0";
  EXPECT_EQ(s.retries, 10u) << "clamped";

  // Version 1: the mode and a plain password come in; the rate is still 16 bits.
  LoadRecord(prop, OldRecord(1, [](CFile* f) {
               Write<WORD>(f, 4800);
               Write<BYTE>(f, 1);
               Write<DWORD>(f, kOff);
               // Sealing starts with version 3, so at version 1 the same place holds an ordinary
               // file string.
               WriteFileString(f, CString(u"plain secret"));
               Write<DWORD>(f, 2);
             }));
  s = prop.Get();
  EXPECT_EQ(s.rate, 4800u);
  EXPECT_EQ(s.mode, kOff);
  EXPECT_EQ(s.password, u"plain secret") << "older records hold the secret plain";

  // Saved as version 3: a 32-bit rate and the password sealed; it loads back the same.
  CMemFile out;
  ASSERT_EQ(prop.Save(&out), 1);
  std::vector<BYTE> saved = out.Detach();
  const std::string bytes(saved.begin(), saved.end());
  // The length must be given because the pattern holds zero bytes. Nine written characters and the
  // closing zero make 10 bytes, the five UTF-16 units of "plain" with the low byte first; without
  // the length the search would look for "p" alone.
  EXPECT_EQ(bytes.find("p\0l\0a\0i\0n", 0, 10), std::string::npos) << "no secret in the clear";
  // A second object with the same key file, so the password can only have come through the sealed
  // record.
  SampleProp back(nullptr, Key());
  LoadRecord(back, saved);
  EXPECT_EQ(back.GetVersion(), 3);
  EXPECT_EQ(back.Get().password, u"plain secret");
  EXPECT_EQ(back.Get().rate, 4800u);
  EXPECT_EQ(back.Get().mode, kOff);
}

TEST_F(SettingsSchemaTest, ARecordOfAnotherNameIsLeftForItsOwner) {
  SampleProp prop(nullptr, Key());
  CMemFile file;
  WriteFileString(&file, CString(u"OtherRecord"));
  Write<WORD>(&file, 0);
  // Writing left the position at the end, and the load has to start at the name.
  file.SeekToBegin();
  // A foreign name is no failure: the load reports success and puts the position back to 0, where
  // the record's owner can read it from its name on.
  ASSERT_EQ(prop.Load(&file), 1);
  EXPECT_EQ(file.GetPosition(), 0u);
}

TEST_F(SettingsSchemaTest, ARecordWhoseSecretCannotBeSealedIsNotWritten) {
  // The folder "missing" is never created, so the sealing has no place for its key file.
  SampleProp prop(nullptr, (dir_.Os("missing") / "secrets.key").u16string());
  Sample s = prop.Get();
  s.password = u"secret";
  prop.Set(s);
  CMemFile out;
  EXPECT_EQ(prop.Save(&out), 0);
  // The refusal leaves no bytes at all, not even the record name or version, so no half-written
  // record stays in the file.
  EXPECT_TRUE(out.Detach().empty());
}

TEST_F(SettingsSchemaTest, XmlSpellingsAbsentElementsAndOmittedElements) {
  SampleProp prop(nullptr, Key());
  Sample s = prop.Get();
  // Both values differ from the defaults, so the checks below can see that the load replaced them.
  s.enabled = false;
  s.retries = 7;
  prop.Set(s);
  // Any spelling in any case; an absent element takes the new record's default; an absent group
  // keeps what the settings had.
  LoadXml(prop, u"<Line><Mode>lazy</Mode></Line>");
  EXPECT_EQ(prop.Get().mode, kSlow);
  EXPECT_TRUE(prop.Get().enabled) << "absent element: the default";
  EXPECT_EQ(prop.Get().retries, 3u) << "the XML loads over a blank record";
  LoadXml(prop, u"<Line><Mode>Sideways</Mode><Rate>1200</Rate></Line><Retries>0</Retries>");
  // The second argument of OneOf, kOff, is the value for text that matches no spelling.
  EXPECT_EQ(prop.Get().mode, kOff) << "unknown text";
  EXPECT_EQ(prop.Get().rate, 1200u);
  // The XML goes through the same limits as the record: 0 is raised to 1.
  EXPECT_EQ(prop.Get().retries, 1u) << "clamped";
  LoadXml(prop, u"<Retries>4</Retries>");
  // The mode was kOff before this load and is kFast in a blank record, so kSlow can only come from
  // NewRecord.
  EXPECT_EQ(prop.Get().mode, kSlow) << "absent group: the new record's default";

  const auto saved = [&](SampleProp& p) {
    CXmlFile xml;
    EXPECT_TRUE(xml.Open(dir_.Wide("out.xml").c_str(), IXmlFile::modeWrite, nullptr));
    EXPECT_TRUE(p.Save(&xml, xml.WriteElement(nullptr, nullptr, u"Device", false, u""), nullptr));
    // The file is read back just below, so it has to be closed first for all of its text to be
    // there.
    xml.Close();
    return dir_.ReadAll("out.xml");
  };
  const std::string text = saved(prop);
  EXPECT_NE(text.find("<Mode>Slow</Mode>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Retries>4</Retries>"), std::string::npos) << text;
  EXPECT_EQ(text.find("polls"), std::string::npos) << text;
  // Differs from prop only in its variant, which is what drops the element from the XML.
  SampleProp other(nullptr, Key(), 1);
  EXPECT_EQ(saved(other).find("Retries"), std::string::npos) << "omitted for variant 1";
}

// A byte stored as its value, and secret text sealed in the XML as in the record.
struct Secrets {
  std::uint8_t marker = ';';
  CString secret;
};

// SealedFrom(0) seals the secret in every record version, and XmlKind::Sealed does the same for
// the XML. The marker has no XML element, so an XML does not carry it.
constexpr std::array kSecretFields{
    Member(&Secrets::marker).InRecord(RecordKind::Byte, 0),
    Member(&Secrets::secret).InRecord(RecordKind::Sealed, 1).SealedFrom(0).InXml(XmlKind::Sealed, u"Login", u"Secret"),
};
// Without a record name the record starts directly with its two leading words.
constexpr Schema<Secrets> kSecretsSchema{kSecretFields, 1};

class SecretsProp final : public SchemaProp<Secrets> {
 public:
  // Without an owner there is no device to be in use, so every field may change.
  explicit SecretsProp(std::u16string keyPath)
      : SchemaProp(nullptr, kSecretsSchema, PropRules{}, Secrets{}), m_sealing(std::move(keyPath)) {}
  SecretSealing* Sealing() override { return &m_sealing; }

 private:
  PasswordSealing m_sealing;
};

TEST_F(SettingsSchemaTest, BytesKeepTheirValueAndSealedXmlHoldsNoPlainSecret) {
  SecretsProp prop(Key());
  prop.Set(Secrets{'|', u"hidden words"});
  CMemFile out;
  ASSERT_EQ(prop.Save(&out), 1);
  const std::vector<BYTE> record = out.Detach();
  ASSERT_GE(record.size(), 5u);
  // The two leading words take bytes 0 to 3, so the marker is byte 4, stored as the character's
  // own value.
  EXPECT_EQ(record[4], '|');

  CXmlFile xml;
  ASSERT_TRUE(xml.Open(dir_.Wide("secret.xml").c_str(), IXmlFile::modeWrite, nullptr));
  ASSERT_TRUE(prop.Save(&xml, xml.WriteElement(nullptr, nullptr, u"Device", false, u""), nullptr));
  xml.Close();
  const std::string text = dir_.ReadAll("secret.xml");
  // Sealed text carries the prefix nxpw1:, while text without it, such as "typed in" further down,
  // loads as it stands.
  EXPECT_NE(text.find("<Secret>nxpw1:"), std::string::npos) << text;
  EXPECT_EQ(text.find("hidden"), std::string::npos) << text;

  SecretsProp fromXml(Key());
  CXmlFile in;
  ASSERT_TRUE(in.Open(dir_.Wide("secret.xml").c_str(), IXmlFile::modeRead, nullptr));
  ASSERT_TRUE(fromXml.Load(&in, in.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  EXPECT_EQ(fromXml.Get().secret, u"hidden words");
  SecretsProp plain(Key());
  test::LoadDeviceXml(plain, u"<Login><Secret>typed in</Secret></Login>");
  EXPECT_EQ(plain.Get().secret, u"typed in") << "a plain value is taken as it is";

  SecretsProp unsealable((dir_.Os("missing") / "secrets.key").u16string());
  unsealable.Set(Secrets{';', u"x"});
  CXmlFile refused;
  ASSERT_TRUE(refused.Open(dir_.Wide("refused.xml").c_str(), IXmlFile::modeWrite, nullptr));
  // Here too a secret that cannot be sealed makes the save report failure.
  EXPECT_FALSE(unsealable.Save(&refused, refused.WriteElement(nullptr, nullptr, u"Device", false, u""), nullptr));
}

// A secret left as it was seals to the text it was read from: saving twice writes one file.
TEST_F(SettingsSchemaTest, AnUnchangedSecretSealsToTheSameTextAgain) {
  const auto saved = [this](SecretsProp& prop, const char* name) {
    CXmlFile xml;
    EXPECT_TRUE(xml.Open(dir_.Wide(name).c_str(), IXmlFile::modeWrite, nullptr));
    EXPECT_TRUE(prop.Save(&xml, xml.WriteElement(nullptr, nullptr, u"Device", false, u""), nullptr));
    xml.Close();
    return dir_.ReadAll(name);
  };
  SecretsProp prop(Key());
  prop.Set(Secrets{';', u"kept"});
  const std::string first = saved(prop, "first.xml");
  // The whole files are compared, so the sealed text has to be the same in both, character for
  // character.
  EXPECT_EQ(saved(prop, "second.xml"), first);

  SecretsProp loaded(Key());
  CXmlFile in;
  ASSERT_TRUE(in.Open(dir_.Wide("first.xml").c_str(), IXmlFile::modeRead, nullptr));
  ASSERT_TRUE(loaded.Load(&in, in.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  // This object knows only the file and the key, so it must keep the sealed text it read along
  // with the secret and write that text again.
  EXPECT_EQ(saved(loaded, "third.xml"), first) << "the text read is written again";

  loaded.Set(Secrets{';', u"changed"});
  const std::string changed = saved(loaded, "fourth.xml");
  // The kept text counts only for the secret it came from; a new secret has to be sealed anew.
  EXPECT_NE(changed, first);
  EXPECT_EQ(changed.find("changed"), std::string::npos) << changed;
}

TEST_F(SettingsSchemaTest, InUseOnlyTheFieldsThatMayChangeChange) {
  // Declared before the prop that points to it, so it is destroyed after it.
  test::ModelDevice device(u"Sample");
  SampleProp prop(&device, Key());
  // The reference puts the device in use. From here on Set and a record load take only the fields
  // marked WhileInUse, which in this table is the retries.
  device.AddRef();
  Sample s = prop.Get();
  s.rate = 300;
  s.retries = 9;
  // False does not mean that nothing happened: the allowed fields of the same call are taken, and
  // the object counts as modified for them.
  EXPECT_FALSE(prop.Set(s)) << "the rate is refused";
  EXPECT_EQ(prop.Get().rate, 9600u);
  EXPECT_EQ(prop.Get().retries, 9u);
  EXPECT_TRUE(prop.IsModified());

  // Has no owner, so its rate may be set freely to make a record that differs in both fields.
  SampleProp source(nullptr, Key());
  Sample other = source.Get();
  other.rate = 1200;
  other.retries = 5;
  source.Set(other);
  CMemFile out;
  ASSERT_EQ(source.Save(&out), 1);
  // LoadRecord also checks that all bytes were consumed: the refused rate must still be read, or
  // the retries after it would be taken from the wrong place.
  LoadRecord(prop, out.Detach());
  EXPECT_EQ(prop.Get().rate, 9600u) << "a load in use reads past what may not change";
  EXPECT_EQ(prop.Get().retries, 5u);
  device.Release();
}

// By default an XML load replaces every field even in use, unlike Set and a record load. With
// xmlKeepsInUse it obeys the same limits as those.
TEST_F(SettingsSchemaTest, InUseAnXmlLoadKeepsWhatMayNotChangeWhereTheRulesSaySo) {
  test::ModelDevice device(u"Sample");
  SampleProp whole(&device, Key());
  SampleProp keeping(&device, Key(), 0, {.xmlKeepsInUse = true});
  device.AddRef();
  const char16_t* body = u"<Line><Rate>300</Rate></Line><Retries>7</Retries>";
  LoadXml(whole, body);
  LoadXml(keeping, body);
  EXPECT_EQ(whole.Get().rate, 300u);
  EXPECT_EQ(keeping.Get().rate, 9600u) << "the rate may not change in use";
  EXPECT_EQ(keeping.Get().retries, 7u);
  device.Release();
  // The same text loads fully once the reference is gone, so the rate was held back by the use and
  // not by the rule alone.
  LoadXml(keeping, body);
  EXPECT_EQ(keeping.Get().rate, 300u);
}

TEST_F(SettingsSchemaTest, TheSummaryHasTheFieldsLinesInTableOrder) {
  SampleProp prop(nullptr, Key());
  Sample s = prop.Get();
  s.rate = 1200;
  prop.Set(s);
  CString text;
  prop.GetSettingsText(text);
  // Mode and password have no format and leave no line; the other three follow the order of their
  // rows.
  EXPECT_EQ(text, u"Rate 1200\r\nEnabled\r\nRetries 3\r\n");
  s.enabled = false;
  prop.Set(s);
  // Emptied so that the next comparison sees only the lines of the second summary.
  text.Empty();
  prop.GetSettingsText(text);
  EXPECT_EQ(text, u"Rate 1200\r\nDisabled\r\nRetries 3\r\n");
}

// A rack of cards: a repeated record of its own (a count, then each used slot and its card)
// between two plain fields, a summary whose order and lines differ from the XML's, and a
// record name that a file ending before it rewinds.
struct Rack {
  std::uint32_t port = 502;
  std::uint32_t mode = kFast;
  bool eachCard = false;                // whether a line for each card is wanted
  std::array<std::uint8_t, 4> cards{};  // 0: an empty slot
  std::uint32_t tail = 7;
  bool took = false;  // set by the object's own fix-up
};

// Reads a count, then a slot number and a card byte for each used slot. Failures are thrown as
// int, the type in which a failed record load reaches its caller. If a slot comes twice, the later
// card stays.
void ReadCards(CFile* file, WORD /*version*/, Rack& r) {
  const auto count = tables::records::Read<std::int32_t>(file);
  if (count < 0 || count > 4) throw -1;
  // Slots the record does not name must end up empty instead of keeping an earlier card.
  r.cards = {};
  for (std::int32_t i = 0; i < count; ++i) {
    const auto slot = tables::records::Read<std::int32_t>(file);
    // Checked while still signed: a negative slot cast to size_t would become a huge index past
    // the array.
    if (slot < 0 || slot >= 4) throw -1;
    r.cards[static_cast<std::size_t>(slot)] = tables::records::Read<BYTE>(file);
  }
}

// The count and the loop must use the same test for an empty slot, or ReadCards would read too few
// or too many entries. {0, 9, 0, 4} writes 2, then slot 1 with 9 and slot 3 with 4, 14 bytes in
// all.
void WriteCards(CFile* file, const Rack& r) {
  Write<std::int32_t>(file, static_cast<std::int32_t>(
                                std::count_if(r.cards.begin(), r.cards.end(), [](std::uint8_t c) { return c != 0; })));
  for (std::size_t slot = 0; slot < r.cards.size(); ++slot) {
    if (r.cards[slot] == 0) continue;
    Write<std::int32_t>(file, static_cast<std::int32_t>(slot));
    Write<BYTE>(file, r.cards[slot]);
  }
}

// The four functions read, write, compare and copy the part. The comparison decides whether a Set
// changed it, the copy carries it over from the values asked for; a further member of the part has
// to be handled in all four.
constexpr RecordPart<Rack> kCards{ReadCards, WriteCards,
                                  [](const Rack& a, const Rack& b) { return a.cards == b.cards; },
                                  [](const Rack& from, Rack& to) { to.cards = from.cards; }};

// Shares one word with the variant's bit in SummaryConditions, so it must differ from the bit of
// every variant used with this table.
constexpr std::uint32_t kEachCard = 1u << 31;

// Three orders meet here. The record goes by place: mode, cards, tail, port. The XML goes by row.
// The summary goes by SummaryAt and then by row, so the port, which has none, comes before the
// mode although its row is later. Tail has one row for its conditional summary line and one for
// its record place.
constexpr std::array kRackFields{
    Member(&Rack::mode)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Choice, nullptr, u"Mode")
        .OneOf({kModes, kFast})
        .Format(6)
        .SummaryAt(1),
    Member(&Rack::tail).Label(5).SummaryWhen(VariantBit(1)).SummaryAt(2),
    Part<Rack>().InPart(&kCards, 1).WhileInUse(),
    Member(&Rack::eachCard).Heading(8).SummaryWhen(kEachCard).SummaryAt(2),
    Member(&Rack::port).InRecord(RecordKind::Dword, 3).InXml(XmlKind::Number, nullptr, u"Port").Format(1),
    Member(&Rack::tail).InRecord(RecordKind::Dword, 2),
};

// The schema has no fix-up of its own; the object's FixUpRecord does that work.
constexpr Schema<Rack> kRackSchema{
    .fields = kRackFields, .version = 1, .recordName = u"Rack", .unreadableNameRewinds = true};

class RackProp final : public SchemaProp<Rack> {
 public:
  explicit RackProp(CTableObj* owner = nullptr, int variant = 0)
      : SchemaProp(owner, kRackSchema, PropRules{}, Rack{}), m_variant(variant) {}

  int cardsSummary = 0;  // how many times the summary's own part ran

 private:
  int Variant() const override { return m_variant; }
  // A row with SummaryWhen shows its line only if its bit is set here. Variant 1 with eachCard set
  // gives both the tail line and the heading.
  std::uint32_t SummaryConditions(const Rack& r) const override {
    return VariantBit(m_variant) | (r.eachCard ? kEachCard : 0);
  }
  // The flag is in no record, so finding it set after a load proves that the load called this.
  void FixUpRecord(Rack& r, WORD /*version*/) override { r.took = true; }
  // Its text comes after all lines of the table.
  void AppendSummaryPart(CString& text, const Rack& r) override {
    text += CString(r.cards[0] != 0 ? u"first slot used\r\n" : u"first slot empty\r\n");
  }

  int m_variant;
};

std::vector<BYTE> RackRecord(const std::function<void(CFile*)>& fields) {
  CMemFile file;
  WriteFileString(&file, CString(u"Rack"));
  Write<WORD>(&file, 0);
  Write<WORD>(&file, 1);
  fields(&file);
  return file.Detach();
}

TEST(SettingsSchemaPartTest, ARepeatedRecordSitsAtItsSlotWithItsOwnChecks) {
  // Written in the order of the places, not of the rows: the mode, two cards (9 in slot 1, 4 in
  // slot 3), the tail, the port.
  const std::vector<BYTE> record = RackRecord([](CFile* f) {
    Write<DWORD>(f, kSlow);
    Write<std::int32_t>(f, 2);
    Write<std::int32_t>(f, 1);
    Write<BYTE>(f, 9);
    Write<std::int32_t>(f, 3);
    Write<BYTE>(f, 4);
    Write<DWORD>(f, 70);
    Write<DWORD>(f, 1502);
  });
  RackProp prop;
  {
    // A copy for CMemFile's writable buffer; the original stays for the comparison with the saved
    // bytes.
    std::vector<BYTE> bytes = record;
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(file.GetPosition(), bytes.size());
  }
  const Rack r = prop.Get();
  EXPECT_EQ(r.mode, kSlow);
  EXPECT_EQ(r.cards, (std::array<std::uint8_t, 4>{0, 9, 0, 4}));
  EXPECT_EQ(r.tail, 70u);
  EXPECT_EQ(r.port, 1502u);
  EXPECT_TRUE(r.took) << "the object's own fix-up";
  CMemFile out;
  ASSERT_EQ(prop.Save(&out), 1);
  // The bytes match only if the used slots are listed in rising order, which is how WriteCards
  // lists them.
  EXPECT_EQ(out.Detach(), record);

  // A changed part marks the object modified; the part's checks fail the load.
  Rack changed = r;
  changed.cards[0] = 5;
  RackProp other;
  other.Set(r);
  // Setting r may itself have marked the object modified; cleared, the mark can only come from the
  // changed card.
  other.SetModified(false);
  other.Set(changed);
  EXPECT_TRUE(other.IsModified());
  std::vector<BYTE> bad = RackRecord([](CFile* f) {
    Write<DWORD>(f, kFast);
    // Five cards are more than the four slots, so ReadCards throws before it looks for any of
    // them.
    Write<std::int32_t>(f, 5);
  });
  CMemFile badFile(bad.data(), static_cast<UINT>(bad.size()));
  EXPECT_THROW(other.Load(&badFile), int);

  // In use only the part, which may change then, is taken.
  test::ModelDevice device(u"Rack");
  RackProp used(&device);
  device.AddRef();
  Rack asked = used.Get();
  asked.port = 1;
  asked.cards = {1, 1, 1, 1};
  EXPECT_FALSE(used.Set(asked));
  // The port keeps its default while the cards of the same call are taken, because only the part
  // is marked WhileInUse.
  EXPECT_EQ(used.Get().port, 502u);
  EXPECT_EQ(used.Get().cards, asked.cards);
  device.Release();
}

TEST(SettingsSchemaPartTest, ARecordNameTheFileEndsBeforeRewindsWhereTheSchemaSaysSo) {
  RackProp prop;
  CMemFile empty;
  EXPECT_EQ(prop.Load(&empty), 1);
  EXPECT_EQ(empty.GetPosition(), 0u);
  CMemFile cut;
  Write<BYTE>(&cut, 0xFF);  // a length prefix and no text
  cut.SeekToBegin();
  EXPECT_EQ(prop.Load(&cut), 1);
  EXPECT_EQ(cut.GetPosition(), 0u);

  // The load fails at the name, before any secret is reached, so the key path plays no part.
  SampleProp sample(nullptr, u"");
  CMemFile none;
  EXPECT_THROW(sample.Load(&none), int) << "without the option a missing name fails the load";
}

TEST(SettingsSchemaPartTest, SummaryLinesGoByTheirKeysAndConditions) {
  RackProp prop;
  Rack r = prop.Get();
  r.mode = kOff;
  prop.Set(r);
  CString text;
  prop.GetSettingsText(text);
  // Variant 0 with eachCard off sets neither condition, so the tail and the card heading are left
  // out.
  EXPECT_EQ(text, u"Rate 502\r\nLink Off\r\nfirst slot empty\r\n") << "keys before the conditions' lines";

  r.eachCard = true;
  r.cards[0] = 3;
  RackProp variant(nullptr, 1);
  variant.Set(r);
  text.Empty();
  variant.GetSettingsText(text);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)),
            u"Rate 502\r\nLink Off\r\nTail: 7\r\nEach card\r\nfirst slot used\r\n");
}

// A floating-point member: its IEEE single in the record, its number in the XML.
struct Damping {
  float percent = 0.0f;
};
// The record keeps the number's bits in a Dword without converting it to an integer, so fractions
// survive.
constexpr std::array kDampingFields{
    SingleMember<&Damping::percent>().InRecord(RecordKind::Dword, 0).InXml(XmlKind::Single, u"Group", u"Deadband"),
};
constexpr Schema<Damping> kDampingSchema{kDampingFields, 1};

class DampingProp final : public SchemaProp<Damping> {
 public:
  DampingProp() : SchemaProp(nullptr, kDampingSchema, PropRules{}, Damping{}) {}
};

TEST_F(SettingsSchemaTest, ASingleIsItsBitsInTheRecordAndItsNumberInTheXml) {
  DampingProp prop;
  prop.Set(Damping{12.5f});
  CMemFile file;
  ASSERT_EQ(prop.Save(&file), 1);
  const std::vector<BYTE> bytes = file.Detach();
  ASSERT_GE(bytes.size(), 4u);
  const float expected = 12.5f;
  // The only field, so the record ends with it. 12.5 is 1.5625 times 8, the bits 0x41480000, which
  // lie in the file as 00 00 48 41.
  EXPECT_EQ(std::vector<BYTE>(bytes.end() - 4, bytes.end()),
            std::vector<BYTE>(reinterpret_cast<const BYTE*>(&expected), reinterpret_cast<const BYTE*>(&expected) + 4));
  DampingProp loaded;
  CMemFile in(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  ASSERT_EQ(loaded.Load(&in), 1);
  EXPECT_EQ(loaded.Get().percent, 12.5f);

  test::LoadDeviceXml(loaded, u"<Group><Deadband>0.25</Deadband></Group>");
  // Exact comparison works because 0.25 is a power of two and has no rounding error as a float.
  EXPECT_EQ(loaded.Get().percent, 0.25f);
  CXmlFile xml;
  ASSERT_TRUE(xml.Open(dir_.Wide("single.xml").c_str(), IXmlFile::modeWrite, nullptr));
  ASSERT_TRUE(loaded.Save(&xml, xml.WriteElement(nullptr, nullptr, u"Device", false, u""), nullptr));
  xml.Close();
  const std::string text = dir_.ReadAll("single.xml");
  // The closing tag is left out of the pattern, so further zeros after 0.25 do not matter.
  EXPECT_NE(text.find("<Deadband>0.25"), std::string::npos) << text;
}

// A choice's summary shows the text of the module the value names, whether the choice is in the
// XML (spelled there otherwise) or in the record alone.
struct Pace {
  std::uint32_t mode = kSlow;
  std::uint32_t kept = kFast;
};
// Each entry ends with the id of its summary text. The spellings of kModes have none, and there
// the summary shows the spelling itself, as in "Link Off".
constexpr std::array<Spelling, 2> kPaces{{{kFast, {u"FAST"}, 9}, {kSlow, {u"SLOW"}, 10}}};
constexpr std::array kPaceFields{
    Member(&Pace::mode)
        .InRecord(RecordKind::Dword, 0)
        .InXml(XmlKind::Choice, nullptr, u"Pace")
        .OneOf({kPaces, kFast})
        .Format(6),
    Member(&Pace::kept).InRecord(RecordKind::Dword, 1).OneOf({kPaces, kFast}).Format(6),
};
constexpr Schema<Pace> kPaceSchema{kPaceFields, 0};

TEST(SettingsSchemaChoiceTest, TheSummaryShowsAChoicesTextWhereItHasOne) {
  CString text;
  AppendSummary(text, kPaceSchema, Pace{});
  EXPECT_EQ(text, u"Link Unhurried\r\nLink Quick\r\n");
}

// An address shows its four octets from the high byte down; a text cut to its tail shows "..."
// and its last characters once it is longer, and all of it up to that length.
struct Peer {
  std::uint32_t address = 0xC0A80A01;  // 192.168.10.1
  CString file{u"abcdefgh"};
};
// SummaryTail(5) turns the eight characters of "abcdefgh" into "...defgh", while "abcde", exactly
// five long, is shown whole.
constexpr std::array kPeerFields{
    Member(&Peer::address).InRecord(RecordKind::Dword, 0).Address(11),
    Member(&Peer::file).InRecord(RecordKind::Text, 1).Format(6).SummaryTail(5),
};
constexpr Schema<Peer> kPeerSchema{kPeerFields, 0};

TEST(SettingsSchemaSummaryTest, AnAddressShowsItsOctetsAndALongTextItsTail) {
  CString text;
  AppendSummary(text, kPeerSchema, Peer{});
  EXPECT_EQ(text, u"Host 192.168.10.1\r\nLink ...defgh\r\n");
  text.Empty();
  // With the top bit set the first octet must still show as 255 and not as a negative number, and
  // octets of zero are shown as well.
  AppendSummary(text, kPeerSchema, Peer{.address = 0xFF000000, .file = u"abcde"});
  EXPECT_EQ(text, u"Host 255.0.0.0\r\nLink abcde\r\n");
}

// A part of the XML the settings class reads and writes itself, in its group at the field's
// place: a text kept one element a character; a part that refuses what it reads refuses the XML.
struct Letters {
  std::uint32_t rate = 1;
  CString word{u"new"};
};
// Returns false only for a malformed letter; a missing group or list is normal and takes the
// default word. A list that is there but empty gives an empty word, not the default.
bool ReadLetters(IXmlFile* xml, void* group, const WCHAR* prefix, const Letters& defaults, Letters& s) {
  // The group is null when the XML lacks it. It must not be passed on, since GetElement with a
  // null parent looks from the top of the file.
  void* list = group != nullptr ? xml->GetElement(group, prefix, u"Word", false) : nullptr;
  if (list == nullptr) {
    s.word = defaults.word;
    return true;
  }
  // Collected apart, so a refusal halfway leaves s.word as it was.
  CString word;
  for (void* letter = xml->GetElement(list, prefix, u"L", false); letter != nullptr;
       letter = xml->GetNextElement(letter, false)) {
    CString text;
    // A letter without its attribute, or with an empty or longer one, refuses the whole XML
    // instead of being skipped.
    if (!xml->ReadAttribute(letter, u"C", text) || text.GetLength() != 1) return false;
    word += text;
  }
  s.word = word;
  return true;
}
// An empty word still writes its Word element, so it reads back as empty and not as "new".
bool WriteLetters(IXmlFile* xml, void* group, const WCHAR* prefix, const Letters& s) {
  void* list = xml->WriteElement(group, prefix, u"Word", false, u"");
  for (int i = 0; list != nullptr && i < s.word.GetLength(); ++i) {
    void* letter = xml->WriteElement(list, prefix, u"L", false, u"");
    if (letter == nullptr || !xml->WriteAttribute(letter, u"C", CString(s.word.Mid(i, 1)))) return false;
  }
  return list != nullptr;
}
constexpr XmlPart<Letters> kLettersXml{ReadLetters, WriteLetters};
// The word's row comes first, so its list stands before Rate inside the shared Group, whichever of
// the two functions or kinds writes it.
constexpr std::array kLetterFields{
    Member(&Letters::word).InRecord(RecordKind::Text, 0).InXmlPart(&kLettersXml, u"Group"),
    Member(&Letters::rate).InRecord(RecordKind::Dword, 1).InXml(XmlKind::Number, u"Group", u"Rate"),
};
constexpr Schema<Letters> kLetterSchema{kLetterFields, 0};

TEST_F(SettingsSchemaTest, AnXmlPartIsReadAndWrittenInItsGroupByItsOwnFunctions) {
  Letters s;
  s.word = u"ok!";
  s.rate = 7;
  {
    // The block ends the life of the writer, and with it the writing, before the file is read
    // back.
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(dir_.Wide("letters.xml").c_str(), IXmlFile::modeWrite, nullptr));
    ASSERT_TRUE(
        WriteXml(&xml, xml.WriteElement(nullptr, nullptr, u"Device", false, u""), nullptr, kLetterSchema, s, 0));
  }
  const std::string text = dir_.ReadAll("letters.xml");
  EXPECT_NE(text.find("<Group><Word><L C=\"o\"/><L C=\"k\"/><L C=\"!\"/></Word><Rate>7</Rate></Group>"),
            std::string::npos)
      << text;
  const auto read = [&](const char16_t* body, Letters& into) {
    CXmlFile xml;
    EXPECT_TRUE(xml.OpenFragment((std::u16string(u"<Device>") + body + u"</Device>").c_str()));
    return ReadXml(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr, kLetterSchema, Letters{}, into);
  };
  Letters back;
  ASSERT_TRUE(read(u"<Group><Word><L C=\"o\"/><L C=\"k\"/></Word><Rate>7</Rate></Group>", back));
  EXPECT_EQ(back.word, CString(u"ok"));
  EXPECT_EQ(back.rate, 7u);
  ASSERT_TRUE(read(u"<Other/>", back));
  // The word was "ok" from the load before, so the default has really replaced it.
  EXPECT_EQ(back.word, CString(u"new")) << "an absent group: the part's default";
  EXPECT_FALSE(read(u"<Group><Word><L/></Word></Group>", back)) << "the part refuses the XML";
}

// A choice that refuses text of no spelling refuses the whole XML; a spelled one, in any case,
// and an absent element read as before.
constexpr std::array kStrictPaceFields{
    Member(&Pace::mode).InXml(XmlKind::Choice, nullptr, u"Pace").OneOf({kPaces, -1, true}),
};
constexpr Schema<Pace> kStrictPaceSchema{kStrictPaceFields, 0};

TEST(SettingsSchemaChoiceTest, AStrictChoiceRefusesTextOfNoSpelling) {
  const auto read = [](const char16_t* body, Pace& into) {
    CXmlFile xml;
    EXPECT_TRUE(xml.OpenFragment((std::u16string(u"<Device>") + body + u"</Device>").c_str()));
    return ReadXml(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr, kStrictPaceSchema, Pace{}, into);
  };
  Pace pace;
  ASSERT_TRUE(read(u"<Pace>fast</Pace>", pace));
  EXPECT_EQ(pace.mode, kFast);
  // An element that is not there is not text of no spelling, so even a strict choice accepts it.
  ASSERT_TRUE(read(u"<Other/>", pace));
  EXPECT_FALSE(read(u"<Pace>Sideways</Pace>", pace));
}

}  // namespace
}  // namespace nx::kit

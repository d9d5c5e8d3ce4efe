// The frame buffer: trimming to its limit, the text export, and the drawing of the two tracks
// on the recording device context.
#include "server/ui/diagnostics/frame_buffer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/text/utf.h"
#include "platform/ui/dc.h"

namespace nx::diagnostics {
namespace {

using nx::ui::DrawKind;
using nx::ui::DrawRecord;

// Checks CFrameBuffer from outside: frames go in through AddTx and AddRx and are read back as
// records, as exported text or as the drawing records of a CDC. The plain tests build a buffer
// each, set its limit before adding frames, and compare lengths, totals and bytes. The
// FrameBufferDrawing tests share a fixture whose device context, fonts and colours are ready
// before Draw runs. Bytes fills the frames with rising values that wrap to 0 after 255, so a
// byte's value helps tell which part of a frame was kept.
std::vector<BYTE> Bytes(std::size_t count, BYTE first = 0) {
  std::vector<BYTE> bytes(count);
  for (std::size_t index = 0; index < count; ++index) bytes[index] = static_cast<BYTE>(first + index);
  return bytes;
}

struct Frame {
  int direction;
  std::size_t length;
};

// One row of the trimming table. Excess leaves from the oldest end: with limit 100 and frames of
// 40, 40 and 90, the total of 170 is 70 over, so the first frame goes whole and the second loses
// 30, leaving 10 and 90.
struct TrimCase {
  const char* name;
  DWORD limit;
  std::vector<Frame> frames;
  std::vector<DWORD> kept;  // lengths of the records left, oldest first
};

TEST(FrameBufferTest, KeepsTheNewestBytesWithinItsLimit) {
  const TrimCase kCases[] = {
      {"the oldest frame is cut from its front", 4096, {{kDirectionTx, 3000}, {kDirectionRx, 2000}}, {2096, 2000}},
      {"a frame longer than the limit keeps its end", 1024, {{kDirectionTx, 2000}}, {1024}},
      {"whole frames are dropped", 100, {{kDirectionTx, 40}, {kDirectionRx, 40}, {kDirectionTx, 90}}, {10, 90}},
      {"limit 0 stores nothing", 0, {{kDirectionTx, 10}}, {}},
      {"an empty frame is not stored", 100, {{kDirectionTx, 0}, {kDirectionRx, 5}}, {5}},
  };
  for (const TrimCase& c : kCases) {
    CFrameBuffer buffer;
    buffer.SetLimit(c.limit);
    DWORD sent = 0;
    for (const Frame& frame : c.frames) {
      // Each frame's values continue where the previous frame stopped, so the byte at position p
      // of the whole stream is p modulo 256. After 3000 and 2000 bytes the last one is 4999 modulo
      // 256, or 135, and the newest record must end with it.
      const std::vector<BYTE> bytes = Bytes(frame.length, static_cast<BYTE>(sent));
      sent += static_cast<DWORD>(frame.length);
      if (frame.direction == kDirectionTx)
        buffer.AddTx(bytes.data(), static_cast<DWORD>(bytes.size()));
      else
        buffer.AddRx(bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    std::vector<DWORD> kept;
    DWORD total = 0;
    for (const auto& record : buffer.Records()) {
      kept.push_back(record->length);
      total += record->length;
    }
    EXPECT_EQ(kept, c.kept) << c.name;
    // The buffer's own total has to follow cuts and drops as well as additions, so it is compared
    // with a sum taken afresh from the records.
    EXPECT_EQ(buffer.GetTotalBytes(), total) << c.name;
    EXPECT_LE(total, c.limit) << c.name;
    // The bytes kept are the last ones sent: the newest record ends with the last byte.
    if (!kept.empty()) {
      const CFrameRecord& newest = *buffer.Records().back();
      EXPECT_EQ(newest.bytes[newest.length - 1], static_cast<BYTE>(sent - 1)) << c.name;
    }
  }
}

TEST(FrameBufferTest, TheCutRecordKeepsItsDirectionAndLastBytes) {
  CFrameBuffer buffer;
  buffer.SetLimit(4096);
  const std::vector<BYTE> first = Bytes(3000);
  const std::vector<BYTE> second = Bytes(2000, 7);
  buffer.AddTx(first.data(), 3000);
  buffer.AddRx(second.data(), 2000);
  const CFrameRecord& cut = *buffer.Records()[0];
  EXPECT_EQ(cut.direction, kDirectionTx);
  // 3000 and 2000 bytes are 904 over the limit of 4096, so the older record now starts at its
  // former index 904, value 136. An uncut record would start with 0.
  EXPECT_EQ(cut.bytes[0], first[904]);
  EXPECT_EQ(buffer.Records()[1]->direction, kDirectionRx);
}

TEST(FrameBufferTest, LoweringTheLimitTrimsAtOnceAndALimitAboveTheBoundIsLowered) {
  CFrameBuffer buffer;
  buffer.SetLimit(100);
  const std::vector<BYTE> bytes = Bytes(80);
  buffer.AddTx(bytes.data(), 80);
  // The 80 stored bytes shrink to 30 inside SetLimit; no further frame is needed to set off the
  // trimming.
  buffer.SetLimit(30);
  EXPECT_EQ(buffer.GetTotalBytes(), 30u);
  buffer.SetLimit(0xFFFFFFFF);
  EXPECT_EQ(buffer.GetLimit(), kMaxBufferSize);
  buffer.Clear();
  EXPECT_EQ(buffer.GetCount(), 0u);
  EXPECT_EQ(buffer.GetTotalBytes(), 0u);
}

TEST(FrameBufferTest, TheTextHasOneLinePerFrameWithItsMarkerAndBytes) {
  CFrameBuffer buffer;
  buffer.SetLimit(4096);
  const BYTE request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
  const BYTE reply[] = {0x01, 0x03, 0x14};
  buffer.AddTx(request, sizeof request);
  buffer.AddRx(reply, sizeof reply);
  // std::regex has no traits for char16_t, so the export is converted first. regex_match must
  // cover the whole text: a heading, an extra line or a missing space after a last byte would
  // fail.
  const std::string text = nx::text::Utf16ToUtf8(buffer.WriteText());
  const std::regex lines(R"(\d{1,2}/\d{1,2}/\d{2} \d{2}:\d{2}:\d{2}\.\d{3}  TX: 01 03 00 00 00 0A \r\n)"
                         R"(\d{1,2}/\d{1,2}/\d{2} \d{2}:\d{2}:\d{2}\.\d{3}  RX: 01 03 14 \r\n)");
  EXPECT_TRUE(std::regex_match(text, lines)) << text;
}

class FrameBufferDrawing : public ::testing::Test {
 protected:
  // Font sizes are in tenths of a point. The 9-point font is selected before any Draw because the
  // digits are measured and drawn with the context's current font; the 14-point one is handed to
  // Draw only where a test wants it.
  FrameBufferDrawing() {
    font.CreatePointFont(90, u"Terminal");
    large.CreatePointFont(140, u"Terminal");
    dc.SelectObject(&font);
    buffer.SetLimit(4096);
    buffer.m_txColour = kTx;
    buffer.m_rxColour = kRx;
  }

  // The texts drawn, as (text, left, top, colour).
  struct Drawn {
    std::u16string text;
    LONG x;
    LONG y;
    COLORREF colour;
    friend bool operator==(const Drawn&, const Drawn&) = default;
  };
  // Keeps the order of drawing, which the tests compare along with the positions, and leaves out
  // records of other kinds.
  std::vector<Drawn> Texts() const {
    std::vector<Drawn> texts;
    for (const DrawRecord& record : dc.Records()) {
      if (record.kind == DrawKind::Text)
        texts.push_back({record.text, record.rect.left, record.rect.top, record.colour});
    }
    return texts;
  }

  static constexpr COLORREF kTx = RGB(0, 128, 0);
  static constexpr COLORREF kRx = RGB(255, 255, 255);
  CDC dc;
  CFont font;
  CFont large;
  CFrameBuffer buffer;
  // Of the digit zero in the 9-point font, at 96 pixels per inch.
  const LONG cx = 5;
  const LONG cy = 12;
};

TEST_F(FrameBufferDrawing, EachByteIsTwoStaggeredDigitsAndEachFrameHasALineOfItsOwn) {
  ASSERT_EQ(dc.GetTextExtent(u"0", 1), CSize(cx, cy));
  const BYTE request[] = {0x01, 0x0A};
  const BYTE reply[] = {0x14};
  buffer.AddTx(request, sizeof request);
  buffer.AddRx(reply, sizeof reply);
  buffer.AddTx(request, 1);
  buffer.Draw(dc, CRect(0, 0, 400, 300), 0, nullptr);
  const std::vector<Drawn> want = {
      {u"0", 0, 0, kTx},       {u"1", cx, cy, kTx},       // 01
      {u"0", 2 * cx, 0, kTx},  {u"A", 3 * cx, cy, kTx},   // 0A
      {u"1", 0, 7 * cy, kRx},  {u"4", cx, 8 * cy, kRx},   // 14: the next line, on its lower track
      {u"0", 0, 10 * cy, kTx}, {u"1", cx, 11 * cy, kTx},  // 01: the line after, on its upper track
  };
  EXPECT_EQ(Texts(), want);
  // At 39 bytes a line the three frames take one line each; at one byte a line the two-byte
  // request takes two, giving four.
  EXPECT_EQ(buffer.LineCount(39), 3u);
  EXPECT_EQ(buffer.LineCount(1), 4u) << "a frame longer than a line takes lines of its own";
  EXPECT_EQ(CFrameBuffer::BytesPerLine(400, cx), 39u);
}

TEST_F(FrameBufferDrawing, ALineWrapsFiveDigitHeightsLowerAndTheBottomEndsTheDrawing) {
  // Twelve bytes at four a line would need three lines. The third would put its received digits
  // from 12 * cy to 14 * cy, past the bottom at 13 * cy, so only eight bytes are drawn.
  const std::vector<BYTE> bytes = Bytes(12, 0x10);
  buffer.AddRx(bytes.data(), static_cast<DWORD>(bytes.size()));
  // Room for four bytes a line (the fifth would reach the right edge) and two lines.
  buffer.Draw(dc, CRect(0, 0, 10 * cx, 13 * cy), 0, nullptr);
  const std::vector<Drawn> texts = Texts();
  ASSERT_EQ(texts.size(), 16u) << "eight bytes";
  EXPECT_EQ(texts[0], (Drawn{u"1", 0, 2 * cy, kRx})) << "a first reply starts on the lower track";
  EXPECT_EQ(texts[8], (Drawn{u"1", 0, 7 * cy, kRx})) << "the fifth byte starts the next line";
}

TEST_F(FrameBufferDrawing, DrawingStartsAtTheFirstLineShown) {
  const BYTE request[] = {0x01, 0x02, 0x03};
  const BYTE reply[] = {0x04};
  buffer.AddTx(request, sizeof request);
  buffer.AddRx(reply, sizeof reply);
  // Two bytes a line: the request takes two lines.
  buffer.Draw(dc, CRect(0, 0, 5 * cx, 300), 1, nullptr);
  const std::vector<Drawn> want = {
      {u"0", 0, 0, kTx}, {u"3", cx, cy, kTx}, {u"0", 0, 7 * cy, kRx}, {u"4", cx, 8 * cy, kRx}};
  EXPECT_EQ(Texts(), want);
}

TEST_F(FrameBufferDrawing, PrintableBytesAreOneCharacterInTheLargeFont) {
  const BYTE bytes[] = {0x41, 0x0D};
  buffer.AddTx(bytes, sizeof bytes);
  buffer.Draw(dc, CRect(0, 0, 400, 300), 0, &large);
  // The single character still takes the width of two digits, so the next byte starts at 2 * cx.
  // 0x0D is not printable and stays two digits in the ordinary font.
  const std::vector<Drawn> want = {{u"A", 0, 0, kTx}, {u"0", 2 * cx, 0, kTx}, {u"D", 3 * cx, cy, kTx}};
  EXPECT_EQ(Texts(), want);
  LOGFONTW largeFont{};
  large.GetLogFont(&largeFont);
  EXPECT_EQ(dc.Records().front().font.lfHeight, largeFont.lfHeight);
  EXPECT_NE(dc.Records().back().font.lfHeight, largeFont.lfHeight);
}

}  // namespace
}  // namespace nx::diagnostics

// The framers beyond the fixed binary header, each on a table of byte streams cut as the
// stream client cuts them: whole, split, byte by byte, several in one buffer, oversized,
// truncated, garbled, with noise.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/length_framers.h"
#include "drivers/kit/transport/open_end_framers.h"
#include "drivers/kit/transport/tests/stream_cut.h"

namespace nx::kit {
namespace {

using test::Bytes;
using test::Concat;
using test::Cut;
using test::CutStream;
using test::Feed;
using test::Text;

// One row of a table: the stream fed in and what must come out of it. The defaults let a row that
// leaves nothing behind name only its stream and frames.
struct Case {
  const char* name;
  Bytes stream;
  std::vector<Bytes> frames;
  // Read as a flag: any value but zero says that a bad frame must turn up, and the number of bad
  // ones is not compared.
  std::size_t bad = 0;
  // The bytes still waiting for the rest of their frame when the stream has run out, not those of
  // a cut frame.
  Bytes kept = {};
  std::size_t skipped = 0;
};

// Each case whole, in two pieces at every cut, and byte by byte: the same frames each time.
void ExpectCuts(const Framer& framer, const std::vector<Case>& cases, Feed feed = {}) {
  for (const Case& c : cases) {
    // The sizes run from 0, the whole stream at once, to one less than its length, so a stream of
    // 6 bytes is fed with 0, 1, 2, 3, 4 and 5. An empty stream or one of a single byte still gets
    // 0 and 1.
    std::vector<std::size_t> chunks{0, 1};
    for (std::size_t chunk = 2; chunk < c.stream.size(); ++chunk) chunks.push_back(chunk);
    for (const std::size_t chunk : chunks) {
      // The feed is a copy, so only its chunk changes here; a close at the end that the caller
      // asked for holds for every size.
      feed.chunk = chunk;
      const Cut cut = CutStream(framer, c.stream, feed);
      EXPECT_FALSE(cut.broken) << c.name << ", chunks of " << chunk;
      EXPECT_EQ(cut.frames, c.frames) << c.name << ", chunks of " << chunk;
      // The frames are compared before this, so those cut ahead of a bad one still count. What was
      // kept or skipped is not compared in such a row.
      if (c.bad != 0) {
        // What a bad frame left behind depends on how it came; the client drains it.
        EXPECT_FALSE(cut.bad.empty()) << c.name << ", chunks of " << chunk;
        continue;
      }
      EXPECT_TRUE(cut.bad.empty()) << c.name << ", chunks of " << chunk;
      EXPECT_EQ(cut.kept, c.kept) << c.name << ", chunks of " << chunk;
      EXPECT_EQ(cut.skipped, c.skipped) << c.name << ", chunks of " << chunk;
    }
  }
}

// An ASCII message of a 20-character header whose first four digits count the message
// without its NUL, which ends it.
Bytes AsciiMessage(const std::string& body) {
  char head[5];
  // The digits count the header and the body: "abc" gives "0023" for a message of 24 bytes with
  // its NUL. The array holds four digits and the terminator, so a body above 9979 bytes would lose
  // its last digit.
  std::snprintf(head, sizeof head, "%04zu", 20 + body.size());
  Bytes message = Concat({Text(head), Bytes(16, ' '), Bytes(body.begin(), body.end())});
  message.push_back(0);
  return message;
}

TEST(LengthFieldFramer, AsciiDigitsWithATrailer) {
  // The field counts the header too, so the adjustment takes it off again, and the trailer adds
  // one: "0023" gives 20 + 23 - 20 + 1 = 24. The bounds include the trailer, which is why an empty
  // body, 21 bytes in all, just meets the least.
  const LengthFieldFramer framer({.headerLength = 20,
                                  .offset = 0,
                                  .width = 4,
                                  .adjust = -20,
                                  .minFrame = 21,
                                  .maxFrame = 120,
                                  .asciiDigits = true,
                                  .trailer = 0});
  Bytes garbled = AsciiMessage("abc");
  garbled[2] = 'x';
  Bytes noTrailer = AsciiMessage("abc");
  // The digits stay right, so the length is found as usual and only the byte at its end makes the
  // frame bad.
  noTrailer.back() = '!';
  // A header alone is enough to refuse it: 200 and the trailer make 201, above the most of 120, so
  // no body has to arrive first.
  const Bytes oversized = Concat({Text("0200"), Bytes(16, ' ')});
  const Bytes whole = AsciiMessage("abcdef");
  // Without its NUL and last letter, 25 of 27 bytes are there; that is no error yet, and all of
  // them stay kept.
  const Bytes truncated(whole.begin(), whole.end() - 2);
  ExpectCuts(framer, {
                         {"one", AsciiMessage("abc"), {AsciiMessage("abc")}},
                         {"an empty body", AsciiMessage(""), {AsciiMessage("")}},
                         {"two in one buffer",
                          Concat({AsciiMessage("1"), AsciiMessage("22")}),
                          {AsciiMessage("1"), AsciiMessage("22")}},
                         {"garbled digits", garbled, {}, 1},
                         {"no NUL at its end", noTrailer, {}, 1},
                         {"longer than the most", oversized, {}, 1},
                         {"truncated", truncated, {}, 0, truncated},
                     });
  // What an oversized one declared, so that its rest is drained.
  EXPECT_EQ(framer.Scan(oversized).length, 201u);
}

// The length comes from the request, not from the bytes, so Expect must run before a reply is
// scanned. One call serves for several frames, until the next call replaces the length.
TEST(RequestLengthFramer, TakesTheLengthTheRequestAsksForOrAnErrorReply) {
  // A reply of 7 bytes, or an error reply of 5 when its second byte has the high bit set.
  RequestLengthFramer framer(ErrorReply{.offset = 1, .mask = 0x80, .value = 0x80, .length = 5});
  // This has to come before the first Expect: the second byte lacks the high bit, so no error
  // length applies either.
  EXPECT_EQ(framer.Scan(Bytes{1, 3, 4}).status, Framer::Status::Bad) << "nothing asked for yet";
  framer.Expect(7);
  const Bytes reply{1, 3, 4, 0, 1, 0, 2};
  // 0x83 masked with 0x80 gives 0x80, so the frame ends after 5 bytes although 7 were asked for.
  const Bytes error{1, 0x83, 2, 0xAA, 0xBB};
  ExpectCuts(framer, {
                         {"the reply", reply, {reply}},
                         {"the reply and the next", Concat({reply, reply}), {reply, reply}},
                         {"an error reply", error, {error}},
                         {"an error reply, then the reply", Concat({error, reply}), {error, reply}},
                         {"truncated", Bytes{1, 3, 4, 0}, {}, 0, Bytes{1, 3, 4, 0}},
                     });
  // The same 7 bytes now fall into threes. The last byte starts a third frame that never fills, so
  // it is not among the frames.
  framer.Expect(3);
  EXPECT_EQ(CutStream(framer, reply).frames, (std::vector<Bytes>{{1, 3, 4}, {0, 1, 0}}));
}

// With `unlike` set the rule holds when the byte differs from its value: 0x25 at offset 2 is not 0
// and ends the frame at 3 bytes. Until that byte has come neither length can be chosen, so a head
// of two bytes waits.
TEST(RequestLengthFramer, AnErrorReplyByACodeOtherThanSuccess) {
  // A reply of 6 bytes when its status byte is 0, of 3 for any other status.
  RequestLengthFramer framer(ErrorReply{.offset = 2, .value = 0, .length = 3, .unlike = true});
  framer.Expect(6);
  const Bytes reply{9, 9, 0, 1, 2, 3};
  const Bytes error{9, 9, 0x25};
  ExpectCuts(framer, {
                         {"the reply", reply, {reply}},
                         {"an error reply, then the reply", Concat({error, reply}), {error, reply}},
                         {"the head only", Bytes{9, 9}, {}, 0, Bytes{9, 9}},
                     });
}

// The rules are tried in the order given and the first that holds sets the length; if none does,
// the length asked for applies. A rule whose byte is still to come makes the framer wait, as with
// 9, 9, 0, where the second status byte may yet be non-zero.
TEST(RequestLengthFramer, SeveralErrorRepliesInTheirOrder) {
  // A two-byte status at offsets 2 and 3 (either non-zero: an error reply of 4 bytes), and a
  // one-byte code at offset 1 whose value 0x5B brings two more bytes than its other values.
  RequestLengthFramer twoBytes({ErrorReply{.offset = 2, .value = 0, .length = 4, .unlike = true},
                                ErrorReply{.offset = 3, .value = 0, .length = 4, .unlike = true}});
  twoBytes.Expect(6);
  const Bytes reply{9, 9, 0, 0, 1, 2};
  ExpectCuts(twoBytes, {
                           {"the reply", reply, {reply}},
                           {"the low byte", Concat({Bytes{9, 9, 0x55, 0}, reply}), {Bytes{9, 9, 0x55, 0}, reply}},
                           {"the high byte", Concat({Bytes{9, 9, 0, 0x4B}, reply}), {Bytes{9, 9, 0, 0x4B}, reply}},
                           {"the low byte only", Bytes{9, 9, 0}, {}, 0, Bytes{9, 9, 0}},
                       });
  // The order matters here: 0x5B also differs from 0, so with the second rule first its reply
  // would be cut after 2 bytes and its other two taken for the start of the next frame.
  RequestLengthFramer longer({ErrorReply{.offset = 1, .value = 0x5B, .length = 4},
                              ErrorReply{.offset = 1, .value = 0, .length = 2, .unlike = true}});
  longer.Expect(4);
  ExpectCuts(longer,
             {
                 {"0x5B and its code", Bytes{0x81, 0x5B, 0x10, 0, 0x81, 0x50}, {{0x81, 0x5B, 0x10, 0}, {0x81, 0x50}}},
                 {"another code", Bytes{0x81, 0x55, 0x81, 0, 1, 2}, {{0x81, 0x55}, {0x81, 0, 1, 2}}},
             });
}

// The length returned covers the tag, the length octets and the content: 0x81 0xC8 gives 1 + 2 +
// 200 = 203, and 0x82 0x01 0x00 gives 1 + 3 + 256 = 260.
TEST(BerFrameLength, ShortAndLongFormsAreReadAndOthersAreBad) {
  struct LengthCase {
    const char* name;
    Bytes head;
    Framer::Status status;
    std::size_t length;
  };
  // Frame means here that the length is known, not that the content has come: the rows hold little
  // more than the head. Waiting for the rest and the cap are left to LengthCallbackFramer.
  const LengthCase cases[] = {
      {"nothing", {}, Framer::Status::NeedMore, 0},
      {"a tag alone", {0x30}, Framer::Status::NeedMore, 0},
      {"short form", {0x30, 0x05}, Framer::Status::Frame, 7},
      {"short form, empty", {0x04, 0x00}, Framer::Status::Frame, 2},
      {"long form, one octet", {0x30, 0x81, 0xC8}, Framer::Status::Frame, 203},
      {"long form, two octets", {0xA2, 0x82, 0x01, 0x00}, Framer::Status::Frame, 260},
      {"long form, octets to come", {0x30, 0x82, 0x01}, Framer::Status::NeedMore, 0},
      {"indefinite form", {0x30, 0x80}, Framer::Status::Bad, 0},
      {"five length octets", {0x30, 0x85, 1, 1, 1, 1, 1}, Framer::Status::Bad, 0},
      {"a high tag number", {0x3F, 0x81, 0x01}, Framer::Status::Bad, 0},
  };
  for (const LengthCase& c : cases) {
    const Framer::Result result = BerFrameLength(c.head);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.length, c.length) << c.name;
  }
}

TEST(FramerByFirstByte, BerMessagesAndLinesByTheirFirstByte) {
  const LengthCallbackFramer ber(BerFrameLength, 64);
  const Bytes cr{'\r'};
  const TerminatorFramer line(cr, 16);
  // The first byte is masked, then compared: 0xA1 & 0xE0 is 0xA0 and goes to the BER framer, while
  // 0x02 fits no entry and is bad at once. The entries point at the framers above, which must
  // outlive this one.
  const FramerByFirstByte framer({{.value = 0x30, .mask = 0xFF, .framer = &ber},
                                  {.value = 0xA0, .mask = 0xE0, .framer = &ber},
                                  {.value = '$', .mask = 0xFF, .framer = &line}});
  const Bytes sequence{0x30, 0x03, 0x02, 0x01, 0x07};
  const Bytes context{0xA1, 0x81, 0x02, 0x05, 0x00};
  const Bytes dollar = Text("$OK\r");
  // The head declares 128 bytes of content, so 3 + 128 = 131 passes the cap of 64 before any
  // content arrives.
  Bytes oversized{0x30, 0x81, 0x80};
  ExpectCuts(framer, {
                         {"a sequence", sequence, {sequence}},
                         {"a context tag in the long form", context, {context}},
                         {"all three kinds", Concat({dollar, sequence, context}), {dollar, sequence, context}},
                         {"another first byte", Bytes{0x02}, {}, 1},
                         {"longer than the most", oversized, {}, 1},
                         {"truncated", Bytes{0x30, 0x05, 0x02}, {}, 0, Bytes{0x30, 0x05, 0x02}},
                     });
  EXPECT_EQ(framer.Scan(oversized).length, 131u) << "what it declared, so that its rest is drained";
}

TEST(StartMarkerFramer, SkipsNoiseAheadOfTheMarkerAndCutsTheBody) {
  const Bytes marker{0x10, 0x02};
  const Bytes end{0x10, 0x03};
  const TerminatorFramer terminator(end, 32);
  // The cap of 24 is below the terminator's 32, so it is the one that makes the marker and 22
  // letters without an end bad.
  const StartMarkerFramer framer(marker, &terminator, 24);
  const Bytes frame{0x10, 0x02, 'a', 'b', 0x10, 0x03};
  // Noise may end in the marker's first byte: in 0xFF 0x00 0x10 0x10 0x02 the first 0x10 is
  // skipped and the second begins the frame. A lone 0x10 at the end is kept, since its other half
  // may follow.
  ExpectCuts(framer, {
                         {"one", frame, {frame}},
                         {"noise ahead", Concat({Bytes{0xFF, 0x00, 0x10}, frame}), {frame}, 0, {}, 3},
                         {"two with noise between", Concat({frame, Bytes{'x'}, frame}), {frame, frame}, 0, {}, 1},
                         {"half a marker at the end", Bytes{'x', 'y', 0x10}, {}, 0, Bytes{0x10}, 2},
                         {"no end within the most", Concat({marker, Bytes(22, 'a')}), {}, 1},
                     });
}

TEST(StartMarkerFramer, WithoutABodyTheNextMarkerOrTheEndOfTheInputEndsAFrame) {
  const Bytes marker{'@'};
  // With no body framer the next '@' ends a frame but belongs to the one after it, so the last
  // frame stays kept until the close.
  const StartMarkerFramer framer(marker, nullptr, 16);
  const Bytes first = Text("@A1");
  const Bytes second = Text("@B22");
  ExpectCuts(
      framer,
      {
          {"ended by the next", Concat({first, second}), {first}, 0, second},
          {"noise, then one ended by the next", Concat({Text("zz"), first, Text("@")}), {first}, 0, Text("@"), 2},
      });
  ExpectCuts(framer, {{"the last ended by the close", Concat({first, second}), {first, second}}}, {.closeAtEnd = true});
}

TEST(InputEndFramer, EndsFramesWithThePeersCloseAQuietGapOrTheCap) {
  const InputEndFramer untilClose({});
  const InputEndFramer capped({.cap = 4});
  const InputEndFramer quietLine({.quietGapMs = 50, .lineEnd = true});
  const Bytes message = Text("HTTP/1.0 200 OK\r\n\r\nbody");
  ExpectCuts(untilClose, {{"all until the close", message, {message}}}, {.closeAtEnd = true});
  ExpectCuts(untilClose, {{"no close yet", message, {}, 0, message}});
  // A close with no bytes behind it must not yield an empty frame.
  ExpectCuts(untilClose, {{"nothing before the close", {}, {}}}, {.closeAtEnd = true});
  // Ten bytes give 4, 4 and 2: the cap cuts twice, even when all come at once, and the close ends
  // the rest.
  ExpectCuts(capped, {{"cut at the cap", Text("abcdefghij"), {Text("abcd"), Text("efgh"), Text("ij")}}},
             {.closeAtEnd = true});
  // Quiet after each chunk: a line ends only once it has its CR or LF.
  Feed quiet{.quietAfterChunks = true};
  EXPECT_EQ(CutStream(quietLine, Text("12.5\r\n"), {.chunk = 6, .quietAfterChunks = true}).frames,
            std::vector<Bytes>{Text("12.5\r\n")});
  // Chunks of 3 put a quiet gap after "12.", which has no line end and waits, and after "5\r\n",
  // which completes the line. The "7" is left waiting.
  quiet.chunk = 3;
  const Cut cut = CutStream(quietLine, Text("12.5\r\n7"), quiet);
  EXPECT_EQ(cut.frames, std::vector<Bytes>{Text("12.5\r\n")}) << "a quiet gap inside the line does not end it";
  EXPECT_EQ(cut.kept, Text("7"));
  EXPECT_EQ(quietLine.QuietGapMs(), 50u);
  EXPECT_EQ(quietLine.AtEnd(Text("12\r"), Framer::End::PeerClosed).length, 3u);
}

TEST(InputEndFramer, AnEndMarkerAnywhereEndsTheFrameWithAllBytesComeSoFar) {
  const InputEndFramer marked({.cap = 64, .endMarker = "</doc>"});
  const Bytes reply = Text("HTTP/1.1 200 OK\r\n\r\n<?xml?><doc>12</doc>");
  // The reply has 39 bytes and the marker is its last six, so chunks of 5 split it into "</" and
  // "doc>". It is found only if the scan looks at the kept bytes together, not at the newest
  // chunk.
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{5}, reply.size()}) {
    const Cut cut = CutStream(marked, reply, {.chunk = chunk});
    EXPECT_EQ(cut.frames, std::vector<Bytes>{reply}) << "chunks of " << chunk << ": the marker split or whole";
    EXPECT_TRUE(cut.kept.empty());
  }
  // Bytes that came with the marker's chunk belong to the frame; before it the frame waits.
  EXPECT_EQ(marked.Scan(Concat({reply, Text("\r\n")})).length, reply.size() + 2);
  // Part of the marker ends nothing, however close to whole it is.
  EXPECT_EQ(marked.Scan(Text("<doc>12</do")).status, Framer::Status::NeedMore);
  // The cap still ends a frame that never holds the marker, and the close one after a byte.
  EXPECT_EQ(CutStream(marked, Bytes(70, 'x'), {.closeAtEnd = true}).frames,
            (std::vector<Bytes>{Bytes(64, 'x'), Bytes(6, 'x')}));
  EXPECT_EQ(marked.AtEnd({}, Framer::End::PeerClosed).status, Framer::Status::NeedMore);
}

}  // namespace
}  // namespace nx::kit

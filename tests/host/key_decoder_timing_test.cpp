// The key decoder's timeouts (lone ESC, both-buttons release pairs) and its
// behaviour on garbage: never a crash, never a stall, bounded buffering.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "decoder_harness.h"
#include "host/key_sequences.h"

namespace hosttest {
namespace {

using host::PcKey;

class Decoder {
public:
    void Feed(const std::string& bytes, host::MonotonicTime at) {
        decoder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), at, events);
    }
    void Expire(host::MonotonicTime at) { decoder.Expire(at, events); }
    std::vector<std::string> Take() {
        auto described = Describe(events);
        events.clear();
        return described;
    }
    host::KeyDecoder decoder;
    std::vector<host::InputEvent> events;
};

TEST(KeyDecoderTiming, LoneEscWaitsForItsTimeoutThenIsTheEscKey) {
    Decoder d;
    d.Feed("\x1b", 0ms);
    ASSERT_TRUE(d.decoder.Deadline().has_value());
    EXPECT_EQ(*d.decoder.Deadline(), host::MonotonicTime(host::KeyDecoder::kEscapeTimeoutMs));
    d.Expire(24ms);
    EXPECT_TRUE(d.Take().empty()) << "too early";
    d.Expire(25ms);
    EXPECT_EQ(d.Take(), std::vector<std::string>{Key(PcKey::Esc)});
    EXPECT_FALSE(d.decoder.Deadline().has_value());
}

TEST(KeyDecoderTiming, SequenceCompletedInsideTheTimeoutIsOneKey) {
    Decoder d;
    d.Feed("\x1b", 0ms);
    d.Expire(10ms);
    d.Feed("[", 10ms);
    d.Expire(30ms);  // the wait restarts with every byte
    d.Feed("A", 30ms);
    EXPECT_EQ(d.Take(), std::vector<std::string>{Key(PcKey::Up)});
}

TEST(KeyDecoderTiming, KeyTypedAfterTheTimeoutIsNotAlt) {
    Decoder d;
    d.Feed("\x1b", 0ms);
    d.Expire(40ms);
    d.Feed("x", 40ms);
    EXPECT_EQ(d.Take(), (std::vector<std::string>{Key(PcKey::Esc), Key(PcKey::X)}));
}

TEST(KeyDecoderTiming, BothButtonsReleasedWithinTheWindowAreOneReport) {
    const uint8_t L = host::MouseLeft;
    const uint8_t R = host::MouseRight;
    Decoder d;
    d.Feed("\x1b[<0;5;5M\x1b[<2;5;5M", 0ms);
    d.Feed("\x1b[<2;5;5m", 10ms);
    EXPECT_TRUE(d.Take().empty()) << "the first release waits for its partner";
    ASSERT_TRUE(d.decoder.Deadline().has_value());
    d.Expire(80ms);
    d.Feed("\x1b[<0;5;5m", 90ms);
    EXPECT_EQ(d.Take(), std::vector<std::string>{Mouse(0, 0, L | R, 0)});
    EXPECT_FALSE(d.decoder.Deadline().has_value());
}

TEST(KeyDecoderTiming, AReleaseWhosePartnerDoesNotComeCountsForBothButtons) {
    // tmux, for a terminal outside it that reports releases without naming
    // the button, sends one release for two buttons let go together.
    const uint8_t L = host::MouseLeft;
    const uint8_t R = host::MouseRight;
    Decoder d;
    d.Feed("\x1b[<0;5;5M\x1b[<2;5;5M\x1b[<2;5;5m", 0ms);
    d.Expire(99ms);
    EXPECT_TRUE(d.Take().empty());
    d.Expire(100ms);
    EXPECT_EQ(d.Take(), std::vector<std::string>{Mouse(0, 0, L | R, 0)});
    // The late release of the other button, from a terminal that does send
    // it, counts for nothing more; the next click is a click again.
    d.Feed("\x1b[<0;5;5m", 150ms);
    EXPECT_TRUE(d.Take().empty());
    d.Feed("\x1b[<0;5;5M\x1b[<0;5;5m", 200ms);
    EXPECT_EQ(d.Take(), std::vector<std::string>{Mouse(0, 0, L, 0)});
}

TEST(KeyDecoderTiming, ASingleClickIsReportedAtOnce) {
    Decoder d;
    d.Feed("\x1b[<0;5;5M\x1b[<0;5;5m", 0ms);
    EXPECT_EQ(d.Take(), std::vector<std::string>{Mouse(0, 0, host::MouseLeft, 0)});
    EXPECT_FALSE(d.decoder.Deadline().has_value());
}

TEST(KeyDecoderGarbage, UnfinishedSequencesAreDroppedAndTheStreamGoesOn) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"\x1b[1;", {Key(PcKey::Z)}}, {"\x1b[<0;5", {Key(PcKey::Z)}}, {"\x1b[200", {Key(PcKey::Z)}},
        {"\x1bO5", {Key(PcKey::Z)}},  {"\x1b[M!", {Key(PcKey::Z)}},
    };
    for (const auto& [bytes, expected] : cases) {
        Decoder d;
        d.Feed(bytes, 0ms);
        d.Expire(1s);
        d.Feed("z", 2s);
        d.Expire(3s);
        EXPECT_EQ(d.Take(), expected) << testing::PrintToString(bytes);
    }
}

TEST(KeyDecoderGarbage, InvalidByteInsideASequenceEndsIt) {
    EXPECT_EQ(DecodeWhole("\x1b[1;\x01z"), (std::vector<std::string>{Key(PcKey::A, host::ModCtrl), Key(PcKey::Z)}));
    EXPECT_EQ(DecodeWhole("\x1b[\x1b[A"),
              (std::vector<std::string>{Key(PcKey::LBracket, host::ModAlt), Key(PcKey::Up)}));
}

TEST(KeyDecoderGarbage, OverlongSequenceIsSkippedWithBoundedBuffering) {
    Decoder d;
    d.Feed("\x1b[", 0ms);
    for (int i = 0; i < 1000; ++i) {
        d.Feed("1;", 0ms);
        ASSERT_LE(d.decoder.Buffered(), host::keys::kMaxUnfinished);
    }
    d.Feed("Ab", 0ms);
    d.Expire(1s);
    EXPECT_EQ(d.Take(), std::vector<std::string>{Key(PcKey::B)});
}

// An ESC before an overlong sequence is one byte more than the sequence
// itself: the decoder must wait for that byte too, or a sequence cut at
// just that length decodes otherwise than the same bytes read at once.
TEST(KeyDecoderGarbage, OverlongSequenceAfterAnAltPrefixDecodesAlikeHoweverCut) {
    const std::string body(host::keys::kMaxSequence + 8, '1');
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"CSI", "\x1b\x1b[" + body + "Ab"},
        {"SS3", "\x1b\x1bO" + body + "Ab"},
        {"OSC", "\x1b\x1b]0" + body + "\x07" + "b"},
        {"OSC of letters", "\x1b\x1b]0<" + std::string(host::keys::kMaxSequence, 'k') + "[<ee0;`5m"},
    };
    for (const auto& c : cases) {
        const auto whole = DecodeWhole(c.bytes);
        EXPECT_EQ(DecodeByteByByte(c.bytes), whole) << c.what;
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            Decoder d;
            d.Feed(c.bytes.substr(0, cut), 0ms);
            d.Feed(c.bytes.substr(cut), 0ms);
            d.Expire(1s);
            ASSERT_EQ(d.Take(), whole) << c.what << " cut after " << cut;
        }
    }
}

TEST(KeyDecoderGarbage, PasteWithoutItsEndGivesWayAfterSilence) {
    Decoder d;
    d.Feed("\x1b[200~ab", 0ms);
    d.Expire(host::KeyDecoder::kPasteSilenceMs + 1ms);
    d.Feed("\x1b[A", 2s);
    EXPECT_EQ(d.Take(), (std::vector<std::string>{Key(PcKey::A), Key(PcKey::B), Key(PcKey::Up)}));
}

TEST(KeyDecoderGarbage, LargeInputInOneFeed) {
    Decoder d;
    const std::string many(100000, 'q');
    d.Feed(many, 0ms);
    EXPECT_EQ(d.events.size(), many.size());
    EXPECT_EQ(d.decoder.Buffered(), 0u);
}

// Random bytes, random chunks, biased towards the bytes sequences are made
// of: no crash (the sanitizer build watches), bounded buffering, and a key
// typed after the noise is still seen.
TEST(KeyDecoderGarbage, RandomNoiseNeverStallsTheStream) {
    const std::string alphabet = "\x1b[O;:<>?$^@~0123456789MmuABCDHPRSZ\x80\xbf\xc3\xe2\xf0\xff\r\n\t\x7f";
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        Decoder d;
        host::MonotonicTime t = 0ms;
        for (int chunk = 0; chunk < 50; ++chunk) {
            std::string bytes;
            const int length = static_cast<int>(random() % 40);
            for (int i = 0; i < length; ++i) {
                bytes.push_back(random() % 4 == 0 ? static_cast<char>(random() % 256)
                                                  : alphabet[random() % alphabet.size()]);
            }
            d.Expire(t);
            d.Feed(bytes, t);
            ASSERT_LE(d.decoder.Buffered(), host::keys::kMaxUnfinished);
            t += std::chrono::milliseconds(random() % 60);
        }
        d.Expire(t + 5s);
        d.Take();
        d.Feed("q", t + 6s);
        d.Expire(t + 7s);
        const auto after = d.Take();
        ASSERT_FALSE(after.empty()) << "round " << round;
        EXPECT_EQ(after.back(), Key(PcKey::Q)) << "round " << round;
    }
}

}  // namespace
}  // namespace hosttest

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

// Whether a sequence is too long must not depend on how much of it has
// arrived: around the longest length, with and without the ESC of Alt+
// before it and with each kind of end, every cut of the same bytes
// decodes as the bytes read at once.
TEST(KeyDecoderGarbage, SequencesNearTheLongestDecodeAlikeHoweverCut) {
    const struct {
        const char* what;
        std::string start;
        std::string end;
    } kinds[] = {
        {"CSI", "\x1b[", "A"},
        {"SS3", "\x1bO", "A"},
        {"OSC ended by BEL", "\x1b]0", "\x07"},
        {"OSC ended by ST", "\x1b]0", "\x1b\\"},
        {"OSC cut by a letter", "\x1b]0<", "[<ee0;`5m"},
        {"OSC cut by a key's sequence", "\x1b]0", "\x1b[A"},
    };
    for (const auto& kind : kinds) {
        for (const std::string altPrefix : {"", "\x1b"}) {
            for (std::size_t body = host::keys::kMaxSequence - 6; body <= host::keys::kMaxSequence + 2; ++body) {
                const std::string bytes = altPrefix + kind.start + std::string(body, '1') + kind.end + "b";
                const auto whole = DecodeWhole(bytes);
                ASSERT_FALSE(whole.empty());
                EXPECT_EQ(whole.back(), Key(PcKey::B)) << kind.what << " body " << body;
                for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
                    Decoder d;
                    d.Feed(bytes.substr(0, cut), 0ms);
                    ASSERT_LE(d.decoder.Buffered(), host::keys::kMaxUnfinished);
                    d.Feed(bytes.substr(cut), 0ms);
                    d.Expire(1s);
                    ASSERT_EQ(d.Take(), whole) << kind.what << (altPrefix.empty() ? "" : " after Alt") << " body "
                                               << body << " cut after " << cut;
                }
            }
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

// Random byte streams through every feed of the receiver: frames good, bad,
// cut short and oversized, among garbage, in random hand-overs. The receiver
// must stay in bounds, write no byte that no reply addresses, and find a clean
// frame whenever it is hunting.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/link/EngineFixture.h"
#include "tests/link/UntouchableBytes.h"
#include "tests/support/ReplyFrame.h"

namespace
{

// The longest payload whose collection fits the receive buffer.
constexpr int kLongestPayload = CKTVCommand::kMaxTotal - CKTVCommand::kMinTotal;

// Seeded from the test's seed, so each failing seed reproduces its stream exactly.
class StreamGenerator
{
public:
    explicit StreamGenerator(unsigned seed)
        : m_rng(seed)
    {
    }

    // Joins 1 to 12 pieces: garbage, a frame with one byte changed, a frame cut short, an
    // oversized header, or a whole frame, with whole frames drawn twice as often as each other
    // kind.
    std::vector<BYTE> Stream()
    {
        std::vector<BYTE> out;
        const int pieces = Int(1, 12);
        for (int i = 0; i < pieces; ++i) {
            std::vector<BYTE> piece;
            switch (Int(0, 5)) {
            case 0:
                piece = Garbage(Int(0, 40));
                break;
            case 1:
                piece = Corrupted(Frame());
                break;
            case 2: {
                piece = Frame();
                // Keeps between 1 byte and the whole frame.
                piece.resize(static_cast<std::size_t>(Int(1, static_cast<int>(piece.size()))));
                break;
            }
            case 3:
                piece = Oversized();
                break;
            default:
                piece = Frame();
                break;
            }
            out.insert(out.end(), piece.begin(), piece.end());
        }
        return out;
    }

    // Both bounds are inclusive; the test also draws its feed choices from here, so the whole run
    // follows the seed.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

private:
    BYTE Byte()
    {
        // Sync, start and trailer bytes are common, so false starts happen often.
        static constexpr BYTE kSpecial[] = { 0xA2, 0xA2, 0xA3, 0xEE, 0xAA, 0x00, 0xFF };
        // One byte in four comes from the special list, where 0xA2 appears twice.
        if (Int(0, 3) == 0)
            return kSpecial[Int(0, static_cast<int>(std::size(kSpecial)) - 1)];
        return static_cast<BYTE>(Int(0, 255));
    }
    std::vector<BYTE> Garbage(int n)
    {
        std::vector<BYTE> v(static_cast<std::size_t>(n));
        for (auto& b : v)
            b = Byte();
        return v;
    }
    std::vector<BYTE> Frame()
    {
        // REPLY_DATA appears three times, so half of the frames are data replies.
        static constexpr int kClasses[] = { REPLY_ACK, REPLY_RETRY, REPLY_DATA, REPLY_DATA, REPLY_DATA, 0x70 };
        static constexpr int kBlocks[] = { 1, 2, 3, 4, 10, 5 };
        static constexpr int kItems[] = { 0, ITEM_TO_STORE, 3 };
        static constexpr int kSystemItems[] = { 3, 21, 64, 134, 136, 144, 145, 146, 200 };
        const int block = kBlocks[Int(0, 5)];
        // System frames use the listed items; others take channels 0 to 11, past the last output.
        const int channel = block == BLOCK_SYSTEM ? kSystemItems[Int(0, 8)] : Int(0, 11);
        FrameHeader h { static_cast<BYTE>(kClasses[Int(0, 5)]), 1, static_cast<BYTE>(Int(0, 45)),
            static_cast<BYTE>(block), static_cast<BYTE>(channel), static_cast<BYTE>(kItems[Int(0, 2)]), 0 };
        // One frame in four carries a payload up to the longest that fits; the rest carry 0 to 20
        // bytes.
        const int length = Int(0, 3) == 0 ? Int(0, kLongestPayload) : Int(0, 20);
        return MakeReplyFrame(h, Garbage(length));
    }
    std::vector<BYTE> Corrupted(std::vector<BYTE> f)
    {
        // XOR with 1 to 255 always changes the chosen byte.
        f[static_cast<std::size_t>(Int(0, static_cast<int>(f.size()) - 1))] ^= static_cast<BYTE>(Int(1, 255));
        return f;
    }
    // A plausible frame start and header whose little-endian length exceeds kLongestPayload,
    // followed by up to 320 garbage bytes, so the receiver has to refuse the length instead of
    // collecting past its buffer.
    std::vector<BYTE> Oversized()
    {
        std::vector<BYTE> f = { 0xA2, 0xA2, 0xA2, 0xA3 };
        auto body = Garbage(8);
        f.insert(f.end(), body.begin(), body.end());
        const int length = Int(kLongestPayload + 1, 0xFFFF);
        f.push_back(static_cast<BYTE>(length & 0xFF));
        f.push_back(static_cast<BYTE>(length >> 8));
        auto rest = Garbage(Int(0, 320));
        f.insert(f.end(), rest.begin(), rest.end());
        return f;
    }

    std::mt19937 m_rng;
};

class RandomStreams : public EngineFixture
{
protected:
    // Keeps four polls queued so every reply has a head to act on.
    void Refill()
    {
        while (engine.GetQueueSize() < 4)
            QueuePoll();
    }
    // Collected bytes stay within 0 to kMaxTotal, and the receiver counts as synchronised exactly
    // when it holds some.
    void CheckState()
    {
        ASSERT_GE(engine.GetCollected(), 0);
        ASSERT_LE(engine.GetCollected(), CKTVCommand::kMaxTotal);
        ASSERT_EQ(engine.IsSynchronised(), engine.GetCollected() > 0);
    }
};

TEST_F(RandomStreams, StayInBoundsAndRecover)
{
    // Bytes that no reply addresses, captured once to compare after each seed.
    const std::vector<BYTE> before = UntouchableBytes();
    auto ack = MakeFrame({ REPLY_ACK, 1, 0, BLOCK_SYSTEM, SYS_STATUS, 0, 0 }, std::vector<BYTE>(8, 0));

    for (unsigned seed = 1; seed <= 1500; ++seed) {
        SCOPED_TRACE(seed);
        StreamGenerator gen(seed);
        std::vector<BYTE> stream = gen.Stream();
        std::span<BYTE> rest(stream);
        while (!rest.empty()) {
            Refill();
            // TCP takes up to 420 bytes at once, the serial feed only the first 40 bytes singly,
            // and HID one byte less than a report.
            const int feed = gen.Int(0, 2);
            const std::size_t n = std::min<std::size_t>(rest.size(), static_cast<std::size_t>(gen.Int(1, 420)));
            if (feed == 0) {
                engine.RxFromTcp(rest.first(n));
            } else if (feed == 1) {
                for (std::size_t i = 0; i < std::min<std::size_t>(n, 40); ++i)
                    engine.RxSerialByte(rest[i]);
            } else {
                Feed(rest.first(std::min(n, HID_REPORT_SIZE - 1)));
            }
            // The span moves on by the full n even after a serial feed, so the bytes past the
            // first 40 are dropped and the receiver sees a gap.
            rest = rest.subspan(std::min(n, rest.size()));
            CheckState();
            if (HasFatalFailure())
                return;
        }

        // A byte other than 0xA2 ends any preamble run the stream left (or
        // starts a frame behind one); a hunting receiver then finds a clean frame.
        engine.RxSerialByte(0x00);
        if (!engine.IsSynchronised()) {
            Refill();
            const int queued = engine.GetQueueSize();
            auto clean = ack;
            // The clean acceptance must be taken at once and pop exactly one record.
            EXPECT_EQ(engine.RxFromTcp(clean), 1);
            EXPECT_EQ(engine.GetQueueSize(), queued - 1);
        }
        ASSERT_TRUE(UntouchableBytes() == before);
        // Empty data replies in the stream may have set the outdated flag; clear it so the next
        // seed starts fresh.
        g_bFirmwareOutdated = 0;
    }
}

} // namespace

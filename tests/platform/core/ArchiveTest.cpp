/*
 * Pins CArchive's byte format and failure rules. Numbers are written little-endian, and strings
 * take a one-, three- or seven-byte length prefix and are stored as CP936. A load that runs out of
 * bytes throws CArchiveException, sets Failed and leaves the target of the failing read unchanged.
 * The same operators work over a byte vector or a stdio FILE, chosen by the constructor, and the
 * direction is fixed at construction.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <memory>

#include "platform/core/Archive.h"

namespace
{

// Builds a byte vector from ints, keeping the low byte of each.
std::vector<BYTE> Bytes(std::initializer_list<int> v)
{
    std::vector<BYTE> out;
    for (int b : v)
        out.push_back(static_cast<BYTE>(b));
    return out;
}

TEST(Archive, NumbersAreLittleEndian)
{
    std::vector<BYTE> buf;
    CArchive ar(buf, CArchive::store);
    // The expected bytes are: 0x12; 0x3456 as 56 34; -2 as FE FF FF FF; 0x89ABCDEF as EF CD AB 89;
    // float 1.0 as 00 00 80 3F; and double -2.0 as seven zeros followed by C0.
    ar << BYTE { 0x12 } << WORD { 0x3456 } << LONG { -2 } << DWORD { 0x89ABCDEF } << 1.0f << -2.0;
    EXPECT_EQ(buf,
        Bytes({ 0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0,
            0, 0x00, 0xC0 }));

    CArchive in(buf, CArchive::load);
    BYTE b = 0;
    WORD w = 0;
    // A LONG is read back into an int here, and -2 survives.
    int l = 0;
    DWORD d = 0;
    float f = 0;
    double x = 0;
    in >> b >> w >> l >> d >> f >> x;
    EXPECT_EQ(b, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(d, 0x89ABCDEFu);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(x, -2.0);
    EXPECT_FALSE(in.Failed());
}

TEST(Archive, StringLengthForms)
{
    struct Case {
        std::size_t length;
        std::vector<BYTE> prefix;
    };
    // Lengths below 0xFF take one byte. 0xFF marks a 16-bit length, up to 0xFFFE. FF FF FF marks a
    // 32-bit length, used from 0xFFFF on; for example 0x12345 becomes FF FF FF 45 23 01 00.
    const Case cases[] = {
        { 0, Bytes({ 0x00 }) },
        { 0xFE, Bytes({ 0xFE }) },
        { 0xFF, Bytes({ 0xFF, 0xFF, 0x00 }) },
        { 0xFFFE, Bytes({ 0xFF, 0xFE, 0xFF }) },
        { 0xFFFF, Bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00 }) },
        { 0x12345, Bytes({ 0xFF, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00 }) },
    };
    for (const Case& c : cases) {
        const std::string s(c.length, 'a');
        std::vector<BYTE> buf;
        CArchive(buf, CArchive::store) << s;
        ASSERT_EQ(buf.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), buf.begin())) << c.length;
        // Starts as "x", so the check shows that loading replaces the string rather than appending
        // to it.
        std::string back = "x";
        CArchive(buf, CArchive::load) >> back;
        EXPECT_EQ(back, s) << c.length;
    }
}

TEST(Archive, StringsAreCp936InTheArchive)
{
    std::vector<BYTE> buf;
    // The stored length 3 counts CP936 bytes: two for the Chinese character and one for 'A'.
    CArchive(buf, CArchive::store) << std::string("中A");
    EXPECT_EQ(buf, Bytes({ 0x03, 0xD6, 0xD0, 0x41 }));
    std::string back;
    CArchive(buf, CArchive::load) >> back;
    EXPECT_EQ(back, "中A");
}

TEST(Archive, TruncatedInputThrowsAndLeavesTargetsAlone)
{
    std::vector<BYTE> full;
    CArchive(full, CArchive::store) << DWORD { 7 } << 3.5 << std::string("hello");
    // Tries every cut from empty to one byte short of the whole record.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        std::vector<BYTE> part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        CArchive in(part, CArchive::load);
        DWORD d = 99;
        double x = 99.0;
        std::string s = "keep";
        EXPECT_THROW(in >> d >> x >> s, CArchiveException) << cut;
        EXPECT_TRUE(in.Failed());
        // What was read before the cut is whole; nothing after it was touched.
        EXPECT_TRUE(d == 99 || d == 7) << cut;
        EXPECT_TRUE(x == 99.0 || x == 3.5) << cut;
        EXPECT_EQ(s, "keep") << cut;
    }
}

TEST(Archive, HugeStringLengthFailsWithoutReading)
{
    // FF FF FF followed by FF FF FF FF claims a length of 0xFFFFFFFF with only two bytes after it.
    // The read fails as end of file and s keeps its value.
    auto buf = Bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b' });
    CArchive in(buf, CArchive::load);
    std::string s = "keep";
    try {
        in >> s;
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.GetCause(), CArchiveException::kEndOfFile);
    }
    EXPECT_EQ(s, "keep");
}

TEST(Archive, RawBlocksReportTheCountRead)
{
    auto buf = Bytes({ 1, 2, 3 });
    CArchive in(buf, CArchive::load);
    BYTE out[5] = {};
    // Read returns the number of bytes it got. Running short is not a failure here, unlike with
    // the operators.
    EXPECT_EQ(in.Read(out, 2), 2u);
    EXPECT_EQ(in.Read(out + 2, 3), 1u);
    EXPECT_EQ(in.Read(out, 1), 0u);
    EXPECT_EQ(out[2], 3);
    EXPECT_FALSE(in.Failed());
}

TEST(Archive, WrongDirectionThrows)
{
    std::vector<BYTE> buf;
    CArchive out(buf, CArchive::store);
    BYTE b = 0;
    EXPECT_THROW(out >> b, CArchiveException);
    CArchive in(buf, CArchive::load);
    EXPECT_THROW(in << b, CArchiveException);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

TEST(Archive, FileRoundTripAndErrors)
{
    // tmpfile is removed when it is closed, and FileCloser closes it when f goes out of scope.
    std::unique_ptr<std::FILE, FileCloser> f(std::tmpfile());
    ASSERT_TRUE(f);
    {
        CArchive ar(f.get(), CArchive::store);
        ar << WORD { 0xBEEF } << std::string("名字") << std::numeric_limits<double>::max();
        // Flushed before the rewind so that everything the storing archive holds reaches the
        // stream.
        ar.Flush();
    }
    std::rewind(f.get());
    CArchive in(f.get(), CArchive::load);
    WORD w = 0;
    std::string s;
    double x = 0;
    in >> w >> s >> x;
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(s, "名字");
    EXPECT_EQ(x, std::numeric_limits<double>::max());
    BYTE b = 0;
    // At the end of the file a read throws, as it does with a byte vector.
    EXPECT_THROW(in >> b, CArchiveException);

    // Writing to a stream opened for reading only is a write error.
    std::unique_ptr<std::FILE, FileCloser> ro(std::fopen("/proc/self/cmdline", "rb"));
    ASSERT_TRUE(ro);
    // The failure shows at the operator itself, and Failed stays set afterwards.
    CArchive bad(ro.get(), CArchive::store);
    EXPECT_THROW(bad << DWORD { 1 }, CArchiveException);
    EXPECT_TRUE(bad.Failed());
}

} // namespace

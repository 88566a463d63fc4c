/*
 * Checks the three document file kinds (bank, preset and mode) that CVelmarDoc writes and reads
 * through CArchive, the headerless effect-library and header-field records, and whole-file save
 * and load. DocFiles gives each test a new document whose ten outputs are loaded from the device
 * image. It routes every kind through one Serialize switch, so a test can save to a byte vector,
 * alter the bytes and load them back. Layout tests pin byte offsets, and round trips put defaults
 * back and make a new model between save and load. Refusal tests snapshot the globals and the
 * model and require a refused load to change neither. One test holds g_csLink to show that a load
 * waits for it before applying anything.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "model/VelmarDoc.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/Clock.h"
#include "tests/model/ModelFixture.h"

namespace
{

namespace out = image::out;
using Bytes = std::vector<BYTE>;

// Every headed file starts with these sixteen bytes: a one-byte length 0x0F, then the 15 header
// characters. This is the short string form that CArchive writes for lengths below 0xFF.
const Bytes kHeader { 0x0F, 'S', 'A', 'B', 'R', 'E', 'L', 'I', '-', 'P', 'R', 'O', '-', '1', '.', '0' };

class DocFiles : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        m_doc = std::make_unique<CVelmarDoc>();
        // As the main view does when it is first shown.
        for (int n = 0; n < 10; ++n)
            Data().GetOutRoute().LoadOutput(g_DeviceImage.Output(n), n);
    }

    // Reference into the model of the current document. Replacing m_doc makes it stale, so callers
    // must fetch it again after making a new document.
    CKTV_Data& Data() { return m_doc->GetData(); }

    // Writes one kind into a fresh buffer. A failing write is only recorded by EXPECT, and the
    // buffer is returned anyway, so the test goes on with whatever was written.
    Bytes Save(DocFileKind kind)
    {
        Bytes buf;
        CArchive ar(buf, CArchive::store);
        EXPECT_EQ(Serialize(kind, ar), DocFileResult::Ok);
        return buf;
    }
    // Takes the bytes by value, so the loading archive works on a copy and the caller's buffer is
    // left as it was. The result is returned unchecked so that refusal tests can compare it.
    DocFileResult Load(DocFileKind kind, Bytes data)
    {
        CArchive ar(data, CArchive::load);
        return Serialize(kind, ar);
    }
    // Maps each kind onto the one document method that both writes and reads it; the archive's
    // direction decides which. A value outside the switch falls through to ReadError.
    DocFileResult Serialize(DocFileKind kind, CArchive& ar)
    {
        switch (kind) {
        case DocFileKind::Bank:
            return m_doc->SerializeAllPresets(ar);
        case DocFileKind::Preset:
            return m_doc->SerializePreset(ar);
        case DocFileKind::Mode:
            return m_doc->SerializeMode(ar);
        }
        return DocFileResult::ReadError;
    }

    // Changes every region a bank file holds, away from the defaults.
    void EditEverything()
    {
        // Marks each preset store at its own byte (store s gets 0xA0 + s at byte 100 + s), along
        // with delay position 2, the current position and four model values. A later comparison
        // can then tell a real round trip from untouched defaults.
        g_SystemBlock[image::sys::kGrade] = 7;
        for (std::size_t s = 0; s < g_PresetImages.size(); ++s)
            g_PresetImages[s].bytes[100 + s] = static_cast<BYTE>(0xA0 + s);
        g_DelayPositions[image::kCurrentPositionByte] = 2;
        // Position 2 starts at byte 24 (12 bytes per position), so the 16-bit value 777 lands at
        // bytes 28 and 29 of the delay table.
        bytes::PutU16(&g_DelayPositions[2 * 12 + 4], 777);
        // These are model-only changes. They show in a file because a save writes the model into
        // the live image first.
        Data().GetOutput(4)->SetGain(17);
        Data().GetOutput(9)->GetEqBand(20)->SetGainIndex(111);
        Data().GetMusicInput(0)->SetThreshold(90);
        Data().GetMicInput(0)->SetDelay(33);
    }

    std::unique_ptr<CVelmarDoc> m_doc;
};

// Copies n bytes starting at at. The sum at + n must not pass the end of b.
Bytes Slice(const Bytes& b, std::size_t at, std::size_t n)
{
    return { b.begin() + at, b.begin() + at + n };
}

// Turns any array or container into a byte vector so that it can be compared with slices of a
// file.
template <typename R> Bytes ToBytes(const R& r)
{
    return { std::begin(r), std::end(r) };
}

// ---- Layout ----------------------------------------------------------------------

TEST_F(DocFiles, BankFileLayout)
{
    EditEverything();
    const Bytes f = Save(DocFileKind::Bank);
    // The size adds up as 16 header + 32 system block + 20 stores × 3388 + 3388 live image + 50
    // delay bytes = 71246. The offsets below follow the same sums: 48, 67808 and 71196.
    ASSERT_EQ(f.size(), 71246u);
    EXPECT_EQ(Slice(f, 0, 16), kHeader);
    EXPECT_EQ(Slice(f, 16, 32), ToBytes(g_SystemBlock));
    for (std::size_t s = 0; s < 20; ++s) {
        const Bytes store = Slice(f, 48 + s * 3388, 3388);
        EXPECT_EQ(store, ToBytes(g_PresetImages[s].bytes)) << s;
        // Each store is checked for its own mark, so a store holding a copy of another store would
        // fail.
        EXPECT_EQ(store[100 + s], 0xA0 + s);
        // Byte 371 is written as 1 in every store and in the live image, whatever it held before.
        EXPECT_EQ(store[371], 1);
    }
    EXPECT_EQ(Slice(f, 67808, 3388), ToBytes(g_DeviceImage.bytes));
    EXPECT_EQ(f[67808 + 371], 1);
    // The model was written into the live image first.
    EXPECT_EQ(bytes::GetU16(&f[67808 + image::OutputOffset(4) + out::kGain]), 17);
    EXPECT_EQ(Slice(f, 71196, 50), ToBytes(g_DelayPositions));
    // 28 is position 2's start (24) plus 4, where EditEverything stored 777.
    EXPECT_EQ(bytes::GetU16(&f[71196 + 28]), 777);
}

TEST_F(DocFiles, PresetFileAfterStartUpFollowsTheSavingSteps)
{
    // Copied before the save, because saving writes the model into the live image.
    const PresetImage defaults = g_DeviceImage;
    const Bytes f = Save(DocFileKind::Preset);
    ASSERT_EQ(f.size(), 3404u);
    EXPECT_EQ(Slice(f, 0, 16), kHeader);
    const Bytes img = Slice(f, 16, 3388);
    EXPECT_EQ(img, ToBytes(g_DeviceImage.bytes)); // what was written is the live image
    EXPECT_EQ(img[371], 1);
    // The first 32 bytes stay at the start-up defaults.
    EXPECT_EQ(Slice(img, 0, 32), Slice(ToBytes(defaults.bytes), 0, 32));
    // Outputs keep the default bytes but for their names, now zero-filled fields.
    for (int n = 0; n < 10; ++n) {
        const std::size_t at = image::OutputOffset(n);
        // Bytes from each output's start up to its name field keep the defaults. Bytes after the
        // name field are not checked here.
        EXPECT_EQ(Slice(img, at, out::kName), Slice(ToBytes(defaults.bytes), at, out::kName)) << n;
        const std::string name = Data().GetOutput(n)->GetName();
        // The expected name field is the model's name padded with zeros to kNameSize; the copy
        // assumes the name fits.
        Bytes field(out::kNameSize, 0);
        std::copy(name.begin(), name.end(), field.begin());
        EXPECT_EQ(Slice(img, at + out::kName, out::kNameSize), field) << n;
    }
}

TEST_F(DocFiles, ModeFileHoldsTheCurrentPosition)
{
    // Position 3 occupies bytes 36 to 47 (3 × 12), and the current position byte is set to 3 so
    // the mode file picks that position.
    g_DelayPositions[image::kCurrentPositionByte] = 3;
    for (std::size_t i = 0; i < 12; ++i)
        g_DelayPositions[36 + i] = static_cast<BYTE>(i + 1);
    const Bytes f = Save(DocFileKind::Mode);
    ASSERT_EQ(f.size(), 29u);
    EXPECT_EQ(Slice(f, 0, 16), kHeader);
    // Byte 16 holds the position number and its 12 bytes follow, giving 16 + 1 + 12 = 29.
    EXPECT_EQ(f[16], 3);
    EXPECT_EQ(Slice(f, 17, 12), (Bytes { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));
}

TEST_F(DocFiles, WritingABankSetsByte371InMemoryToo)
{
    // Clearing byte 371 everywhere shows that the bank write sets it in the globals themselves,
    // not only in the file.
    for (PresetImage& p : g_PresetImages)
        p.bytes[371] = 0;
    g_DeviceImage.bytes[371] = 0;
    Save(DocFileKind::Bank);
    for (const PresetImage& p : g_PresetImages)
        EXPECT_EQ(p.bytes[371], 1);
    EXPECT_EQ(g_DeviceImage.bytes[371], 1);
}

// ---- Round trips ------------------------------------------------------------------

TEST_F(DocFiles, WriteReadWriteIsByteIdentical)
{
    for (DocFileKind kind : { DocFileKind::Bank, DocFileKind::Preset, DocFileKind::Mode }) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Resetting before editing makes each pass start from defaults rather than from the
        // previous pass's load.
        Reset();
        EditEverything();
        const Bytes first = Save(kind);
        // A fresh start: defaults everywhere, a new model.
        Reset();
        m_doc = std::make_unique<CVelmarDoc>();
        ASSERT_EQ(Load(kind, first), DocFileResult::Ok);
        // A second save of the loaded state must match the first file byte for byte. This shows
        // that every saved region was read back into the place it was written from.
        EXPECT_EQ(Save(kind), first);
    }
}

TEST_F(DocFiles, ReadingLoadsTheModelButNotTheEffect)
{
    EditEverything();
    // The save writes this model value into the live image's effect block.
    Data().GetEffect()->SetParam137(3);
    const Bytes f = Save(DocFileKind::Preset);
    Reset();
    m_doc = std::make_unique<CVelmarDoc>();
    ASSERT_EQ(Load(DocFileKind::Preset, f), DocFileResult::Ok);
    EXPECT_EQ(Data().GetOutput(4)->GetDeviceGain(), 17);
    EXPECT_EQ(Data().GetOutput(9)->GetEqBand(20)->GetGainIndex(), 111);
    EXPECT_EQ(Data().GetMusicInput(0)->GetThreshold(), 90);
    EXPECT_EQ(Data().GetEffect()->GetParam137(), 50); // the image's effect block is not loaded
    // The image holds 3 after the load, so the file's effect bytes reached the live image; only
    // the model's effect stayed at its default of 50.
    EXPECT_EQ(g_DeviceImage.Effect()[137], 3);
}

TEST_F(DocFiles, ReadingAModeFileReplacesOnlyThatPosition)
{
    // A hand-built mode file: the header, position 2, then the bytes 0x50 to 0x5B.
    Bytes f = kHeader;
    f.push_back(2);
    for (BYTE i = 0; i < 12; ++i)
        f.push_back(static_cast<BYTE>(0x50 + i));
    const auto before = g_DelayPositions;
    ASSERT_EQ(Load(DocFileKind::Mode, f), DocFileResult::Ok);
    EXPECT_EQ(g_DelayPositions[48], 2);
    // Only bytes 24 to 35 (position 2) take the file's bytes; the other positions keep theirs.
    for (std::size_t i = 0; i < 48; ++i) {
        const bool inPosition2 = i >= 24 && i < 36;
        EXPECT_EQ(g_DelayPositions[i], inPosition2 ? 0x50 + (i - 24) : before[i]) << i;
    }
}

TEST_F(DocFiles, ABankFilesPositionPastTheFourLoadsAsTheLast)
{
    // Mode files refuse positions of 4 and up, but a bank load turns any stored position above 3
    // into 3 and still succeeds. The value 3 is included as the valid boundary.
    for (const BYTE stored : { BYTE { 3 }, BYTE { 4 }, BYTE { 7 }, BYTE { 255 } }) {
        SCOPED_TRACE(int(stored));
        Bytes f = Save(DocFileKind::Bank);
        f[docfile::kBankDelayOffset + image::kCurrentPositionByte] = stored;
        // Zeroed first, so a load that skipped the position byte would fail the check.
        g_DelayPositions[image::kCurrentPositionByte] = 0;
        ASSERT_EQ(Load(DocFileKind::Bank, f), DocFileResult::Ok);
        EXPECT_EQ(g_DelayPositions[image::kCurrentPositionByte], 3);
    }
}

TEST_F(DocFiles, HeaderInTheLongLengthFormIsAccepted)
{
    Bytes f = Save(DocFileKind::Mode);
    f.erase(f.begin());
    // The one-byte length 0x0F becomes the long form: the marker 0xFF followed by the 16-bit
    // little-endian length 0x000F. The file grows by two bytes and still loads.
    f.insert(f.begin(), { 0xFF, 0x0F, 0x00 });
    EXPECT_EQ(Load(DocFileKind::Mode, f), DocFileResult::Ok);
}

// ---- Refusals ----------------------------------------------------------------------

TEST_F(DocFiles, RefusedFilesChangeNothing)
{
    const Bytes bank = Save(DocFileKind::Bank);
    const Bytes preset = Save(DocFileKind::Preset);
    const Bytes mode = Save(DocFileKind::Mode);
    // Copy of b with the byte at at replaced by v.
    auto with = [](Bytes b, std::size_t at, BYTE v) {
        b[at] = v;
        return b;
    };
    // Copy of b with one zero byte appended.
    auto plus = [](Bytes b) {
        b.push_back(0);
        return b;
    };
    struct Case {
        const char* what;
        DocFileKind kind;
        Bytes data;
        DocFileResult result;
    };
    // The cases cover the length byte, a letter and the last version character of the header,
    // sizes both short and long, and mode position byte 16. A bank is longer than a preset, so it
    // reads as Oversized when loaded as a preset, and a preset is too short to be a bank.
    const Case cases[] = {
        { "14-character header", DocFileKind::Bank, with(bank, 0, 0x0E), DocFileResult::WrongHeader },
        { "lower case", DocFileKind::Preset, with(preset, 1, 's'), DocFileResult::WrongHeader },
        { "other version", DocFileKind::Mode, with(mode, 15, '1'), DocFileResult::WrongHeader },
        { "empty", DocFileKind::Preset, {}, DocFileResult::Truncated },
        { "a preset as a bank", DocFileKind::Bank, preset, DocFileResult::Truncated },
        { "a bank as a preset", DocFileKind::Preset, bank, DocFileResult::Oversized },
        { "one byte more", DocFileKind::Bank, plus(bank), DocFileResult::Oversized },
        { "one byte more", DocFileKind::Mode, plus(mode), DocFileResult::Oversized },
        { "position 4", DocFileKind::Mode, with(mode, 16, 4), DocFileResult::BadPosition },
        { "position 255", DocFileKind::Mode, with(mode, 16, 255), DocFileResult::BadPosition },
    };
    // Loads that were applied would change these.
    EditEverything();
    // Taken after EditEverything, so any part of a refused load that was applied would show as a
    // difference.
    const Bytes globals = GlobalsSnapshot();
    const Bytes model = ModelSnapshot(Data());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Load(c.kind, c.data), c.result);
        EXPECT_EQ(GlobalsSnapshot(), globals);
        EXPECT_EQ(ModelSnapshot(Data()), model);
    }
}

TEST_F(DocFiles, EveryTruncationIsRefusedWithNothingChanged)
{
    for (DocFileKind kind : { DocFileKind::Mode, DocFileKind::Preset, DocFileKind::Bank }) {
        SCOPED_TRACE(static_cast<int>(kind));
        Reset();
        EditEverything();
        Bytes data = Save(kind);
        // The state the file would restore differs from the state it meets.
        Reset();
        const Bytes globals = GlobalsSnapshot();
        const Bytes model = ModelSnapshot(Data());
        // Cuts one byte at a time down to empty. Every shorter length must be refused as
        // Truncated.
        while (!data.empty()) {
            data.pop_back();
            CArchive ar(data, CArchive::load);
            ASSERT_EQ(Serialize(kind, ar), DocFileResult::Truncated) << data.size();
            // A full comparison now and then; a refused load applies nothing at all.
            if (data.size() % 251 == 0 || data.size() < 64) {
                ASSERT_EQ(GlobalsSnapshot(), globals) << data.size();
            }
        }
        // After all the cuts, both the globals and the model must still match the snapshots taken
        // before loading.
        EXPECT_EQ(GlobalsSnapshot(), globals);
        EXPECT_EQ(ModelSnapshot(Data()), model);
    }
}

TEST_F(DocFiles, AModeWithAnInvalidCurrentPositionIsNotWritten)
{
    // 9 lies outside positions 0 to 3. The write is refused before anything reaches the buffer, so
    // no partial file exists.
    g_DelayPositions[image::kCurrentPositionByte] = 9;
    Bytes buf;
    CArchive ar(buf, CArchive::store);
    EXPECT_EQ(m_doc->SerializeMode(ar), DocFileResult::BadPosition);
    EXPECT_TRUE(buf.empty());
}

TEST_F(DocFiles, FileLoadsWaitForTheLinkLock)
{
    for (DocFileKind kind : { DocFileKind::Bank, DocFileKind::Preset, DocFileKind::Mode }) {
        SCOPED_TRACE(static_cast<int>(kind));
        Reset();
        EditEverything();
        const Bytes f = Save(kind);
        // The state the file would restore differs from the state it meets.
        Reset();
        m_doc = std::make_unique<CVelmarDoc>();
        const Bytes before = GlobalsSnapshot();
        // The test thread holds the link lock while the load runs on another thread.
        std::unique_lock lock(g_csLink);
        auto done = std::async(std::launch::async, [&] { return Load(kind, f); });
        // Held up by the lock before anything of the file reaches the images or the tables.
        const bool held = clk::WaitUntil([] { return g_csLink.Waiters() > 0; }, 10000);
        // These are read while the lock is still held: the load must not have finished, and the
        // globals must be unchanged.
        const bool finished = done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        const bool untouched = GlobalsSnapshot() == before;
        lock.unlock();
        // Waits for the load, which can go on now that the lock is released.
        EXPECT_EQ(done.get(), DocFileResult::Ok);
        EXPECT_TRUE(held);
        EXPECT_FALSE(finished);
        EXPECT_TRUE(untouched);
        EXPECT_NE(GlobalsSnapshot(), before) << "the load applied the file";
    }
}

// ---- Records without a header ----------------------------------------------------------

TEST_F(DocFiles, EffectLibraryAndHeaderFieldsRoundTrip)
{
    // Byte 167 of entry 19 is the last byte of the last of the 20 entries of 168 bytes.
    g_EffectLibrary[19].bytes[167] = 0x5A;
    // Bytes 16 to 27 of the device image are the 12 bytes that SerializeHeaderFields writes
    // without a header.
    for (std::size_t i = 16; i < 28; ++i)
        g_DeviceImage.bytes[i] = static_cast<BYTE>(i);
    Bytes lib, fields;
    {
        CArchive a(lib, CArchive::store), b(fields, CArchive::store);
        EXPECT_EQ(m_doc->SerializeEffectLibrary(a), DocFileResult::Ok);
        EXPECT_EQ(m_doc->SerializeHeaderFields(b), DocFileResult::Ok);
    }
    ASSERT_EQ(lib.size(), 20u * 168u);
    ASSERT_EQ(fields, Slice(ToBytes(g_DeviceImage.bytes), 16, 12));

    Reset();
    // A one-letter effect name is put into the live image after Reset. The final check then shows
    // that the model was refreshed from the live image.
    g_DeviceImage.Effect()[image::fx::kName] = 'Q';
    g_DeviceImage.Effect()[image::fx::kName + 1] = 0;
    // A library one byte short must be refused with nothing applied, so entry 19's marked byte
    // stays at its reset value of 0.
    Bytes shortLib(lib.begin(), lib.end() - 1);
    CArchive s(shortLib, CArchive::load);
    EXPECT_EQ(m_doc->SerializeEffectLibrary(s), DocFileResult::Truncated);
    EXPECT_EQ(g_EffectLibrary[19].bytes[167], 0);
    CArchive a(lib, CArchive::load), b(fields, CArchive::load);
    EXPECT_EQ(m_doc->SerializeEffectLibrary(a), DocFileResult::Ok);
    EXPECT_EQ(m_doc->SerializeHeaderFields(b), DocFileResult::Ok);
    EXPECT_EQ(g_EffectLibrary[19].bytes[167], 0x5A);
    // 27 is back, because the header-field load restored what the loop wrote (byte i holds i).
    EXPECT_EQ(g_DeviceImage.bytes[27], 27);
    EXPECT_EQ(Data().GetEffect()->GetName(), "Q"); // reloaded from the live image
}

// ---- Whole files ------------------------------------------------------------------------

TEST_F(DocFiles, SaveAndLoadWholeFiles)
{
    namespace fs = std::filesystem;
    QTemporaryDir temp; // a fresh folder of its own: runs at once do not collide
    ASSERT_TRUE(temp.isValid());
    const fs::path dir(temp.path().toStdString());
    const std::string path = (dir / "a.dsps").string();

    EditEverything();
    ASSERT_EQ(m_doc->SaveFile(DocFileKind::Preset, path), DocFileResult::Ok);
    // On disk the file is also 16 header bytes + 3388 image bytes.
    EXPECT_EQ(fs::file_size(path), 3404u);
    Reset();
    m_doc = std::make_unique<CVelmarDoc>();
    ASSERT_EQ(m_doc->LoadFile(DocFileKind::Preset, path), DocFileResult::Ok);
    EXPECT_EQ(Data().GetOutput(4)->GetDeviceGain(), 17);

    std::string error;
    // The preset file is too short to be a bank.
    EXPECT_EQ(m_doc->LoadFile(DocFileKind::Bank, path), DocFileResult::Truncated);
    EXPECT_EQ(m_doc->LoadFile(DocFileKind::Preset, (dir / "none.dsps").string(), &error), DocFileResult::ReadError);
    EXPECT_FALSE(error.empty());
    // A save into folders that do not exist is a WriteError. The preset file still has its size
    // after all these calls.
    EXPECT_EQ(m_doc->SaveFile(DocFileKind::Mode, (dir / "no" / "such" / "x.klac").string(), &error),
        DocFileResult::WriteError);
    EXPECT_EQ(fs::file_size(path), 3404u);
}

} // namespace

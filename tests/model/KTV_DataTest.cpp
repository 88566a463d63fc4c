/*
 * Checks CKTV_Data, the whole parameter set. It builds ten outputs from the route table and
 * publishes them in g_pOutputs, alongside one mic input, one music input and the effect.
 * SendNextDirty returns one frame per call for a pending item, in the order the tests pin down
 * (system requests, music, then outputs), and returns a status poll when nothing is pending. Edits
 * only become pending while g_bLinkSynced is 1, which Synced() sets. Further tests cover
 * ClearAllModified, loading and storing through the shared device image, the link lock and the
 * archive form.
 */
#include <gtest/gtest.h>

#include <array>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/DeviceFrame.h"
#include "model/KTV_Data.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/Clock.h"
#include "tests/model/ModelFixture.h"

namespace
{

namespace out = image::out;

// What identifies a frame: class, block, channel (or system item), item.
struct FrameId {
    // Four bytes read from fixed offsets of a frame buffer, enough to tell which parameter group a
    // frame carries.
    int cls, block, channel, item;
    bool operator==(const FrameId&) const = default;
};

std::ostream& operator<<(std::ostream& os, const FrameId& f)
{
    return os << "{" << f.cls << ", " << f.block << ", " << f.channel << ", " << f.item << "}";
}

FrameId Id(const std::unique_ptr<CSendData>& f)
{
    // A null frame maps to all -1, so comparing it with a real id fails instead of dereferencing
    // null.
    if (!f)
        return { -1, -1, -1, -1 };
    const auto b = f->GetBuffer();
    return { b[frame::kClass], b[frame::kBlock], b[frame::kChannel], b[frame::kItem] };
}

const FrameId kPoll { CMD_READ, BLOCK_SYSTEM, SYS_STATUS, 0 };
FrameId Output(int n, int item)
{
    return { CMD_WRITE, BLOCK_OUTPUT, n, item };
}

class ParameterSet : public ModelFixture
{
protected:
    // Frames until the status poll comes back (at most limit), the poll excluded.
    std::vector<FrameId> Drain(int limit = 100)
    {
        std::vector<FrameId> ids;
        // Stops at the first poll, because SendNextDirty gives the poll only when nothing is
        // pending. The limit keeps an item that stays pending from looping forever.
        for (int i = 0; i < limit; ++i) {
            const FrameId id = Id(m_data->SendNextDirty());
            if (id == kPoll)
                return ids;
            ids.push_back(id);
        }
        ADD_FAILURE() << "no status poll after " << limit << " frames";
        return ids;
    }
    void Synced() { g_bLinkSynced = 1; }

    // Each test gets a fresh set. Constructing it is what fills g_pOutputs and resets the link
    // groups.
    std::unique_ptr<CKTV_Data> m_data = std::make_unique<CKTV_Data>();
};

// ---- Construction -------------------------------------------------------------

TEST_F(ParameterSet, BuildsTheChannelsOfTheRouteTable)
{
    struct Row {
        const char* name;
        COLORREF color;
        ArgbColor gp;
        int dragMode;
    };
    // Per output: name, colour, the same colour as ARGB with alpha 255, and the high-pass drag
    // mode.
    const std::array<Row, 10> rows { {
        { "FL", RGB(255, 14, 198), { 255, 255, 14, 198 }, 9 },
        { "FR", RGB(255, 0, 0), { 255, 255, 0, 0 }, 8 },
        { "SL", RGB(255, 127, 39), { 255, 255, 127, 39 }, 7 },
        { "SR", RGB(255, 180, 0), { 255, 255, 180, 0 }, 9 },
        { "Center", RGB(0, 255, 0), { 255, 0, 255, 0 }, 8 },
        { "ULF", RGB(103, 146, 255), { 255, 0, 0, 255 }, 7 },
        { "CH7", RGB(255, 128, 192), { 255, 255, 128, 192 }, 7 },
        { "CH8", RGB(45, 244, 235), { 255, 45, 244, 235 }, 7 },
        { "CH9", RGB(23, 255, 139), { 255, 23, 255, 139 }, 7 },
        { "CH10", RGB(72, 153, 206), { 255, 72, 153, 206 }, 7 },
    } };
    ASSERT_EQ(m_data->GetOutRoute().GetCount(), 10);
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        CKTV_OutData* o = m_data->GetOutput(n);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GetName(), rows[n].name);
        EXPECT_EQ(o->GetChannel(), n);
        EXPECT_EQ(o->GetColor(), rows[n].color);
        EXPECT_EQ(o->GetGpColor(), rows[n].gp);
        // Each output has 33 filters, 31 bands plus two crossovers, and its crossovers use
        // out::kItemCrossover.
        ASSERT_EQ(o->GetEqCount(), 33);
        EXPECT_EQ(o->GetHighPass()->GetDragMode(), rows[n].dragMode);
        EXPECT_EQ(o->GetHighPass()->GetFreq(), 20);
        EXPECT_EQ(o->GetLowPass()->GetFreq(), 20000);
        EXPECT_EQ(o->GetHighPass()->GetItem(), out::kItemCrossover);
        EXPECT_EQ(g_pOutputs[n], o);
        // A fresh set links no output and sets no name stamp.
        EXPECT_FALSE(IsLinkedOutput(n));
        EXPECT_EQ(o->GetNameStamp(), 0);
    }
    EXPECT_EQ(m_data->GetOutput(10), nullptr);
    EXPECT_EQ(m_data->GetOutput(-1), nullptr);

    CMIC_InData* mic = m_data->GetMicInput(0);
    CMusic_InData* music = m_data->GetMusicInput(0);
    ASSERT_NE(mic, nullptr);
    ASSERT_NE(music, nullptr);
    // Only one mic input exists, so index 1 gives null.
    EXPECT_EQ(m_data->GetMicInput(1), nullptr);
    EXPECT_EQ(mic->GetNameText(), "Mic 1");
    EXPECT_EQ(mic->GetChannel(), 0);
    EXPECT_EQ(mic->GetColor(), RGB(255, 128, 51));
    EXPECT_EQ(mic->GetGpColor(), (ArgbColor { 255, 255, 128, 51 }));
    EXPECT_EQ(music->GetName(), "Music 1");
    EXPECT_EQ(music->GetChannel(), 2);
    EXPECT_EQ(music->GetColor(), RGB(54, 121, 237));
    EXPECT_EQ(music->GetGpColor(), (ArgbColor { 255, 54, 121, 237 }));
    EXPECT_EQ(mic->GetEq().GetSize(), 11);
    EXPECT_EQ(music->GetLowPass()->GetFreq(), 20000);
}

TEST_F(ParameterSet, ANewSetResetsTheLinkGroupsAndTheOldOneLeavesNoPointers)
{
    // Putting output 3 in output 1's group makes output 1 linked. Constructing another set then
    // clears every group.
    g_nLinkGroup[3] = 1;
    EXPECT_TRUE(IsLinkedOutput(1));
    auto second = std::make_unique<CKTV_Data>();
    EXPECT_FALSE(IsLinkedOutput(1));
    EXPECT_EQ(g_pOutputs[4], second->GetOutput(4));
    // The older set's destruction leaves the newer set's pointers alone.
    m_data.reset();
    EXPECT_EQ(g_pOutputs[4], second->GetOutput(4));
    second.reset();
    for (CKTV_OutData* p : g_pOutputs)
        EXPECT_EQ(p, nullptr);
}

TEST_F(ParameterSet, GainEditsReachTheLinkGroupThroughTheRoute)
{
    g_nLinkGroup[2] = 0;
    // Output 2 is in output 0's group, so a gain set on 0 reaches 2's device gain. Output 1,
    // outside the group, keeps the default 60.
    m_data->GetOutput(0)->SetGain(33);
    EXPECT_EQ(m_data->GetOutput(2)->GetDeviceGain(), 33);
    EXPECT_EQ(m_data->GetOutput(1)->GetDeviceGain(), 60);
}

TEST_F(ParameterSet, SetPlotAreaReachesEveryChannel)
{
    // SetPlotArea passes the height to the effect, both inputs and all ten outputs.
    m_data->SetPlotArea(0, 0, 700, 300);
    EXPECT_EQ(m_data->GetEffect()->GetPlotHeight(), 300);
    EXPECT_EQ(m_data->GetMicInput(0)->GetPlotHeight(), 300);
    EXPECT_EQ(m_data->GetMusicInput(0)->GetPlotHeight(), 300);
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(m_data->GetOutput(n)->GetPlotHeight(), 300) << n;
}

// ---- SendNextDirty ------------------------------------------------------------

TEST_F(ParameterSet, NothingPendingGivesTheStatusPoll)
{
    // With nothing pending, every call gives the poll, and the poll never becomes pending itself.
    EXPECT_EQ(Id(m_data->SendNextDirty()), kPoll);
    EXPECT_EQ(Id(m_data->SendNextDirty()), kPoll);
}

TEST_F(ParameterSet, EditsWhileUnsynchronisedNeverBecomePending)
{
    m_data->GetOutput(4)->SetGain(12);
    m_data->GetOutput(4)->GetEqBand(3)->SetGainIndex(260);
    m_data->GetMusicInput(0)->SetGain(10);
    // While unsynchronised, both request functions return false and leave their flags clear.
    EXPECT_FALSE(RequestSystem144());
    EXPECT_FALSE(RequestSystem146());
    EXPECT_EQ(g_bReqSystem144.load() + g_bReqSystem146.load(), 0);
    EXPECT_EQ(Drain(), std::vector<FrameId> {});
}

TEST_F(ParameterSet, ScansRequestsThenMusicThenOutputsInGroupOrderOneFramePerCall)
{
    Synced();
    CKTV_OutData* o9 = m_data->GetOutput(9);
    CKTV_OutData* o0 = m_data->GetOutput(0);
    CMusic_InData* music = m_data->GetMusicInput(0);
    // Set in the reverse of the order they must leave in.
    o9->GetEqBand(30)->SetGainIndex(250);
    o9->GetEqBand(2)->SetGainIndex(150);
    o0->GetEqBand(12)->SetGainIndex(230);
    o0->SetLimitAttack(9);
    o0->SetLevelsB(o0->GetLevels());
    o0->SetLevelsA(o0->GetLevels());
    o0->GetLowPass()->SetSlope(3, 1);
    o0->SetDelay(100);
    o0->SetName("Sub");
    music->SetThreshold(70);
    music->SetGain(70);
    ASSERT_TRUE(RequestSystem146());
    ASSERT_TRUE(RequestSystem144());

    // System general, then aux levels, then music level and threshold. Each output then sends
    // name, gain, crossover, levels A, levels B and limiter before its bands in index order, and
    // all of output 0 goes before output 9.
    const std::vector<FrameId> expected {
        { CMD_WRITE, BLOCK_SYSTEM, SYS_GENERAL, 0 },
        { CMD_WRITE, BLOCK_SYSTEM, SYS_AUX_LEVELS, 0 },
        { CMD_WRITE, BLOCK_MUSIC, CHANNEL_MUSIC, image::in::kSlotLevel },
        { CMD_WRITE, BLOCK_MUSIC, CHANNEL_MUSIC, image::in::kSlotThreshold },
        Output(0, out::kItemName),
        Output(0, out::kItemGain),
        Output(0, out::kItemCrossover),
        Output(0, out::kItemLevelsA),
        Output(0, out::kItemLevelsB),
        Output(0, out::kItemLimiter),
        Output(0, 12),
        Output(9, 2),
        Output(9, 30),
    };
    EXPECT_EQ(Drain(), expected);
}

TEST_F(ParameterSet, ALowerOutputsBandGoesBeforeAHigherOutputsGroup)
{
    Synced();
    m_data->GetOutput(3)->SetGain(20);
    m_data->GetOutput(1)->GetEqBand(5)->SetGainIndex(260);
    // Output 1's band leaves before output 3's gain group: outputs are taken by channel first,
    // then by item within one output.
    EXPECT_EQ(Id(m_data->SendNextDirty()), Output(1, 5));
    EXPECT_EQ(Id(m_data->SendNextDirty()), Output(3, out::kItemGain));
    EXPECT_EQ(Id(m_data->SendNextDirty()), kPoll);
}

TEST_F(ParameterSet, SendersWriteTheImageAndTheFrameCarriesIt)
{
    Synced();
    m_data->GetOutput(6)->SetLimitThreshold(250);
    const auto f = m_data->SendNextDirty();
    ASSERT_EQ(Id(f), Output(6, out::kItemLimiter));
    // The sender wrote the threshold into output 6's block of the live image.
    const auto block = g_DeviceImage.Output(6);
    EXPECT_EQ(bytes::GetU16(&block[out::kLimiterThreshold]), 250);
    const auto b = f->GetBuffer();
    // The payload is the item's 8-byte slice starting at 8 * kItemLimiter in the block, so a
    // field's payload offset is its block offset minus that start.
    EXPECT_EQ(bytes::GetU16(&b[frame::kPayload + out::kLimiterThreshold - 8 * out::kItemLimiter]), 250);
}

TEST_F(ParameterSet, ARaisedHighPassStaysPendingWhileItsDeviceFrequencySteps)
{
    Synced();
    // 20 Hz to 80 Hz is two doublings. The first frame carries 40, the second 80 while the filter
    // is still pending, and a third repeats 80 and settles it.
    m_data->GetOutput(2)->GetHighPass()->SetFreq(80, 1);
    std::vector<int> carried;
    for (int i = 0; i < 3; ++i) {
        const auto f = m_data->SendNextDirty();
        ASSERT_EQ(Id(f), Output(2, out::kItemCrossover));
        carried.push_back(bytes::GetU16(&f->GetBuffer()[frame::kPayload]));
    }
    EXPECT_EQ(carried, (std::vector<int> { 40, 80, 80 }));
    EXPECT_EQ(Id(m_data->SendNextDirty()), kPoll);
}

TEST_F(ParameterSet, MicrophoneAndEffectEditsStayPendingAndSendNothing)
{
    Synced();
    CMIC_InData* mic = m_data->GetMicInput(0);
    CEffect_Data* fx = m_data->GetEffect();
    mic->SetGain(30);
    mic->SetName("Vox");
    mic->GetEqBand(2)->SetGainIndex(260);
    fx->SetParam128(40);
    fx->SetName("Hall");
    fx->GetEqBand(0)->SetGainIndex(260);
    // Stamps stay set, yet Drain sees no frame for the mic or the effect.
    EXPECT_EQ(Drain(), std::vector<FrameId> {});
    EXPECT_TRUE(mic->GetGroupAStamp());
    EXPECT_TRUE(mic->GetNameStamp());
    EXPECT_TRUE(mic->GetEqBand(2)->IsPending());
    EXPECT_TRUE(fx->GetGroupAStamp());
    EXPECT_TRUE(fx->GetNameStamp());
    EXPECT_TRUE(fx->GetEqBand(0)->IsPending());
}

TEST_F(ParameterSet, ClearAllModifiedDropsEveryStampAndRequest)
{
    Synced();
    m_data->GetMicInput(0)->SetGain(30);
    m_data->GetEffect()->SetParam136(5);
    m_data->GetMusicInput(0)->SetThreshold(50);
    for (int n = 0; n < 10; ++n) {
        m_data->GetOutput(n)->SetDelay(5);
        m_data->GetOutput(n)->GetEqBand(n)->SetGainIndex(300);
        m_data->GetOutput(n)->GetLowPass()->SetFreq(9000, 1);
    }
    RequestSystem144();
    RequestSystem146();
    // ClearAllModified(0) drops every stamp, every pending band and crossover, and both system
    // requests, so only the poll remains.
    m_data->ClearAllModified(0);
    EXPECT_FALSE(m_data->GetMicInput(0)->GetGroupAStamp());
    EXPECT_FALSE(m_data->GetEffect()->GetGroupBStamp());
    EXPECT_EQ(Drain(), std::vector<FrameId> {});
}

TEST_F(ParameterSet, ClearAllModifiedSettlesFiltersCutOffMidRamp)
{
    struct Case {
        const char* name;
        bool lowPass; // the output's low-pass, made a low-pass again (device frequency 20000)
        int loaded; // frequency before the edit
        int edited; // frequency of the edit (bands)
    };
    const Case cases[] = {
        { "band up two octaves", false, 250, 1000 },
        { "band up from the bottom", false, 20, 20000 },
        { "low-pass down more than an octave", true, 1000, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKTV_OutData* o = m_data->GetOutput(3);
        CFilter* f = c.lowPass ? o->GetLowPass() : o->GetEqBand(6);
        g_bLinkSynced = 0;
        // The start frequency is set while unsynchronised, so it is taken at once with nothing
        // pending.
        f->SetFreq(c.loaded, 0);
        Synced();
        if (c.lowPass)
            f->SetKind(kLowPass);
        else
            f->SetFreq(c.edited, 1);
        const int target = f->GetFreq();
        ASSERT_NE(f->GetDeviceFreq(), target) << "the ramp starts";
        const FrameId step = Id(m_data->SendNextDirty()); // one step goes out
        ASSERT_EQ(step.block, BLOCK_OUTPUT);
        ASSERT_EQ(step.channel, 3);
        ASSERT_TRUE(f->IsPending()) << "still on its way";

        g_bLinkSynced = 0; // the link closes mid-ramp
        // Repeated three times to show that clearing again changes nothing: the filter stays
        // settled with its device frequency at the target.
        for (int clear = 0; clear < 3; ++clear) {
            m_data->ClearAllModified(0);
            EXPECT_FALSE(f->IsPending());
            EXPECT_EQ(f->GetDeviceFreq(), target);
        }
        Synced(); // the next link: nothing stale goes out before the read-back
        // Only the poll comes out, so no leftover ramp step from the old link goes out on the new
        // one.
        EXPECT_EQ(Id(m_data->SendNextDirty()), kPoll);
    }
}

TEST_F(ParameterSet, SystemRequestsAreOneShotAndClearedForTheNextLink)
{
    Synced();
    ASSERT_TRUE(RequestSystem144());
    g_bLinkSynced = 0; // the link closes with the request still set
    // Drops the request left over from the closed link, so the new link sends nothing for it.
    ClearSystemRequests(); // the next link starts
    g_bLinkSynced = 1;
    EXPECT_EQ(Id(m_data->SendNextDirty()), kPoll);

    // The general system frame copies g_SystemBlock at its own offsets, so a value put there
    // appears in the payload.
    bytes::PutU16(&g_SystemBlock[image::sys::kMasterLevel], 42);
    ASSERT_TRUE(RequestSystem144());
    const auto f = m_data->SendNextDirty();
    ASSERT_EQ(Id(f), (FrameId { CMD_WRITE, BLOCK_SYSTEM, SYS_GENERAL, 0 }));
    EXPECT_EQ(bytes::GetU16(&f->GetBuffer()[frame::kPayload + image::sys::kMasterLevel]), 42);
    EXPECT_EQ(Id(m_data->SendNextDirty()), kPoll);
}

TEST_F(ParameterSet, AStampSetWhileTheWorkerScansIsFoundByALaterCall)
{
    Synced();
    CKTV_OutData* o = m_data->GetOutput(5);
    std::atomic<bool> stop { false };
    // The ui thread keeps changing the threshold while this thread keeps scanning; a stamp set
    // during a scan must still be found by a later call.
    std::thread ui([&] {
        for (int i = 0; i < 2000; ++i)
            o->SetLimitThreshold(static_cast<WORD>(100 + i % 200));
        o->SetLimitThreshold(123);
        stop = true;
    });
    while (!stop)
        m_data->SendNextDirty();
    ui.join();
    // The last value reaches the image by the last frame.
    while (Id(m_data->SendNextDirty()) != kPoll) { }
    EXPECT_EQ(bytes::GetU16(&g_DeviceImage.Output(5)[out::kLimiterThreshold]), 123);
}

// ---- Image --------------------------------------------------------------------------

TEST_F(ParameterSet, StoreAndLoadCarryTheWholeSetThroughTheImage)
{
    m_data->GetOutput(3)->SetGain(22);
    m_data->GetOutput(3)->GetEqBand(7)->SetGainIndex(330);
    m_data->GetOutput(8)->GetLowPass()->SetFreq(5000, 0);
    m_data->GetMusicInput(0)->SetThreshold(77);
    m_data->GetMicInput(0)->SetDelay(9);
    m_data->GetEffect()->SetParam139(11);
    // StoreToImage writes the whole set into g_DeviceImage, and the copy keeps those bytes for
    // comparison.
    m_data->StoreToImage();
    const PresetImage stored = g_DeviceImage;

    InitDefaultData();
    CKTV_Data other;
    PresetImage copy = stored;
    // Loading into a second set and storing again must reproduce the same image bytes and the same
    // snapshot.
    other.LoadFromImage(&copy, 0);
    EXPECT_EQ(other.GetOutput(3)->GetDeviceGain(), 22);
    EXPECT_EQ(other.GetOutput(8)->GetLowPass()->GetFreq(), 5000);
    EXPECT_EQ(other.GetMusicInput(0)->GetThreshold(), 77);
    EXPECT_EQ(other.GetMicInput(0)->GetDelay(), 9);
    EXPECT_EQ(other.GetEffect()->GetParam139(), 11);
    other.StoreToImage();
    EXPECT_EQ(g_DeviceImage.bytes, stored.bytes);
    EXPECT_EQ(ModelSnapshot(other), ModelSnapshot(*m_data));
}

TEST_F(ParameterSet, LoadFromImageLoadsTheEffectOnlyForSourcesZeroAndSix)
{
    PresetImage img = g_DeviceImage;
    img.Effect()[image::fx::kName] = 'Z';
    img.Effect()[image::fx::kName + 1] = 0;
    for (int source : { -1, 1, 5, 7 }) {
        // m_data is reused across these sources, so a name still reading "Effect" shows that none
        // of them loaded it.
        m_data->LoadFromImage(&img, source);
        EXPECT_EQ(m_data->GetEffect()->GetName(), "Effect") << source;
    }
    for (int source : { 0, 6 }) {
        CKTV_Data fresh;
        fresh.LoadFromImage(&img, source);
        EXPECT_EQ(fresh.GetEffect()->GetName(), "Z") << source;
    }
}

TEST_F(ParameterSet, LoadFromImageClampsCrossoversAndNoFilterLeavesTheRange)
{
    struct Case {
        int output;
        std::size_t field;
        int inImage, imageAfter, loaded;
    };
    // For some outputs the clamp is also written back into the image, for others only the filter
    // is clamped. In every case the loaded filter ends within 20..20000 Hz.
    const Case cases[] = {
        { 2, out::kHighPassFreq, 25000, 20000, 20000 }, // clamped in the image
        { 7, out::kHighPassFreq, 25000, 25000, 20000 }, // the image keeps it, the filter does not
        { 4, out::kLowPassFreq, 5, 20, 20 },
        { 9, out::kLowPassFreq, 5, 5, 20 },
        { 0, out::kHighPassFreq, -300, -300, 20 }, // signed: not above 20000
        { 5, out::kLowPassFreq, 30000, 30000, 20000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        PresetImage img = g_DeviceImage;
        // Written as signed 16-bit, so -300 stays negative and is caught by the lower limit rather
        // than the upper.
        bytes::PutI16(&img.Output(c.output)[c.field], static_cast<std::int16_t>(c.inImage));
        m_data->LoadFromImage(&img, -1);
        EXPECT_EQ(bytes::GetI16(&img.Output(c.output)[c.field]), c.imageAfter);
        CKTV_OutData* o = m_data->GetOutput(c.output);
        CFilter* f = c.field == out::kHighPassFreq ? o->GetHighPass() : o->GetLowPass();
        EXPECT_EQ(f->GetFreq(), c.loaded);
        EXPECT_EQ(f->GetDeviceFreq(), c.loaded);
    }
}

TEST_F(ParameterSet, LoadingSetsNoStamp)
{
    Synced();
    PresetImage img = g_DeviceImage;
    bytes::PutU16(&img.Output(1)[out::kGain], 30);
    img.Output(1)[0] = 0x10; // band 0 at 16 Hz: clamped to 20, no step left behind
    m_data->LoadFromImage(&img, 0);
    // Even while synchronised, a load and its clamp produce no frame.
    EXPECT_EQ(Drain(), std::vector<FrameId> {});
}

TEST_F(ParameterSet, WholeImageOperationsWaitForTheLinkLock)
{
    // This thread holds g_csLink, so the store and load on the async thread must block.
    std::unique_lock lock(g_csLink);
    auto done = std::async(std::launch::async, [&] {
        m_data->StoreToImage();
        m_data->LoadFromImage(&g_DeviceImage, -1);
    });
    // The operation is held up by the lock, and has not finished.
    ASSERT_TRUE(clk::WaitUntil([] { return g_csLink.Waiters() > 0; }, 10000));
    EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    lock.unlock();
    done.get();
}

TEST_F(ParameterSet, ArchiveFormRoundTripsTheModel)
{
    m_data->GetOutput(1)->SetLimitRelease(2);
    m_data->GetMusicInput(0)->SetDynLevel(321);
    m_data->GetEffect()->SetParam143(7);
    std::vector<BYTE> buf;
    {
        CArchive ar(buf, CArchive::store);
        m_data->Serialize(ar);
    }
    CKTV_Data other;
    CArchive ar(buf, CArchive::load);
    other.Serialize(ar);
    // The loaded set's snapshot equals the archive bytes, so the archive form and the snapshot
    // form are the same bytes.
    EXPECT_EQ(ModelSnapshot(other), buf);
    EXPECT_EQ(other.GetOutput(1)->GetLimitRelease(), 2);
}

} // namespace

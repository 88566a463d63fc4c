/*
 * Fuzzes the three document-file loaders with a fixed seed. For each kind it stores the current
 * document as a valid file, then makes random edits to copies of it and loads each copy through
 * doccheck::CheckLoad into the same document. The check passes only if a refused copy changed
 * nothing, and an applied copy left every filter within 20..20000 Hz. A second test writes
 * crossover values outside that range into every output of a preset file. It expects the load to
 * be applied with no filter out of range.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/VelmarDoc.h"
#include "tests/model/DocFileCheck.h"
#include "tests/model/ModelFixture.h"

namespace
{

using doccheck::Bytes;

// Mutated copies of valid files of every kind, with a fixed seed: each is
// either applied (and then leaves every filter within range) or refused with
// nothing changed.
class DocFileMutation : public ModelFixture
{
protected:
    // The archive is in store mode, so LoadKind runs the kind's serializer in its writing
    // direction and f receives the document, including the three values set just before.
    Bytes ValidFile(DocFileKind kind)
    {
        m_doc.GetData().GetOutput(2)->GetHighPass()->SetFreq(300, 0);
        m_doc.GetData().GetOutput(7)->GetEqBand(4)->SetGainIndex(90);
        g_DelayPositions[image::kCurrentPositionByte] = 1;
        Bytes f;
        CArchive ar(f, CArchive::store);
        EXPECT_EQ(doccheck::LoadKind(m_doc, kind, ar), DocFileResult::Ok);
        return f;
    }

    Bytes Mutate(Bytes f, std::mt19937& rng)
    {
        // pick(n) draws uniformly from 0..n-1; byte() draws any value 0..255.
        auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
        auto byte = [&rng] { return static_cast<BYTE>(std::uniform_int_distribution<int>(0, 255)(rng)); };
        // One to four edits per copy, since pick(4) gives 0..3.
        const std::size_t edits = 1 + pick(4);
        for (std::size_t e = 0; e < edits; ++e) {
            switch (pick(7)) {
            case 0: // a byte of the header
                f[pick(16)] = byte();
                break;
            case 1: // the mode file's position, or the first body byte
                f[16] = static_cast<BYTE>(pick(8));
                break;
            case 2: { // a crossover frequency of the live image
                // The live image is located by the file's exact size: right after the header for a
                // preset-sized file, at the bank's live-image offset for a bank-sized one. Any
                // other size, such as a mode file or a copy already resized, skips this edit.
                const std::size_t live = f.size() == docfile::kPresetSize ? docfile::kHeaderSize
                    : f.size() == docfile::kBankSize                      ? docfile::kBankLiveImageOffset
                                                                          : 0;
                if (live == 0)
                    break;
                // One of the ten outputs, and its high-pass or low-pass frequency; both bytes of
                // that field get random values.
                const std::size_t at = live + image::OutputOffset(pick(10))
                    + (pick(2) ? image::out::kHighPassFreq : image::out::kLowPassFreq);
                f[at] = byte();
                f[at + 1] = byte();
                break;
            }
            case 3:
                f[pick(f.size())] = byte();
                break;
            case 4:
                // Truncates to any length from zero up to the current size, so a copy can become
                // empty.
                f.resize(pick(f.size() + 1));
                break;
            case 5:
                f.insert(f.begin() + static_cast<std::ptrdiff_t>(pick(f.size() + 1)), byte());
                break;
            case 6:
                if (!f.empty())
                    f.erase(f.begin() + static_cast<std::ptrdiff_t>(pick(f.size())));
                break;
            }
            // An empty file ends the edits because the other edits index into it.
            if (f.empty())
                break;
        }
        return f;
    }

    CVelmarDoc m_doc;
};

TEST_F(DocFileMutation, EveryMutatedFileIsAppliedSafelyOrRefusedWhole)
{
    struct Run {
        DocFileKind kind;
        int copies;
    };
    // A fixed seed yields the same copies on every run, so the copy number in a failure reproduces
    // it.
    std::mt19937 rng(20261212);
    for (const Run& run :
        { Run { DocFileKind::Mode, 600 }, Run { DocFileKind::Preset, 300 }, Run { DocFileKind::Bank, 50 } }) {
        SCOPED_TRACE(static_cast<int>(run.kind));
        // m_doc keeps whatever earlier runs applied, so each kind's valid file is stored from the
        // document as those loads left it.
        const Bytes valid = ValidFile(run.kind);
        int applied = 0;
        int refused = 0;
        for (int i = 0; i < run.copies; ++i) {
            DocFileResult r {};
            // Mutate takes valid by value, so every copy starts from the same valid file; applied
            // copies accumulate in m_doc.
            const std::string fault = doccheck::CheckLoad(m_doc, run.kind, Mutate(valid, rng), &r);
            ASSERT_EQ(fault, "") << "copy " << i;
            (r == DocFileResult::Ok ? applied : refused) += 1;
        }
        // Both paths were taken.
        EXPECT_GT(applied, 0);
        // Both counts must be positive, so the edits reach both the refusal path and the applied
        // path for every kind.
        EXPECT_GT(refused, 0);
    }
}

TEST_F(DocFileMutation, OutOfRangeCrossoversInAFileNeverReachAFilter)
{
    Bytes f = ValidFile(DocFileKind::Preset);
    for (std::size_t n = 0; n < 10; ++n) {
        // Offset 16 skips the same 16-byte header that the first mutation edit targets, to reach
        // each output's record in the preset's live image.
        const std::size_t at = 16 + image::OutputOffset(n);
        f[at + image::out::kHighPassFreq] = 0xFF; // -1 as signed
        f[at + image::out::kHighPassFreq + 1] = 0xFF;
        f[at + image::out::kLowPassFreq] = 0x30; // 30000
        f[at + image::out::kLowPassFreq + 1] = 0x75;
    }
    DocFileResult r {};
    // Little-endian, the high-pass field reads 0xFFFF and the low-pass 0x7530 = 30000, both
    // outside 20..20000. The load must still succeed with every filter in range.
    EXPECT_EQ(doccheck::CheckLoad(m_doc, DocFileKind::Preset, f, &r), "");
    EXPECT_EQ(r, DocFileResult::Ok);
}

} // namespace

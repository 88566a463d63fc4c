#pragma once
// The application as a user starts it, against the emulator program over the
// virtual HID device: each case starts the program on a socket in its own
// temporary folder (frame log, a bank image that differs from the defaults,
// its knobs), names the socket in SABRELI_VIRTUAL_HID and runs the real
// start-up. The link runs on its real clock: the cases wait for states with
// generous deadlines, never for times. One start-up per process (the ctest
// entries run each case alone).

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/VelmarViewLinkIds.h"
#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "dialogs/DisplayDlg.h"
#include "link/UsbLink.h"
#include "model/KTV_Data.h"
#include "model/VelmarDoc.h"
#include "platform/device/VirtualHidProtocol.h"
#include "protocol/DeviceFrame.h"
#include "protocol/LinkGlobals.h"
#include "res/ConnectButton.h"
#include "tests/app/AppFixture.h"
#include "tests/support/EmulatorProgram.h"

// One line of the emulator's log that carries a frame.
struct LoggedFrame {
    int cls = 0, device = 0, source = 0, block = 0, channel = 0, item = 0;
    std::string hex; // the whole frame, "A2 A2 ..."
    int reportsBefore = 0; // output reports logged since the frame before
};

class EndToEndTest : public AppFixture
{
protected:
    // The image's values that differ from the defaults.
    static constexpr int kImageOutput = 2;
    static constexpr int kImageGain = 23;
    static constexpr int kImageHighPassHz = 315;
    static constexpr int kImageSource = 3;
    static constexpr int kDeadlineMs = 60000;

    void SetUp() override
    {
        AppFixture::SetUp();
        g_bChineseUI = 0;
        g_bLinkSynced = 0;
        g_bBatchBusy = 0;
        m_socket = m_dir.filePath(QStringLiteral("processor.sock")).toStdString();
        m_log = m_dir.filePath(QStringLiteral("frames.log")).toStdString();
        m_image = m_dir.filePath(QStringLiteral("image.dspa")).toStdString();
        Keep(virtualhid::kEnvVariable, m_socket);
        WriteImage();
    }
    void TearDown() override
    {
        CloseApplication();
        m_program.Stop();
        AppFixture::TearDown();
    }

    // The bank image: the defaults with output 2's gain, output 0's high-pass
    // frequency and the input source changed.
    void WriteImage()
    {
        InitDefaultData();
        auto out2 = g_DeviceImage.Output(kImageOutput);
        PutU16(out2, image::out::kGain, kImageGain);
        auto out0 = g_DeviceImage.Output(0);
        PutU16(out0, image::out::kHighPassFreq, kImageHighPassHz);
        g_SystemBlock[image::sys::kInputSource] = kImageSource;
        CVelmarDoc doc;
        doc.GetData().LoadFromImage(&g_DeviceImage, 0);
        for (std::size_t n = 0; n < image::kOutputCount; ++n)
            doc.GetData().GetOutRoute().LoadOutput(g_DeviceImage.Output(n), static_cast<int>(n));
        ASSERT_EQ(doc.SaveFile(DocFileKind::Bank, m_image), DocFileResult::Ok);
        ASSERT_EQ(g_DeviceImage.Output(kImageOutput)[image::out::kGain], kImageGain) << "the model keeps the gain";
        m_imageOutput2.assign(g_DeviceImage.Output(kImageOutput).begin(), g_DeviceImage.Output(kImageOutput).end());
        InitDefaultData(); // the application starts from its own defaults
    }
    template <class Span> static void PutU16(Span bytes, std::size_t at, int value)
    {
        bytes[at] = static_cast<BYTE>(value & 0xFF);
        bytes[at + 1] = static_cast<BYTE>(value >> 8);
    }

    void StartProgram(std::vector<std::string> knobs = {})
    {
        std::vector<std::string> options { "--log", m_log, "--image", m_image, "--input-source",
            std::to_string(kImageSource) };
        options.insert(options.end(), knobs.begin(), knobs.end());
        ASSERT_TRUE(m_program.Start(m_socket, options));
    }
    // The real start-up, as the program's main runs it.
    virtual std::unique_ptr<CVelmarApp> MakeApplication() { return std::make_unique<CVelmarApp>(); }
    void StartApplication()
    {
        m_app = MakeApplication();
        m_app->SetCommandLine({ "sabreli_pro" });
        ASSERT_TRUE(m_app->InitInstance());
        ASSERT_NE(View(), nullptr);
    }
    void CloseApplication()
    {
        if (!m_app)
            return;
        if (m_app->GetMainFrame() != nullptr && m_app->GetMainFrame()->GetSafeHwnd() != nullptr)
            m_app->GetMainFrame()->DestroyWindow();
        RunUntil([] { return false; }, 50);
        m_app->ExitInstance();
        m_app.reset();
    }
    CVelmarView* View() const
    {
        CMainFrame* frame = m_app ? m_app->GetMainFrame() : nullptr;
        if (frame == nullptr || frame->MDIGetActive() == nullptr)
            return nullptr;
        return dynamic_cast<CVelmarView*>(frame->MDIGetActive()->GetActiveView());
    }
    bool Wait(const std::function<bool()>& done) { return RunUntil(done, kDeadlineMs); }
    bool Synced() { return g_bLinkSynced.load() != 0 && !ReadsBackPending(); }
    bool ReadsBackPending() const { return g_bBatchBusy.load() != 0; }

    // The frames of the emulator's log, in order.
    std::vector<LoggedFrame> Frames() const
    {
        std::ifstream in(m_log);
        std::vector<LoggedFrame> frames;
        std::string line;
        int reports = 0;
        while (std::getline(in, line)) {
            // Each line is led by the emulator's time stamp in milliseconds.
            const std::size_t tag = line.find_first_not_of(" 0123456789.");
            line.erase(0, tag == std::string::npos ? line.size() : tag);
            if (line.rfind("report ", 0) == 0) {
                ++reports;
                continue;
            }
            if (line.rfind("frame ", 0) != 0)
                continue;
            LoggedFrame f;
            unsigned cls = 0;
            const std::size_t at = line.find("class ");
            if (at == std::string::npos
                || std::sscanf(line.c_str() + at, "class %X device %d source %d block %d channel %d item %d", &cls,
                       &f.device, &f.source, &f.block, &f.channel, &f.item)
                    != 6)
                continue;
            f.cls = static_cast<int>(cls);
            const std::size_t colon = line.rfind(": ");
            f.hex = colon == std::string::npos ? "" : line.substr(colon + 2);
            f.reportsBefore = reports;
            reports = 0;
            frames.push_back(f);
        }
        return frames;
    }
    std::string LogText() const
    {
        std::ifstream in(m_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The status poll, as the emulator logs it.
    static bool IsPoll(const LoggedFrame& f)
    {
        return f.cls == CMD_READ && f.block == BLOCK_SYSTEM && f.channel == kStatusItem && f.item == 0;
    }
    static constexpr int kStatusItem = 3;
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_services.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    // The end state of a link that has ended. queue: 1 kept, 0 emptied, -1
    // unchecked (a removal between two polls may find it empty).
    void ExpectLinkEnded(int queue)
    {
        CVelmarView* view = View();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->UsbLink(), nullptr);
        EXPECT_FALSE(view->UsbLink()->Worker().HasWorker());
        EXPECT_FALSE(view->UsbLink()->IsDeviceOpen());
        EXPECT_EQ(g_bHidOpen.load(), 0);
        EXPECT_EQ(view->m_bConnected, 0);
        EXPECT_EQ(g_bLinkSynced.load(), 0);
        EXPECT_EQ(g_bBatchBusy.load(), 0);
        EXPECT_EQ(g_bUpgrading.load(), 0);
        {
            std::lock_guard lock(g_csLink);
            if (queue == 1) {
                EXPECT_GT(view->m_command.GetQueueSize(), 0);
            } else if (queue == 0) {
                EXPECT_EQ(view->m_command.GetQueueSize(), 0);
            }
        }
        EXPECT_EQ(view->ConnectImages().checkedNormal, res::ConnectButtonImagesFor(false, false).checkedNormal);
        EXPECT_TRUE(g_pProgressDlg == nullptr || !g_pProgressDlg->IsWindowVisible());
        EXPECT_TRUE(view->IsWindowEnabled());
    }

    std::string m_socket, m_log, m_image;
    std::vector<BYTE> m_imageOutput2;
    EmulatorProgram m_program;
    std::unique_ptr<CVelmarApp> m_app;
};

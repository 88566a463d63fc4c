/*
 * Checks that SaveWholeFile's status tells a write that fails apart from a replace that fails, and
 * that neither failure changes the existing target or leaves extra entries in its folder.
 * FolderEntries lists the folder so any leftover shows up as an extra name. FileSizeLimit lowers
 * the file-size limit around a single save so that its write is cut short.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "platform/core/FileIo.h"

namespace
{

namespace fs = std::filesystem;

// Names are sorted so the comparisons do not depend on the order in which the directory iterator
// returns entries.
std::vector<std::string> FolderEntries(const QTemporaryDir& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path().toStdString()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Lowers the process's file-size limit for its lifetime, so a write past it
// fails with EFBIG (the signal it would raise is ignored meanwhile).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // SIGXFSZ is ignored first, because a write past the limit would otherwise kill the test
        // process instead of failing with EFBIG.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undoes the constructor's two steps in reverse order.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(FileIoSaveResult, TellsAFailedWriteFromAFailedReplace)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("target").toStdString();
    const std::vector<BYTE> old = { 9, 8, 7 };
    ASSERT_EQ(fileio::SaveWholeFile(path, old).status, fileio::SaveResult::Ok);

    std::string error;
    {
        // 5000 bytes against a limit of 1000 means the write can only partly succeed, so the save
        // must report WriteFailed.
        const FileSizeLimit limit(1000); // the write stops partway
        EXPECT_EQ(
            fileio::SaveWholeFile(path, std::vector<BYTE>(5000, 1), &error).status, fileio::SaveResult::WriteFailed);
    }
    EXPECT_NE(error.find("cannot save"), std::string::npos) << error;
    // The old three bytes are still there, and the folder holds nothing but "target", so the
    // failed save left nothing else behind.
    EXPECT_EQ(fileio::ReadWholeFile(path, 100), old);
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string> { "target" });

    // A missing parent folder is also reported as WriteFailed.
    EXPECT_EQ(fileio::SaveWholeFile(dir.filePath("none/x").toStdString(), old).status, fileio::SaveResult::WriteFailed);

    // A folder in the target's place cannot be replaced by a file.
    const std::string folder = dir.filePath("folder").toStdString();
    fs::create_directory(folder);
    // Here the status is ReplaceFailed rather than WriteFailed, and the checks below show that the
    // folder survives and no other entry was added.
    EXPECT_EQ(fileio::SaveWholeFile(folder, old, &error).status, fileio::SaveResult::ReplaceFailed);
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string> { "folder", "target" }));
}

} // namespace

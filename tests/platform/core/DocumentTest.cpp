// The document base: new, open and save through Serialize, failures, views.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/core/Document.h"
#include "platform/core/FileIo.h"

namespace
{

// Holds a name and a number; files begin with a header string.
class NumberDoc : public CDocument
{
public:
    std::string name;
    DWORD number = 0;
    int cleared = 0;
    // Empties the fields; cleared counts the calls.
    void DeleteContents() override
    {
        name.clear();
        number = 0;
        ++cleared;
    }
    // Stored as the string NUMDOC, then name, then number. On load, a different first string
    // throws kReadError before name or number is read.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << std::string("NUMDOC") << name << number;
            return;
        }
        std::string header;
        ar >> header;
        if (header != "NUMDOC")
            throw CArchiveException(CArchiveException::kReadError, "not a number document");
        ar >> name >> number;
    }
};

class Observer : public IDocumentView
{
public:
    // Each hint received, in order.
    std::vector<LPARAM> hints;
    void OnDocumentUpdate(IDocumentView*, LPARAM hint) override { hints.push_back(hint); }
};

TEST(Document, SavesAndOpensThroughSerialize)
{
    QTemporaryDir dir;
    const std::string path = (dir.path() + QStringLiteral("/hall.num")).toStdString();
    NumberDoc doc;
    // A new document is titled Untitled. Saving sets the title to the file name and clears the
    // modified flag.
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    doc.name = "大厅";
    doc.number = 1234;
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "hall.num");

    NumberDoc read;
    ASSERT_TRUE(read.OnOpenDocument(path));
    EXPECT_EQ(read.name, "大厅");
    EXPECT_EQ(read.number, 1234u);
    EXPECT_EQ(read.GetPathName(), path);
}

TEST(Document, FailedOpenLeavesTheDocumentEmptyAndSaysWhy)
{
    QTemporaryDir dir;
    const std::string missing = (dir.path() + QStringLiteral("/none.num")).toStdString();
    const std::string truncated = (dir.path() + QStringLiteral("/cut.num")).toStdString();
    const std::string foreign = (dir.path() + QStringLiteral("/other.num")).toStdString();
    // Length 6 plus NUMDOC makes a correct header, but the name claims 3 bytes and only one
    // follows, so the load runs out.
    const std::vector<BYTE> cut { 6, 'N', 'U', 'M', 'D', 'O', 'C', 3, 'a' };
    ASSERT_TRUE(fileio::SaveWholeFile(truncated, cut));
    // A two-byte string that is not NUMDOC.
    const std::vector<BYTE> other { 2, 'X', 'Y' };
    ASSERT_TRUE(fileio::SaveWholeFile(foreign, other));
    for (const std::string& path : { missing, truncated, foreign }) {
        SCOPED_TRACE(path);
        NumberDoc doc;
        doc.name = "kept?";
        doc.number = 5;
        // Each failure leaves the document emptied, with no path and a reason in LastError.
        EXPECT_FALSE(doc.OnOpenDocument(path));
        EXPECT_FALSE(doc.LastError().empty());
        EXPECT_EQ(doc.name, "");
        EXPECT_EQ(doc.number, 0u);
        EXPECT_EQ(doc.GetPathName(), "");
    }
}

TEST(Document, UpdateAllViewsSkipsTheSender)
{
    NumberDoc doc;
    Observer a, b;
    doc.AddView(&a);
    doc.AddView(&b);
    // Adding a again does not make it receive hints twice.
    doc.AddView(&a);
    // Hint 7, sent by a, reaches only b; hint 8, sent from nullptr, reaches both views.
    doc.UpdateAllViews(&a, 7);
    doc.UpdateAllViews(nullptr, 8);
    EXPECT_EQ(a.hints, (std::vector<LPARAM> { 8 }));
    EXPECT_EQ(b.hints, (std::vector<LPARAM> { 7, 8 }));
    doc.RemoveView(&b);
    EXPECT_EQ(doc.Views().size(), 1u);
}

} // namespace

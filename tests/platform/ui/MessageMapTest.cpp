// Message maps: what each kind of entry catches, derived tables before base
// tables, reflection before the parent's map, and the default for the rest.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/Wnd.h"
#include "tests/support/WindowHarness.h"

namespace
{

// Checks how the window layer routes messages, WM_COMMAND and WM_NOTIFY through chained static
// MessageMap tables: the derived table is searched before the base table, entries match by
// message, id, id range and notification code, and anything unmatched reaches DefWindowProc.
// BaseOwner and DerivedOwner log every handler call and every default message in the WM_APP range
// or of the two routed kinds, so each case compares the log and the returned LRESULT. A button's
// reflected handling is shown to take a click before the parent's table, and a table joined from
// parts keeps its earlier entry for an id. kUnmapped is in no table.
constexpr UINT WM_BASE_ONLY = WM_APP + 1, WM_BOTH = WM_APP + 2, WM_NOBODY = WM_APP + 3;
constexpr UINT kBaseCommand = 100, kBothCommand = 101, kEdit = 200, kStrip0 = 300, kBand0 = 400, kTabs = 500,
               kList0 = 600, kUnmapped = 999, kSelfHandled = 700;

class BaseOwner : public CWnd
{
public:
    // Handler calls and default messages in order; the tests clear it before each send.
    std::vector<std::string> log;

protected:
    // Built once on first use and chained to CWnd's table; being static, it is shared by every
    // window of the class.
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMap map(CWnd::GetMessageMap(),
            {
                MapMessage(WM_BASE_ONLY, &BaseOwner::OnBaseOnly),
                MapMessage(WM_BOTH, &BaseOwner::OnBothInBase),
                MapCommand(kBaseCommand, &BaseOwner::OnBaseCommand),
                MapCommand(kBothCommand, &BaseOwner::OnBothCommandInBase),
            });
        return &map;
    }
    LRESULT OnBaseOnly(WPARAM w, LPARAM l)
    {
        log.push_back("base message " + std::to_string(w) + " " + std::to_string(l));
        return 11;
    }
    LRESULT OnBothInBase(WPARAM, LPARAM)
    {
        log.push_back("base both");
        return 12;
    }
    void OnBaseCommand() { log.push_back("base command"); }
    void OnBothCommandInBase() { log.push_back("base both command"); }
    // Logs only the message kinds the tests send, so creation and other system messages leave the
    // log alone, then returns the base default.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_APP || message == WM_COMMAND || message == WM_NOTIFY)
            log.push_back("default " + std::to_string(message));
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
};

class DerivedOwner : public BaseOwner
{
protected:
    const MessageMap* GetMessageMap() const override
    {
        // Chains to BaseOwner's table, so WM_BOTH and kBothCommand found here hide the base
        // entries, while WM_BASE_ONLY and kBaseCommand fall through to them.
        static const MessageMap map(BaseOwner::GetMessageMap(),
            {
                MapMessage(WM_BOTH, &DerivedOwner::OnBoth),
                MapCommand(kBothCommand, &DerivedOwner::OnBothCommand),
                MapNotification(kEdit, EN_CHANGE, &DerivedOwner::OnEditChange),
                MapNotificationRange(kStrip0, kStrip0 + 9, BN_CLICKED, &DerivedOwner::OnStripClicked),
                MapCommandRange(kBand0, kBand0 + 30, &DerivedOwner::OnBand),
                MapNotify(kTabs, TCN_SELCHANGE, &DerivedOwner::OnTabChange),
                MapNotifyRange(kList0, kList0 + 2, NM_CLICK, &DerivedOwner::OnListClick),
                MapCommand(kSelfHandled, &DerivedOwner::OnSelfHandled),
            });
        return &map;
    }
    LRESULT OnBoth(WPARAM, LPARAM)
    {
        log.push_back("derived both");
        return 21;
    }
    void OnBothCommand() { log.push_back("derived both command"); }
    void OnEditChange() { log.push_back("edit change"); }
    // Range handlers get the offset from the first id: kStrip0 + 9 logs strip 9 and kBand0 + 30
    // logs band 30.
    void OnStripClicked(int n) { log.push_back("strip " + std::to_string(n)); }
    void OnBand(int n) { log.push_back("band " + std::to_string(n)); }
    // WM_NOTIFY handlers write their answer through result; it becomes the return value of
    // SendMessage, 31 here.
    void OnTabChange(NMHDR* header, LRESULT* result)
    {
        log.push_back("tab change from " + std::to_string(header->idFrom));
        *result = 31;
    }
    void OnListClick(int n, NMHDR*, LRESULT* result)
    {
        log.push_back("list " + std::to_string(n));
        *result = 32;
    }
    void OnSelfHandled() { log.push_back("parent saw the self-handled click"); }
};

// A button that handles its own clicks (reflection).
class SelfHandlingButton : public CButton
{
public:
    int reflected = 0;

protected:
    // Claims only BN_CLICKED; returning TRUE keeps the click from the parent's table, FALSE leaves
    // other codes to it.
    BOOL OnReflectedCommand(UINT code) override
    {
        if (code != BN_CLICKED)
            return FALSE;
        ++reflected;
        return TRUE;
    }
};

class MessageMapTest : public harness::WindowTest
{
public:
    void SetUp() override { ASSERT_TRUE(owner.Create(WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0)); }
    // Packs id into the low word and the notification code into the high word of wParam; code 0 is
    // a menu command and 1 an accelerator.
    LRESULT Command(UINT id, UINT code) { return owner.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), 0); }
    // The header lives on the stack, which holds only because SendMessage handles the message
    // before returning.
    LRESULT Notify(UINT id, UINT code)
    {
        NMHDR header;
        header.idFrom = id;
        header.code = code;
        return owner.SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
    }
    DerivedOwner owner;
};

// Every unmatched case returns 0 from the default and logs default with its message number; a
// notification code sent to a plain command id is not taken by the command entry, e.g.
// kBaseCommand with EN_CHANGE.
TEST_F(MessageMapTest, EachEntryKindReachesItsMemberDerivedBeforeBaseAndTheRestTheDefault)
{
    struct Case {
        const char* name;
        std::function<LRESULT(MessageMapTest&)> send;
        std::vector<std::string> log;
        LRESULT result;
    };
    const std::vector<Case> cases = {
        { "message of the base's table", [](auto& t) { return t.owner.SendMessage(WM_BASE_ONLY, 7, -3); },
            { "base message 7 -3" }, 11 },
        { "message in both tables: the derived one", [](auto& t) { return t.owner.SendMessage(WM_BOTH); },
            { "derived both" }, 21 },
        { "message of no table: the default", [](auto& t) { return t.owner.SendMessage(WM_NOBODY); },
            { "default " + std::to_string(WM_NOBODY) }, 0 },
        { "command of the base's table", [](auto& t) { return t.Command(kBaseCommand, 0); }, { "base command" }, 0 },
        { "accelerator (code 1) is a command", [](auto& t) { return t.Command(kBaseCommand, 1); }, { "base command" },
            0 },
        { "command in both tables: the derived one", [](auto& t) { return t.Command(kBothCommand, 0); },
            { "derived both command" }, 0 },
        { "notification by id and code", [](auto& t) { return t.Command(kEdit, EN_CHANGE); }, { "edit change" }, 0 },
        { "another code of that id: the default", [](auto& t) { return t.Command(kEdit, EN_KILLFOCUS); },
            { "default " + std::to_string(WM_COMMAND) }, 0 },
        { "a notification code is no command", [](auto& t) { return t.Command(kBaseCommand, EN_CHANGE); },
            { "default " + std::to_string(WM_COMMAND) }, 0 },
        { "notification range, first id", [](auto& t) { return t.Command(kStrip0, BN_CLICKED); }, { "strip 0" }, 0 },
        { "notification range, last id", [](auto& t) { return t.Command(kStrip0 + 9, BN_CLICKED); }, { "strip 9" }, 0 },
        { "just past the range: the default", [](auto& t) { return t.Command(kStrip0 + 10, BN_CLICKED); },
            { "default " + std::to_string(WM_COMMAND) }, 0 },
        { "command range", [](auto& t) { return t.Command(kBand0 + 30, 0); }, { "band 30" }, 0 },
        { "unmapped command: the default", [](auto& t) { return t.Command(kUnmapped, 0); },
            { "default " + std::to_string(WM_COMMAND) }, 0 },
        { "WM_NOTIFY by id and code, with its answer", [](auto& t) { return t.Notify(kTabs, TCN_SELCHANGE); },
            { "tab change from " + std::to_string(kTabs) }, 31 },
        { "WM_NOTIFY range", [](auto& t) { return t.Notify(kList0 + 2, NM_CLICK); }, { "list 2" }, 32 },
        { "WM_NOTIFY of another code: the default", [](auto& t) { return t.Notify(kTabs, NM_CLICK); },
            { "default " + std::to_string(WM_NOTIFY) }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.log.clear();
        EXPECT_EQ(c.send(*this), c.result);
        EXPECT_EQ(owner.log, c.log);
    }
}

// Clicking self is consumed by its reflected handler, so the parent's kSelfHandled entry never
// logs; clicking plain, id kStrip0 + 4, reaches the parent's range entry as strip 4.
TEST_F(MessageMapTest, AControlThatHandlesItsOwnNotificationKeepsItFromTheParentsMap)
{
    SelfHandlingButton self;
    CButton plain;
    ASSERT_TRUE(self.Create(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 20, 20), &owner, kSelfHandled));
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 30, 20, 50), &owner, kStrip0 + 4));
    harness::Click(self, QPoint(5, 5));
    harness::Click(plain, QPoint(5, 5));
    EXPECT_EQ(self.reflected, 1);
    EXPECT_EQ(owner.log, std::vector<std::string> { "strip 4" });
}

// Command 1 is mapped in both parts and reaches First, so the earlier entry wins after
// JoinEntries; command 2 exists only in the second part and reaches Second.
TEST_F(MessageMapTest, TablesWrittenInPartsKeepTheirOrder)
{
    struct Parts : public CWnd {
        std::vector<int> seen;
        void First() { seen.push_back(1); }
        void Second() { seen.push_back(2); }
        static std::vector<MessageEntry> FirstPart() { return { MapCommand(1, &Parts::First) }; }
        static std::vector<MessageEntry> SecondPart()
        {
            return { MapCommand(1, &Parts::Second), MapCommand(2, &Parts::Second) };
        }
        const MessageMap* GetMessageMap() const override
        {
            static const MessageMap map(CWnd::GetMessageMap(), JoinEntries({ FirstPart(), SecondPart() }));
            return &map;
        }
    } parts;
    ASSERT_TRUE(parts.Create(WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    parts.SendMessage(WM_COMMAND, MAKEWPARAM(1, 0), 0);
    parts.SendMessage(WM_COMMAND, MAKEWPARAM(2, 0), 0);
    EXPECT_EQ(parts.seen, (std::vector<int> { 1, 2 }));
}

} // namespace

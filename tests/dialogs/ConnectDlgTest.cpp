// The link choice: the radio of the link type, the port list enabled only for
// the serial port, what Link stores, and the port list's entries and selection
// from a scripted port enumeration.

#include <optional>
#include <string>
#include <vector>

#include "StandbyDialogFixture.h"
#include "dialogs/ConnectDlg.h"
#include "platform/device/SerialPortInfo.h"
#include "platform/ui/ComboBox.h"
#include "res/StandbyDialogTemplates.h"

namespace
{

// A non-zero usb marks a USB port. An empty name lets a test describe a port that has no name.
struct Port {
    const char* name;
    int usb;
    const char* friendly = ""; // the name the system gives the user; empty: none
};

// A port source that lists the ports, then answers error (empty: success).
SerialPortSource Ports(std::vector<Port> ports, std::string error = {})
{
    // The lambda captures ports and error by value, so it outlives this call. It appends to out
    // and returns error only after listing, so ports listed before a failure still reach the
    // dialog.
    return [ports, error](std::vector<SerialPortInfo>& out) {
        for (const Port& p : ports) {
            SerialPortInfo info;
            info.portName = p.name;
            info.displayName = p.friendly;
            info.devicePath = SerialPortPath(p.name);
            info.usb = p.usb;
            out.push_back(info);
        }
        return error;
    };
}

// The tests compare index r with the link type, so these radios must follow LINK_USB through
// LINK_SERIAL as consecutive values starting at 0.
constexpr UINT kRadios[] = { res::IDC_LINK_USB, res::IDC_LINK_WIFI, res::IDC_LINK_COM };

class ConnectDlgTest : public StandbyDialogTest
{
protected:
    CComboBox& List(CConnectDlg& dlg)
    {
        auto* list = dynamic_cast<CComboBox*>(dlg.GetDlgItem(static_cast<int>(res::IDC_PORT_LIST)));
        EXPECT_NE(list, nullptr);
        return *list;
    }
    std::vector<std::string> Entries(CConnectDlg& dlg)
    {
        std::vector<std::string> out;
        CComboBox& list = List(dlg);
        for (int i = 0; i < list.GetCount(); ++i) {
            std::string text;
            list.GetLBText(i, text);
            out.push_back(text);
        }
        return out;
    }
    // The user picks entry index of the port list with the keyboard.
    void PickPort(CConnectDlg& dlg, int index)
    {
        // The selection moves one arrow key at a time from the current entry, so it changes
        // through the list's own keyboard handling as a user would make it. The final assert fails
        // if an entry was skipped.
        CComboBox& list = List(dlg);
        list.SetFocus();
        const int from = list.GetCurSel();
        for (int i = from; i < index; ++i)
            harness::KeyClick(list, Qt::Key_Down);
        for (int i = from; i > index; --i)
            harness::KeyClick(list, Qt::Key_Up);
        ASSERT_EQ(list.GetCurSel(), index);
    }

    // By default every test sees one plain port and one USB port. A test that needs other ports
    // adds its own ScopedSerialPortSource on top.
    ScopedSerialPortSource source { Ports({ { "ttyS0", 0 }, { "ttyUSB0", 1 } }) };
};

TEST_F(ConnectDlgTest, OpeningChecksTheRadioOfTheLinkTypeAndEnablesTheListOnlyForTheSerialPort)
{
    // For each link type exactly one radio is checked, and the port list is enabled only when the
    // type is serial.
    for (int type = LINK_USB; type <= LINK_SERIAL; ++type) {
        SCOPED_TRACE(type);
        g_nLinkType = type;
        CConnectDlg dlg;
        ASSERT_TRUE(dlg.Create());
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(Checked(dlg, kRadios[r]), r == type ? 1 : 0) << kRadios[r];
        EXPECT_EQ(List(dlg).IsWindowEnabled(), type == LINK_SERIAL);
    }
}

TEST_F(ConnectDlgTest, TheRadiosEnableTheListOnlyForTheSerialPort)
{
    g_nLinkType = LINK_SERIAL;
    CConnectDlg dlg;
    ASSERT_TRUE(dlg.Create());
    Click(dlg, res::IDC_LINK_USB);
    EXPECT_FALSE(List(dlg).IsWindowEnabled());
    EXPECT_EQ(Checked(dlg, res::IDC_LINK_COM), 0);
    Click(dlg, res::IDC_LINK_COM);
    EXPECT_TRUE(List(dlg).IsWindowEnabled());
    Click(dlg, res::IDC_LINK_WIFI);
    EXPECT_FALSE(List(dlg).IsWindowEnabled());
    // Clicking a radio only enables or disables the list. g_nLinkType keeps its opening value
    // until Link.
    EXPECT_EQ(g_nLinkType, LINK_SERIAL) << "only Link stores the choice";
}

TEST_F(ConnectDlgTest, LinkStoresTheChoiceAndWhetherTheRunningLinkIsReused)
{
    struct Case {
        const char* name;
        int opening;
        std::optional<UINT> radio;
        int reuse;
        int type;
    };
    const Case cases[] = {
        { "unchanged serial", LINK_SERIAL, std::nullopt, 1, LINK_SERIAL },
        { "unchanged USB re-chosen", LINK_USB, res::IDC_LINK_USB, 1, LINK_USB },
        { "USB to serial", LINK_USB, res::IDC_LINK_COM, 0, LINK_SERIAL },
        { "network to USB", LINK_NETWORK, res::IDC_LINK_USB, 0, LINK_USB },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_nLinkType = c.opening;
        // The reuse flag is preset to the opposite of the expected result, so each case proves
        // that Link writes it. It becomes 1 only when the type chosen equals the opening type,
        // whether or not its radio was clicked again.
        g_bReuseRunningLink = 1 - c.reuse;
        CConnectDlg dlg;
        const int result = RunModal(dlg, [&] {
            if (c.radio)
                Click(dlg, *c.radio);
            Click(dlg, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(g_bReuseRunningLink, c.reuse);
        EXPECT_EQ(g_nLinkType, c.type);
    }
}

TEST_F(ConnectDlgTest, ThePortListHoldsThePortsFoundAndSelectsByTheRules)
{
    struct Case {
        const char* name;
        SerialPortSource ports;
        std::vector<std::string> entries;
        int selected;
    };
    // Without ports the list holds a single "NULL" entry. Otherwise the first USB port is
    // selected, or entry 0 when there is none. Ports listed before an enumeration error are kept,
    // and a port without a name is left out.
    const Case cases[] = {
        { "no port", Ports({}), { "NULL" }, 0 },
        { "first USB port", Ports({ { "ttyS0", 0 }, { "ttyUSB0", 1 }, { "ttyS1", 0 }, { "ttyACM0", 1 } }),
            { "ttyS0", "ttyUSB0", "ttyS1", "ttyACM0" }, 1 },
        { "no USB port: entry 0", Ports({ { "ttyS0", 0 }, { "ttyS1", 0 }, { "ttyS2", 0 } }),
            { "ttyS0", "ttyS1", "ttyS2" }, 0 },
        { "failure after two ports", Ports({ { "ttyS0", 0 }, { "ttyUSB3", 1 } }, "udev: enumeration failed"),
            { "ttyS0", "ttyUSB3" }, 1 },
        { "failure before any port", Ports({}, "udev: no context"), { "NULL" }, 0 },
        { "nameless port left out", Ports({ { "", 1 }, { "ttyS4", 0 } }), { "ttyS4" }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedSerialPortSource use(c.ports);
        CConnectDlg dlg;
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(Entries(dlg), c.entries);
        EXPECT_EQ(List(dlg).GetCurSel(), c.selected);
        // Where no friendly names are given, GetPort returns the selected entry's text, including
        // "NULL".
        EXPECT_EQ(dlg.GetPort(), c.entries[static_cast<std::size_t>(c.selected)]);
    }
}

TEST_F(ConnectDlgTest, TheListShowsFriendlyNamesAndTheChoiceIsThePortName)
{
    // Friendly names appear in the list, while GetPort returns the port name behind the selected
    // line.
    ScopedSerialPortSource use(Ports({ { "ttyS0", 0 }, { "ttyUSB0", 1, "CP2102 USB to UART (ttyUSB0)" },
        { "ttyACM0", 1, "Karaoke processor (ttyACM0)" } }));
    g_nLinkType = LINK_SERIAL;
    CConnectDlg dlg;
    ASSERT_EQ(RunModal(dlg,
                  [&] {
                      EXPECT_EQ(Entries(dlg),
                          (std::vector<std::string> {
                              "ttyS0", "CP2102 USB to UART (ttyUSB0)", "Karaoke processor (ttyACM0)" }));
                      EXPECT_EQ(List(dlg).GetCurSel(), 1);
                      EXPECT_EQ(dlg.GetPort(), "ttyUSB0");
                      PickPort(dlg, 2);
                      EXPECT_EQ(dlg.GetPort(), "ttyACM0");
                      PickPort(dlg, 0);
                      EXPECT_EQ(dlg.GetPort(), "ttyS0");
                      PickPort(dlg, 2);
                      Click(dlg, IDOK);
                  }),
        IDOK);
    // Opened again, the port chosen by its name is selected under its friendly name.
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(List(dlg).GetCurSel(), 2);
    EXPECT_EQ(dlg.GetPort(), "ttyACM0");
}

// ttyUSB1 is a prefix of ttyUSB10, so the port must be found again by comparing whole names;
// otherwise the first name that begins with "ttyUSB1", entry 0, would be selected.
TEST_F(ConnectDlgTest, TheChosenPortIsFoundAgainByItsWholeName)
{
    ScopedSerialPortSource use(Ports({ { "ttyUSB10", 1 }, { "ttyUSB1", 1 }, { "ttyS0", 0 } }));
    g_nLinkType = LINK_SERIAL;
    CConnectDlg dlg;
    ASSERT_EQ(RunModal(dlg,
                  [&] {
                      EXPECT_EQ(dlg.GetPort(), "ttyUSB10");
                      PickPort(dlg, 1);
                      EXPECT_EQ(dlg.GetPort(), "ttyUSB1");
                      Click(dlg, IDOK);
                  }),
        IDOK);
    // Opened again, the choice is selected, not the first name it begins.
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(List(dlg).GetCurSel(), 1);
    EXPECT_EQ(dlg.GetPort(), "ttyUSB1");
    dlg.DestroyWindow();
    // Gone from the machine: the first USB port again.
    ScopedSerialPortSource gone(Ports({ { "ttyS0", 0 }, { "ttyUSB10", 1 } }));
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetPort(), "ttyUSB10");
}

TEST_F(ConnectDlgTest, TextsFollowTheLanguage)
{
    struct Case {
        int chinese;
        const char* usb;
        const char* wifi;
        const char* com;
        const char* link;
        const char* title;
    };
    const Case cases[] = {
        { 1, "使用USB连接到设备", "使用WIFI无线连接到设备", "使用COM连接到设备", "联机", "联机" },
        { 0, "Use the USB connect to the device", "Use the WIFI connect to the device",
            "Use the COM connect to the device", "Link", "Link" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chinese);
        // The language flag is read when the dialog is created, so it is set before Create.
        g_bChineseUI = c.chinese;
        CConnectDlg dlg;
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.GetDlgItem(static_cast<int>(res::IDC_LINK_USB))->GetWindowText(), c.usb);
        EXPECT_EQ(dlg.GetDlgItem(static_cast<int>(res::IDC_LINK_WIFI))->GetWindowText(), c.wifi);
        EXPECT_EQ(dlg.GetDlgItem(static_cast<int>(res::IDC_LINK_COM))->GetWindowText(), c.com);
        EXPECT_EQ(dlg.GetDlgItem(IDOK)->GetWindowText(), c.link);
        EXPECT_EQ(dlg.GetWindowText(), c.title);
    }
}

} // namespace

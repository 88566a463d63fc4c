/*
 * Maps a control class name as dialog templates give it to a new window object of the matching
 * control class. The name is lowered first, so "SysTabControl32" and "systabcontrol32" both give a
 * CTabCtrl.
 */
#include "platform/ui/StdControls.h"

#include <QString>

std::unique_ptr<CWnd> NewStandardControl(const std::string& className)
{
    const QString name = QString::fromStdString(className).toLower();
    if (name == QLatin1String("button"))
        return std::make_unique<CButton>();
    if (name == QLatin1String("edit"))
        return std::make_unique<CEdit>();
    if (name == QLatin1String("static"))
        return std::make_unique<CStatic>();
    if (name == QLatin1String("listbox"))
        return std::make_unique<CListBox>();
    if (name == QLatin1String("combobox"))
        return std::make_unique<CComboBox>();
    if (name == QLatin1String("syslistview32"))
        return std::make_unique<CListCtrl>();
    if (name == QLatin1String("systabcontrol32"))
        return std::make_unique<CTabCtrl>();
    if (name == QLatin1String("msctls_progress32"))
        return std::make_unique<CProgressCtrl>();
    if (name == QLatin1String("msctls_trackbar32"))
        return std::make_unique<CSliderCtrl>();
    if (name == QLatin1String("msctls_updown32"))
        return std::make_unique<CSpinButtonCtrl>();
    // Any other name, an empty one included, gets a plain CWnd, so every template item still has a
    // window object.
    return std::make_unique<CWnd>();
}

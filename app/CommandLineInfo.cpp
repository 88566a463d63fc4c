/*
 * Walks the words once. Switches can only turn the splash off, and the first other word becomes
 * the file name.
 */
#include "app/CommandLineInfo.h"

#include <QString>

CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args)
{
    CCommandLineInfo info;
    for (const std::string& arg : args) {
        // An empty word falls to the file branch but stores nothing, so a later word can still
        // become the name.
        if (!arg.empty() && (arg[0] == '-' || arg[0] == '/')) {
            const QString name = QString::fromStdString(arg.substr(1));
            if (name.compare(QLatin1String("Embedding"), Qt::CaseInsensitive) == 0
                || name.compare(QLatin1String("Automation"), Qt::CaseInsensitive) == 0)
                info.m_bShowSplash = false;
        } else if (info.m_strFileName.empty()) {
            info.m_strFileName = arg;
        }
    }
    return info;
}

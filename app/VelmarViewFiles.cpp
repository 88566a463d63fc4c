// The data folder and the initial names of the data-file dialogs.

#include <QDir>
#include <QStandardPaths>

#include "app/VelmarView.h"

std::string CVelmarView::DefaultBaseFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The base folder is "sabreli" under Qt's writable generic data location for the current user.
    return QDir(data).filePath(QStringLiteral("sabreli")).toStdString();
}

void CVelmarView::PrepareFileNames()
{
    // Every name is this folder plus a wildcard of its extension, so each dialog opens in the data
    // folder filtered to its kind.
    const std::string folder = m_szBaseFolder + "/" + kDataFolderName + "/";
    m_szSavePresetName = folder + "*.dsps";
    m_szLoadPresetName = folder + "*.dsps";
    m_szSaveAllName = folder + "*.dspa";
    m_szLoadAllName = folder + "*.dspa";
    m_szLoadModeName = folder + "*.klac";
    m_szSaveModeName = folder + "*.klac";
}

BOOL CVelmarView::CreateDataFolder()
{
    if (m_szBaseFolder.empty())
        return FALSE;
    // mkpath also creates missing parents and returns true when the folder already exists; an
    // empty base folder gives FALSE before any attempt.
    return QDir().mkpath(QDir(QString::fromStdString(m_szBaseFolder)).filePath(QString::fromLatin1(kDataFolderName)))
        ? TRUE
        : FALSE;
}

/*
 * Adds Qt signals and a timer to the headless application object. Each override calls the base
 * class first, so a slot that reads the state back finds it already updated.
 */
#include "ui/common/QtDesignApplication.h"

#include "ui/common/QtText.h"

namespace pm {

QtDesignApplication::QtDesignApplication(std::string profilePath, QObject *parent)
    : QObject(parent), HeadlessApplication(std::move(profilePath))
{
    connect(&m_autoSave, &QTimer::timeout, this, &QtDesignApplication::autoSaveDue);
}

void QtDesignApplication::SetStatusText(std::string_view text)
{
    HeadlessApplication::SetStatusText(text);
    emit statusTextChanged(toQString(text));
}

void QtDesignApplication::SetAutoSaveTimer(int minutes)
{
    HeadlessApplication::SetAutoSaveTimer(minutes);
    // QTimer counts in milliseconds: 10 minutes become 600,000. Starting a running timer restarts
    // its interval.
    if (minutes > 0)
        m_autoSave.start(minutes * 60 * 1000);
    else
        m_autoSave.stop();
}

void QtDesignApplication::AddToRecentFileList(std::string_view path)
{
    HeadlessApplication::AddToRecentFileList(path);
    emit recentFilesChanged();
}

} // namespace pm

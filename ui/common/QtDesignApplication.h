#pragma once

#include "project/shell/DesignApplication.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace pm {

// The application object of the desktop program: the profile file, the
// recent-file list and the run's switches as without windows, and the
// window-side operations as signals the main window wires to its status bar,
// its recent-file menu and its autosave.
class QtDesignApplication : public QObject, public HeadlessApplication
{
    Q_OBJECT

public:
    explicit QtDesignApplication(std::string profilePath = {}, QObject *parent = nullptr);

    void SetStatusText(std::string_view text) override;
    // Starts (or, with 0 minutes, stops) the autosave timer.
    void SetAutoSaveTimer(int minutes) override;
    void AddToRecentFileList(std::string_view path) override;

    const QTimer &AutoSaveTimer() const { return m_autoSave; }

signals:
    void statusTextChanged(const QString &text);
    // The autosave interval has passed.
    void autoSaveDue();
    void recentFilesChanged();

private:
    QTimer m_autoSave;
};

} // namespace pm

#pragma once

#include <QDialog>

class CActionPluginInfo;
class QLabel;
class QPlainTextEdit;

// What an installed plugin says about itself: its name, file and version,
// its author information, its help and the web page of more plugins.
class CPluginAboutDlg : public QDialog
{
    Q_OBJECT

public:
    CPluginAboutDlg(const CActionPluginInfo &plugin, QWidget *parent = nullptr);

    QLabel *Header() const { return m_header; }
    QPlainTextEdit *Information() const { return m_info; }

    int exec() override;

private:
    const CActionPluginInfo &m_plugin;
    QLabel *m_header;
    QPlainTextEdit *m_info;
};

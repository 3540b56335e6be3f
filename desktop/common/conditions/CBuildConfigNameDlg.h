#pragma once

#include <QDialog>
#include <QString>

class CBuildConfigManager;
class QLineEdit;

// Asks for a build configuration's new name. OK refuses an empty name and a
// name that another configuration has (compared without regard to case, so
// "Release" cannot become "release" either); the name it opened with is
// always accepted.
class CBuildConfigNameDlg : public QDialog
{
    Q_OBJECT

public:
    // `configs`: the project's configurations, for the check of names in use.
    explicit CBuildConfigNameDlg(const CBuildConfigManager *configs, QWidget *parent = nullptr);

    // Set before exec(); the name chosen after OK.
    QString m_strName;
    // The name shown when the dialog opened.
    QString m_strNameAtOpening;

    QLineEdit *NameEdit() const { return m_edit; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    const CBuildConfigManager *m_configs;
    QLineEdit *m_edit;
};

#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// Lists the libraries a program file imports (and those they import in
// turn), less the negative list when its box is ticked, so that the caller
// can add them to the project. After OK the caller's list holds the lines.
class CDependencyScannerDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "SCAN_DEPENDENCIES";
    // Asks for the file to scan ("" when the author cancelled); tests replace it.
    using FileChooser = std::function<std::string(QWidget *parent)>;
    // Turns the file to scan as written into a path on this machine.
    using PathExpander = std::function<std::string(const std::string &path)>;

    explicit CDependencyScannerDlg(QWidget *parent = nullptr);

    // Set by the caller before the dialog runs.
    std::string m_NegativeListFile;
    bool m_UseNegativeList = true;
    std::vector<std::string> *m_pResult = nullptr;

    int exec() override;
    void accept() override;
    void OnScanNow();
    void OnRemove();
    void OnBrowse();

    void SetFileChooser(FileChooser chooser) { m_choose = std::move(chooser); }
    void SetPathExpander(PathExpander expander) { m_expand = std::move(expander); }
    QLineEdit *FileEdit() const { return m_file; }
    QCheckBox *NegativeListCheck() const { return m_useNegative; }
    QListWidget *ResultList() const { return m_list; }
    QPushButton *RemoveButton() const { return m_remove; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_file;
    QCheckBox *m_useNegative;
    QListWidget *m_list;
    QPushButton *m_remove;
    FileChooser m_choose;
    PathExpander m_expand;
};

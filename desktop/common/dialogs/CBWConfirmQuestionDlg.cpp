/*
 * Builds two modal questions, with two and three buttons, on one shared layout routine. DoModal
 * copies the caller's fields into the widgets and runs the dialog; a button's click then goes to
 * answer, which writes the choice back into the fields and closes the dialog. Closing the window
 * by other means does not pass through answer, so the fields keep what they held before.
 */
#include "desktop/common/dialogs/CBWConfirmQuestionDlg.h"
#include "desktop/common/interaction/PlainText.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// The question icon, the text (three lines high), the check box, a line and
// the buttons at the right; Yes is the default.
void buildQuestion(QDialog &dialog, QLabel *&text, QCheckBox *&dontAsk,
                   const QList<QPushButton *> &buttons)
{
    // `text` and `dontAsk` refer to the caller's members, which are unset until this routine has
    // run. The widgets are children of the dialog, which deletes them.
    auto *icon = new QLabel(&dialog);
    icon->setObjectName(QStringLiteral("QuestionIcon"));
    const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, &dialog)
                        .pixmap(size, size));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // The question names files and folders as they are.
    text = pm::newPlainLabel(QString(), &dialog);
    text->setObjectName(QStringLiteral("Question"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setMinimumHeight(text->fontMetrics().lineSpacing() * 3);
    text->setMinimumWidth(320);
    dontAsk = new QCheckBox(QStringLiteral("&Do not ask me this again"), &dialog);
    auto *line = new QFrame(&dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *grid = new QGridLayout(&dialog);
    grid->addWidget(icon, 0, 0);
    grid->addWidget(text, 0, 1);
    grid->addWidget(line, 1, 0, 1, 2);
    auto *row = new QHBoxLayout;
    row->addWidget(dontAsk);
    row->addStretch(1);
    for (QPushButton *button : buttons)
        row->addWidget(button);
    grid->addLayout(row, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // The list must not be empty, and its first button becomes the default; both constructors put
    // Yes first.
    buttons.front()->setDefault(true);
    buttons.front()->setFocus();
    // The application's name is the title unless a caption replaces it later.
    dialog.setWindowTitle(QApplication::applicationName());
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

} // namespace

CBWConfirmQuestionDlg::CBWConfirmQuestionDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfirmQuestion"));
    m_yes = new QPushButton(QStringLiteral("&Yes"), this);
    m_no = new QPushButton(QStringLiteral("&No"), this);
    // The buttons must exist by now, since they are laid out here and the first gets the focus.
    buildQuestion(*this, m_text, m_dontAsk, {m_yes, m_no});
    connect(m_yes, &QPushButton::clicked, this, [this] { answer(1); });
    connect(m_no, &QPushButton::clicked, this, [this] { answer(0); });
}

// The return value is that of exec, not the answer: Yes and No both give Accepted, and closing the
// window gives Rejected. Read m_nAnswer to tell Yes from No.
int CBWConfirmQuestionDlg::DoModal()
{
    m_text->setText(m_strQuestion);
    if (!m_strCaption.isEmpty())
        setWindowTitle(m_strCaption);
    m_dontAsk->setChecked(m_bDontAskAgain != 0);
    const int result = exec();
    return result;
}

void CBWConfirmQuestionDlg::answer(int value)
{
    // Both fields are set before accept, which ends the exec that DoModal waits in.
    m_nAnswer = value;
    m_bDontAskAgain = m_dontAsk->isChecked() ? 1 : 0;
    accept();
}

CBWConfirmQuestionDlg3But::CBWConfirmQuestionDlg3But(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfirmQuestion3"));
    m_yes = new QPushButton(QStringLiteral("&Yes"), this);
    m_no = new QPushButton(QStringLiteral("&No"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buildQuestion(*this, m_text, m_dontAsk, {m_yes, m_no, m_cancel});
    connect(m_yes, &QPushButton::clicked, this, [this] { answer(IdYes, true); });
    connect(m_no, &QPushButton::clicked, this, [this] { answer(IdNo, true); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { answer(IdCancel, false); });
}

// Cancel and closing the window both return Rejected; m_nResult tells them apart, being 2 after
// Cancel and unchanged after a close.
int CBWConfirmQuestionDlg3But::DoModal()
{
    m_text->setText(m_strQuestion);
    m_dontAsk->setChecked(m_bDontAskAgain != 0);
    return exec();
}

void CBWConfirmQuestionDlg3But::answer(int result, bool accepted)
{
    m_nResult = result;
    // Cancel leaves m_bDontAskAgain as the caller set it, even if the user changed the check box.
    if (accepted) {
        m_bDontAskAgain = m_dontAsk->isChecked() ? 1 : 0;
        accept();
    } else {
        reject();
    }
}

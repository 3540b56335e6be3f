/*
 * Puts one spelling question at a time to the user and turns the button pressed into a
 * pm::SpellAnswer. ask() fills the widgets, runs the dialog modally and reads m_action and the
 * replacement field once exec() returns. The action buttons end in finish(), which records the
 * action before it closes the dialog. One dialog can serve many questions, so ask() sets anew what
 * the last one left behind.
 */
#include "desktop/common/dialogs/CSpellingDlg.h"

#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Characters of context shown on each side of the word.
constexpr int kContext = 60;

} // namespace

CSpellingDlg::CSpellingDlg(CSpellChecker &checker, QWidget *parent)
    : QDialog(parent)
    , m_checker(checker)
    , m_reason(new QLabel(this))
    , m_context(new QTextEdit(this))
    , m_changeTo(new QLineEdit(this))
    , m_suggestions(new QListWidget(this))
    , m_suggest(new QPushButton(QStringLiteral("&Suggest"), this))
{
    setWindowTitle(QStringLiteral("Spelling"));
    m_context->setReadOnly(true);
    m_context->setFixedHeight(64);
    m_context->setFocusPolicy(Qt::NoFocus);
    auto *changeLabel = new QLabel(QStringLiteral("C&hange to:"), this);
    changeLabel->setBuddy(m_changeTo);
    auto *suggestionsLabel = new QLabel(QStringLiteral("Suggestio&ns:"), this);
    suggestionsLabel->setBuddy(m_suggestions);

    // Both arrays run in the numeric order of pm::SpellAnswer::Action. Button() and ask() index
    // m_buttons with the enum value, so a change of order here alone would give them the wrong
    // button.
    const char *labels[] = {"&Ignore", "I&gnore All", "&Change", "&Add", "Cancel"};
    const pm::SpellAnswer::Action actions[] = {pm::SpellAnswer::Ignore, pm::SpellAnswer::IgnoreAll,
                                               pm::SpellAnswer::Change, pm::SpellAnswer::Add,
                                               pm::SpellAnswer::Cancel};
    auto *buttons = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        m_buttons[i] = new QPushButton(QString::fromLatin1(labels[i]), this);
        // None of these becomes the default by taking the focus, which leaves Enter to Change, set
        // below.
        m_buttons[i]->setAutoDefault(false);
        const pm::SpellAnswer::Action action = actions[i];
        connect(m_buttons[i], &QPushButton::clicked, this, [this, action] { finish(action); });
        buttons->addWidget(m_buttons[i]);
    }
    buttons->addWidget(m_suggest);
    buttons->addStretch(1);
    m_buttons[2]->setDefault(true);

    // A suggestion that becomes current overwrites the field, so ask() reads only m_changeTo,
    // whether the text was picked or typed.
    connect(m_suggestions, &QListWidget::currentTextChanged, m_changeTo, &QLineEdit::setText);
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this,
            [this] { finish(pm::SpellAnswer::Change); });
    // Looks up m_word, the word asked about, not what has been typed in the field since.
    connect(m_suggest, &QPushButton::clicked, this, [this] {
        m_suggestions->clear();
        for (const std::string &word : m_checker.Suggest(m_word))
            m_suggestions->addItem(pm::toQString(word));
        if (m_suggestions->count() > 0)
            m_suggestions->setCurrentRow(0);
    });

    auto *fields = new QGridLayout;
    fields->addWidget(m_reason, 0, 0);
    fields->addWidget(m_context, 1, 0);
    fields->addWidget(changeLabel, 2, 0);
    fields->addWidget(m_changeTo, 3, 0);
    fields->addWidget(suggestionsLabel, 4, 0);
    fields->addWidget(m_suggestions, 5, 0);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    resize(440, 330);
}

QPushButton *CSpellingDlg::Button(pm::SpellAnswer::Action action) const
{
    return m_buttons[static_cast<int>(action)];
}

void CSpellingDlg::finish(pm::SpellAnswer::Action action)
{
    m_action = action;
    if (action == pm::SpellAnswer::Cancel)
        reject();
    else
        accept();
}

pm::SpellAnswer CSpellingDlg::ask(const pm::SpellQuestion &question)
{
    m_word = question.word;
    const bool capital = question.kind == pm::SpellQuestion::Capitalization;
    m_reason->setText(capital ? QStringLiteral("Capitalization:")
                              : QStringLiteral("Not in dictionary:"));

    // The word in red within its line of text.
    const QString text = pm::toQString(question.text);
    // The offset counts UTF-8 bytes while QString counts UTF-16 units, so the length of the
    // converted prefix is the index: in "é teh" the word is at byte 3 but at index 2.
    const int start = pm::toQString(question.text.substr(0, question.offset)).size();
    const int length = pm::toQString(question.word).size();
    // A word of 5 at index 100 in a text of 130 shows 40 to 130, the right end being cut from 165.
    const int from = std::max(0, start - kContext);
    const int to = std::min(static_cast<int>(text.size()), start + length + kContext);
    // Escaped so that a < or & in the text shows as itself and is not read as markup by setHtml.
    const auto plain = [](const QString &part) {
        return part.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    m_context->setHtml(plain(text.mid(from, start - from)) +
                       QStringLiteral("<b><font color=\"#c00000\">") +
                       plain(text.mid(start, length)) + QStringLiteral("</font></b>") +
                       plain(text.mid(start + length, to - start - length)));

    // Clearing the list can blank m_changeTo through currentTextChanged, so the word is set after
    // it. Selecting row 0 then replaces the word with the first suggestion; with no suggestions
    // the word itself stays for editing.
    m_suggestions->clear();
    for (const std::string &word : question.suggestions)
        m_suggestions->addItem(pm::toQString(word));
    m_changeTo->setText(pm::toQString(question.word));
    if (m_suggestions->count() > 0)
        m_suggestions->setCurrentRow(0);
    m_buttons[static_cast<int>(pm::SpellAnswer::Add)]->setEnabled(!capital);
    m_changeTo->setFocus();
    m_changeTo->selectAll();

    // Esc reaches reject() without finish(), so Cancel must stand here beforehand, or the last
    // question's action would be returned.
    m_action = pm::SpellAnswer::Cancel;
    exec();
    pm::SpellAnswer answer;
    answer.action = m_action;
    if (m_action == pm::SpellAnswer::Change)
        answer.replacement = pm::toUtf8(m_changeTo->text());
    return answer;
}

void CSpellingDlg::addFailed(const pm::Status &why)
{
    pm::showMessageBox(this,
                       QStringLiteral("Failed to add the word to the custom dictionary:\n\n%1")
                           .arg(pm::toQString(why.message())),
                       QStringLiteral("Error"), pm::MessageIcon::Error);
}

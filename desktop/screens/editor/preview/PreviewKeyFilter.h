#pragma once

#include <QObject>

#include <functional>

namespace pm {

// The preview's key table for every key press of the program while the
// preview runs: Enter tells the canvas to press its default button and goes
// on to its window; Ctrl+A and Escape go to the canvas only; a key with Alt
// is first offered to the screen's controls as a mnemonic.
class PreviewKeyFilter final : public QObject
{
public:
    // `post` receives the canvas's private messages (0x40F, 0x410, 0x411);
    // `mnemonic` offers an upper-case character and says whether a control
    // took it.
    PreviewKeyFilter(std::function<void(int message)> post,
                     std::function<bool(char key)> mnemonic);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(int)> m_post;
    std::function<bool(char)> m_mnemonic;
    bool m_forwarding = false;
};

} // namespace pm

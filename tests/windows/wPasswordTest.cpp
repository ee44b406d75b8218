// The password prompt: what its buttons leave for the caller.

#include "windows/wPassword.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Both events live on the stack because sendEvent delivers them before it returns and takes no
// ownership. Escape may close the prompt on the press; the release still finds a live field, as
// the prompt belongs to the caller.
void PressKey(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Runs the prompt modally; `answer` acts on it once it is shown.
int RunPrompt(wPassword& prompt, std::function<void()> answer) {
    // A zero timer fires only once an event loop runs, so it is armed before exec() and the answer
    // runs inside the modal loop. An answer that leaves the prompt open would keep exec() from
    // returning.
    QTimer::singleShot(0, &prompt, std::move(answer));
    prompt.exec();
    return prompt.ButtonPushed;
}

TEST(wPassword, OkHandsOverTheTextExactlyAsTyped) {
    wPassword prompt;
    EXPECT_EQ(RunPrompt(prompt,
                        [&] {
                            prompt.TFPass()->insert(QStringLiteral("  s3cret "));
                            prompt.BtnOK()->click();
                        }),
              1);
    EXPECT_TRUE(prompt.isHidden());
    EXPECT_EQ(prompt.TFPass()->text(), QStringLiteral("  s3cret "));
}

TEST(wPassword, EveryOtherWayOutLeavesZero) {
    const std::vector<std::function<void(wPassword&)>> ways = {
        [](wPassword& p) { p.BtnCancel()->click(); },
        [](wPassword& p) { PressKey(p.TFPass(), Qt::Key_Escape); },
        [](wPassword& p) { p.close(); },
    };
    for (const auto& way : ways) {
        // A new prompt for each way out, so no result carries over from the one before.
        wPassword prompt;
        EXPECT_EQ(RunPrompt(prompt,
                            [&] {
                                // Text is entered first, so the zero cannot come from an empty
                                // field.
                                prompt.TFPass()->insert(QStringLiteral("typed"));
                                way(prompt);
                            }),
                  0);
    }
}

TEST(wPassword, ReturnInTheFieldPressesOk) {
    wPassword prompt;
    EXPECT_EQ(RunPrompt(prompt, [&] { PressKey(prompt.TFPass(), Qt::Key_Return); }), 1);
    // An empty password is accepted too: only ButtonPushed, not the text, tells it from a cancel.
    EXPECT_TRUE(prompt.TFPass()->text().isEmpty());
}

TEST(wPassword, IsASmallMaskedPromptWithItsTexts) {
    wPassword prompt;
    EXPECT_EQ(prompt.size(), QSize(500, 162));
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Password"));
    EXPECT_EQ(prompt.TFPass()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(prompt.BtnOK()->text(), QStringLiteral("OK"));
    EXPECT_EQ(prompt.BtnCancel()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(prompt.ButtonPushed, 0);
    EXPECT_FALSE(prompt.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

} // namespace

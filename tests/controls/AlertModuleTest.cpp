// The alert dialog: its make-up, its answers, and silent runs that never
// block.

#include "controls/AlertModule.h"
#include "common/RunLog.h"
#include "controls/AlertModule_Box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Tests the alert dialog at two levels: the box is built and inspected without being shown, and
// Alert is run to its numeric answer. That answer comes from a clicked button, from a responder
// standing in for the user, or is 0 in a silent run, where the alert goes to the run log hook
// instead. Silent mode, hook and responder are shared by the whole process, so a test that sets
// one must reset it. Buttons are found by role, because captions vary; a role without a button
// gives null.
QAbstractButton* ButtonWithRole(const QMessageBox& box, QMessageBox::ButtonRole role) {
    for (QAbstractButton* button : box.buttons()) {
        if (box.buttonRole(button) == role) {
            return button;
        }
    }
    return nullptr;
}

TEST(AlertBox, IconFollowsTheType) {
    const std::pair<int, QMessageBox::Icon> cases[] = {
        {0, QMessageBox::Critical}, {1, QMessageBox::Information}, {2, QMessageBox::Warning},
        {3, QMessageBox::NoIcon},   {4, QMessageBox::Question},
    };
    for (const auto& [type, icon] : cases) {
        const auto box = AlertModule::MakeAlertBox(type, "m", "e", "Ok", "", "", nullptr);
        EXPECT_EQ(box->icon(), icon) << type;
    }
    const auto unknown = AlertModule::MakeAlertBox(7, "m", "e", "Ok", "", "", nullptr);
    // Compared with a fresh box instead of a named icon, so the check states that an unknown type
    // leaves the icon untouched.
    EXPECT_EQ(unknown->icon(), QMessageBox().icon()); // the dialog's default
}

TEST(AlertBox, ButtonsOnlyWithCaptions) {
    const auto single = AlertModule::MakeAlertBox(2, "", "Sure ?", "Ok", "", "", nullptr);
    ASSERT_EQ(single->buttons().size(), 1);
    EXPECT_EQ(single->buttons().first()->text(), "Ok");
    EXPECT_EQ(single->informativeText(), "Sure ?");
    // Even without captions one button remains, so the user has a way to answer the dialog.
    const auto empty = AlertModule::MakeAlertBox(2, "", "", "", "", "", nullptr);
    EXPECT_EQ(empty->buttons().size(), 1); // the action button is always there
    const auto three =
        AlertModule::MakeAlertBox(2, "Save ?", "", "Save...", "Cancel", "Don't save", nullptr);
    EXPECT_EQ(three->buttons().size(), 3);
    EXPECT_EQ(three->text(), "Save ?");
}

TEST(AlertBox, ModalToItsParentOrToTheApplication) {
    QWidget parent;
    // With a parent, only its window is blocked; without one, the whole application is.
    EXPECT_EQ(AlertModule::MakeAlertBox(1, "", "", "Ok", "", "", &parent)->windowModality(),
              Qt::WindowModal);
    EXPECT_EQ(AlertModule::MakeAlertBox(1, "", "", "Ok", "", "", nullptr)->windowModality(),
              Qt::ApplicationModal);
}

TEST(AlertBox, AnswersByButton) {
    const auto box = AlertModule::MakeAlertBox(2, "", "", "Ok", "Cancel", "Other", nullptr);
    EXPECT_EQ(AlertModule::ResultFor(*box, ButtonWithRole(*box, QMessageBox::AcceptRole)), 1);
    EXPECT_EQ(AlertModule::ResultFor(*box, ButtonWithRole(*box, QMessageBox::RejectRole)), 2);
    EXPECT_EQ(AlertModule::ResultFor(*box, ButtonWithRole(*box, QMessageBox::DestructiveRole)), 3);
    // No clicked button gives 0, which keeps it apart from the three real answers.
    EXPECT_EQ(AlertModule::ResultFor(*box, nullptr), 0);
}

TEST(Alert, ShownAndAnsweredByTheUser) {
    // Press cancel as soon as the dialog is up.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                // Relies on the "Cancel" caption passed below: without it there would be no button
                // with this role to click.
                ButtonWithRole(*box, QMessageBox::RejectRole)->click();
            }
        }
    });
    EXPECT_EQ(AlertModule::Alert(2, "", "Really ?", "Ok", "Cancel", "", nullptr), 2);
}

// A silent run whose run log receives the alerts, as the application sets it
// up when it starts with options.
class SilentAlert : public ::testing::Test {
protected:
    struct {
        RunLog AppCommandLineResult;
    } app;
    void SetUp() override {
        AlertModule::SetSilent(true);
        // The hook refers to the fixture, so it must be cleared before the fixture is destroyed;
        // TearDown does that.
        AlertModule::SetRunLogHook(
            [this](const QString& line) { app.AppCommandLineResult.Append(line); });
    }
    void TearDown() override {
        AlertModule::SetRunLogHook({});
        AlertModule::SetSilent(false);
    }
};

TEST_F(SilentAlert, WritesInsteadOfShowing) {
    EXPECT_TRUE(AlertModule::IsSilent());
    const int answer = AlertModule::Alert(2, "Title", "Do you really want to delete this stamp ?",
                                          "Ok", "Cancel", "", nullptr);
    EXPECT_EQ(answer, 0); // nobody said yes
    // The line break in front comes from RunLog::Append, not from the alert: a hook that collects
    // raw lines receives "Alert : ..." without it. Title and text are joined by " - ".
    EXPECT_EQ(app.AppCommandLineResult.Text(),
              "\r\nAlert : Title - Do you really want to delete this stamp ?");
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                QApplication::activeModalWidget() == nullptr);
}

TEST_F(SilentAlert, MyAlertTakesUtf8) {
    General_Utilities::MyAlert(0,
                               QByteArray("Pi\xc3\xa8"
                                          "ce"),
                               "", "Ok", "", "");
    // With one text empty, the " - " between the two is left out.
    EXPECT_EQ(app.AppCommandLineResult.Text(), QString::fromUtf8("\r\nAlert : Pièce"));
}

TEST_F(SilentAlert, AHookTakesTheRunLog) {
    QStringList lines;
    // Replaces the fixture's hook instead of joining it, which is why the application's log stays
    // empty.
    AlertModule::SetRunLogHook([&](const QString& line) { lines.append(line); });
    AlertModule::Alert(2, "", "Sure ?", "Ok", "Cancel", "", nullptr);
    // The hook holds a reference to the local list and must be gone before that list is.
    AlertModule::SetRunLogHook({});
    EXPECT_EQ(lines, QStringList{"Alert : Sure ?"});
    EXPECT_TRUE(app.AppCommandLineResult.Text().isEmpty());
}

TEST_F(SilentAlert, OnlyASilentRunWritesInsteadOfShowing) {
    AlertModule::SetSilent(false);
    EXPECT_FALSE(AlertModule::IsSilent());
    // Answers for the user, as an alert outside a silent run would otherwise open a dialog and
    // wait.
    AlertModule::SetResponder([](int, const QString&, const QString&) { return 1; });
    EXPECT_EQ(AlertModule::Alert(1, "Done", "", "Ok", "", "", nullptr), 1);
    AlertModule::SetResponder({});
    EXPECT_TRUE(app.AppCommandLineResult.Text().isEmpty());
    AlertModule::SetSilent(true);
    EXPECT_EQ(AlertModule::Alert(1, "Done", "", "Ok", "", "", nullptr), 0);
    EXPECT_EQ(app.AppCommandLineResult.Text(), "\r\nAlert : Done");
}

TEST(AlertResponder, AnswersInPlaceOfTheUser) {
    // Not one of the alert types, so it would reveal a responder that was not called.
    int asked = -1;
    AlertModule::SetResponder([&](int type, const QString&, const QString&) {
        asked = type;
        return 1;
    });
    EXPECT_EQ(AlertModule::Alert(4, "", "?", "Ok", "Cancel", "", nullptr), 1);
    // Left in place, it would answer alerts of later tests and write to a variable that no longer
    // exists.
    AlertModule::SetResponder({});
    EXPECT_EQ(asked, 4);
}

} // namespace

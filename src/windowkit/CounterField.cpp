#include "windowkit/CounterField.h"

#include "common/CounterNotice.h"
#include "common/NumberText.h"
#include "common/ProgramState.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/StampyNextNumber.h"

#include <QEvent>
#include <QLineEdit>

CounterField::CounterField(ProgramState& state, QLineEdit& field)
    : QObject(&field), state_(state), field_(field) {
    connect(&CounterNotice::Program(), &CounterNotice::moved, this, &CounterField::Show);
    field_.installEventFilter(this);
}

qint64 CounterField::Number() const {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset)
        return state_.Pref_Counter;
    return StampyCounter::NextNumber(state_, *preset, Seen());
}

void CounterField::Show() {
    if (state_.ZRDB && state_.ZRDB->IsConnected())
        CounterNotice::Program().WatchStore(state_.ZRDB->DatabaseFile());
    const qint64 number = Number();
    if (!shownOnce_ || NumberText::LeadingInteger(field_.text().trimmed()) != number)
        field_.setText(QString::number(number));
    shownOnce_ = true;
}

bool CounterField::Seen() const {
    const QWidget* window = field_.window();
    return window && window->isVisible();
}

bool CounterField::eventFilter(QObject* watched, QEvent* event) {
    // A window shown again may show a counter another run moved meanwhile.
    if (watched == &field_ && event->type() == QEvent::Show)
        Show();
    return QObject::eventFilter(watched, event);
}

#include "windowkit/CounterField.h"

#include "common/CounterNotice.h"
#include "common/CounterRange.h"
#include "common/NumberText.h"
#include "common/ProgramState.h"
#include "document/DocumentStamping.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/StampyNextNumber.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>

#include <algorithm>

namespace {

// The widest counter, in digits.
QString Widest() {
    return QString::number(CounterRange::kHighest);
}

// The space kept before the next control of the field's row.
constexpr int kGap = 4;
// The smallest font, in pixels, that the field shows a long number in.
constexpr int kSmallest = 7;

} // namespace

CounterField::CounterField(ProgramState& state, QLineEdit& field)
    : QObject(&field), state_(state), field_(field), designWidth_(field.width()),
      font_(field.font()) {
    // Digits only, as many as the highest counter has.
    field_.setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(Widest().size())), &field_));
    connect(&CounterNotice::Program(), &CounterNotice::moved, this, &CounterField::Show);
    connect(&field_, &QLineEdit::textChanged, this, &CounterField::Fit);
    field_.installEventFilter(this);
}

int CounterField::Needs(const QFont& font) const {
    // The digits, the cursor after them, QLineEdit's own margins (2 on each
    // side), the text margins and the frame.
    const QMargins margins = field_.textMargins();
    const int frame =
        field_.hasFrame()
            ? 2 * field_.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field_)
            : 0;
    return QFontMetrics(font).horizontalAdvance(field_.text()) + 1 + 2 * 2 + margins.left() +
           margins.right() + frame;
}

int CounterField::Room() const {
    const QWidget* row = field_.parentWidget();
    if (!row)
        return designWidth_;
    int right = row->width();
    const QRect place = field_.geometry();
    for (const QWidget* other : row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect at = other->geometry();
        if (other != &field_ && !other->isHidden() && at.left() > place.left() &&
            at.top() <= place.bottom() && at.bottom() >= place.top())
            right = std::min(right, at.left() - kGap);
    }
    return std::max(designWidth_, right - place.left());
}

void CounterField::Fit() {
    if (!Seen()) {
        unfitted_ = true;
        return;
    }
    unfitted_ = false;
    ++layouts_;
    const int width = std::clamp(Needs(font_), designWidth_, Room());
    QFont font = font_;
    // Smaller, a pixel at a time, until the number fits.
    for (int pixels = QFontInfo(font_).pixelSize() - 1; Needs(font) > width && pixels >= kSmallest;
         --pixels)
        font.setPixelSize(pixels);
    fitting_ = true;
    field_.setFont(font);
    fitting_ = false;
    field_.resize(width, field_.height());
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
    if (HoldsTheUsers()) {
        KeepTheUsers();
        return;
    }
    typed_.reset();
    const qint64 number = Number();
    if (!shownOnce_ || NumberText::LeadingInteger(field_.text().trimmed()) != number)
        SetText(number);
    shownOnce_ = true;
}

void CounterField::TakeTyped() {
    const std::optional<qint64> counter = CounterRange::FromText(field_.text());
    if (!counter)
        return; // the validator lets no such text through
    Stampy* preset = StampyModule_Shared::TheCurrentStamp.get();
    // The user typed over what the field showed, another run's counter
    // included: the counter stored now is known, so the typed one stands.
    if (preset && state_.ZRDB && state_.ZRDB->IsConnected())
        StampyCounter::KnowStored(state_, *preset);
    typed_ = Typed{preset ? preset->ID : 0, *counter};
    shownOnce_ = true;
    DocumentStamping::SetUsersCounter(state_, preset, *counter);
}

bool CounterField::HoldsTheUsers() const {
    if (!typed_)
        return false;
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset)
        return typed_->preset == 0 && state_.Pref_Counter == typed_->counter;
    return preset->ID == typed_->preset && preset->Counter == typed_->counter;
}

void CounterField::KeepTheUsers() {
    // Nothing in this program moved the counter since the user typed it: a
    // counter another run stored meanwhile does not replace it, and the
    // other fields show it again.
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (preset && Seen() && StampyCounter::KnowStored(state_, *preset))
        CounterNotice::Program().Tell();
}

void CounterField::SetText(qint64 number) {
    // A field whose whole text the user selected to type over keeps it
    // selected, so that the keys that follow replace the new number too.
    const bool whole = field_.hasSelectedText() && field_.selectedText() == field_.text();
    field_.setText(QString::number(number));
    if (whole)
        field_.selectAll();
}

bool CounterField::Seen() const {
    const QWidget* window = field_.window();
    return window && window->isVisible();
}

bool CounterField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &field_)
        return QObject::eventFilter(watched, event);
    // A window shown again may show a counter another run moved meanwhile,
    // and sizes the field for it.
    if (event->type() == QEvent::Show) {
        Show();
        if (unfitted_)
            Fit();
    }
    // A font the window or its theme gives is the one the field fits from.
    if (event->type() == QEvent::FontChange && !fitting_) {
        font_ = field_.font();
        Fit();
    }
    return QObject::eventFilter(watched, event);
}

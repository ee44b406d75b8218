#include "pageview/wAnnotPlain.h"

#include "platform/pdf/PdfAnnotation.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// A window title from a text of the file: no line breaks or other control
// characters.
QString PlainTitle(const QString& text) {
    QString title;
    for (const QChar c : text)
        title += (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
                     ? QChar(' ')
                     : c;
    return title.simplified();
}

} // namespace

wAnnotPlain::wAnnotPlain(const QString& title, const QString& dateRaw, const QString& contents,
                         QWidget* parent)
    : QWidget(parent, Qt::Tool) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(PlainTitle(title));
    resize(260, 200);
    LDate = new QLabel(this);
    LDate->setTextFormat(Qt::PlainText);
    LDate->setText(platform::PdfDateDisplayText(dateRaw));
    TAContents = new QPlainTextEdit(this);
    TAContents->setReadOnly(true);
    TAContents->setPlainText(contents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(LDate);
    layout->addWidget(TAContents);
}

QString wAnnotPlain::DateText() const {
    return LDate->text();
}

QString wAnnotPlain::ContentsText() const {
    return TAContents->toPlainText();
}

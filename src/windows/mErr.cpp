/*
 * Composes the text of an error report and delivers it to the report window and the clipboard.
 * Display is the entry point: it builds the text through Report, takes the window from
 * ErrWin::instance(), then fills the object list and the memory figure. GetSystem and MemoryInUse
 * supply the system line and the byte count, and a new report overwrites the contents of a window
 * that is still open.
 */
#include "windows/mErr.h"

#include "windows/ErrWin.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSysInfo>
#include <QTableWidget>

#include <malloc.h>
#ifdef MQ_TCMALLOC
#include <gperftools/malloc_extension_c.h>
#endif
#include <unistd.h>

namespace mErr {

namespace {

// One row per widget of the program, parents before their children: its
// running index (no pointer goes into a report), its class and its number of
// children.
void ListObjects(QTableWidget* list) {
    list->setRowCount(0); // a second report replaces the first one's rows
    QList<QObject*> pending;
    for (QWidget* window : QApplication::topLevelWidgets())
        pending << window;
    int index = 0;
    while (!pending.isEmpty()) {
        QObject* object = pending.takeFirst();
        const int row = list->rowCount();
        list->insertRow(row);
        list->setItem(row, 0, new QTableWidgetItem(QString::number(index++)));
        list->setItem(row, 1,
                      new QTableWidgetItem(QString::fromLatin1(object->metaObject()->className())));
        list->setItem(row, 2, new QTableWidgetItem(QString::number(object->children().size())));
        // Putting the children ahead of what still waits gives depth-first order: a window A with
        // children A1 and A2, followed by B, is listed as A, A1, A2, B. Children may be any
        // QObject, so layouts get rows too.
        pending = object->children() + pending;
    }
}

} // namespace

QString GetSystem() {
    return QSysInfo::prettyProductName() + QStringLiteral(" - ") + QSysInfo::kernelType() +
           QLatin1Char(' ') + QSysInfo::kernelVersion();
}

quint64 MemoryInUse() {
#ifdef MQ_TCMALLOC
    size_t bytes = 0;
    // A failed query or a figure of 0 falls through to the C library's count.
    if (MallocExtension_GetNumericProperty("generic.current_allocated_bytes", &bytes) && bytes > 0)
        return bytes;
#endif
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps separately are counted in hblkhd and not in uordblks, so the
    // sum needs both.
    const quint64 allocated = quint64(info.uordblks) + quint64(info.hblkhd);
    if (allocated > 0)
        return allocated;
    // Another allocator answers nothing here (a sanitizer's): the resident
    // memory stands in.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field is the resident size in pages: 2500 pages of 4096 bytes give 10240000. A
    // file with fewer fields gives 0.
    return fields.size() > 1 ? fields.at(1).toULongLong() * quint64(sysconf(_SC_PAGESIZE)) : 0;
}

QString Report(const QString& module, const QString& typeName, const QString& stack) {
    return QStringLiteral("System : ") + GetSystem() + QStringLiteral("\n\n") +
           QStringLiteral("Error in module: ") + module + QLatin1Char('\n') +
           QStringLiteral("Type: ") + typeName + QLatin1Char('\n') + stack;
}

void Display(const QString& module, const QString& typeName, const QString& stack) {
    const QString report = Report(module, typeName, stack);
    ErrWin* window = ErrWin::instance();
    window->Terror->setPlainText(report);
    QGuiApplication::clipboard()->setText(report);
    ListObjects(window->Listbox1);
    // Read last, so the figure includes the report window and the rows just added.
    window->StaticText1->setText(ErrWin::kTotalMemoryUsed() + QString::number(MemoryInUse()));
}

} // namespace mErr

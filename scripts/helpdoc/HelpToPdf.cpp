// Turns a help text (HTML kept in the repository) into the help PDF that the
// program opens. Run by the build with the offscreen platform:
//   mq_helpdoc <source.html> <output.pdf> <title>
// The PDF is written to a temporary file and put in place only when complete.

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdio>

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "mq_helpdoc: %s\n", qPrintable(message));
    return 1;
}

void Print(const QString& html, const QString& title, QIODevice& device) {
    QPdfWriter writer(&device);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Marquillo"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    document.setHtml(html);
    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    document.print(&writer);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        return Fail(QStringLiteral("usage: mq_helpdoc <source.html> <output.pdf> <title>"));
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        return Fail(args[1] + QStringLiteral(": ") + source.errorString());
    }
    const QString html = QString::fromUtf8(source.readAll());
    QSaveFile output(args[2]);
    if (!output.open(QIODevice::WriteOnly)) {
        return Fail(args[2] + QStringLiteral(": ") + output.errorString());
    }
    Print(html, args[3], output);
    if (!output.commit()) {
        return Fail(args[2] + QStringLiteral(": ") + output.errorString());
    }
    return 0;
}

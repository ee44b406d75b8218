/*
 * Resolves the corpus location from MARQUILLO_CORPUS in Root, on which Folder, Fixture and Files
 * build, so one unset variable turns them all to their empty answers.
 */
#include "CorpusFiles.h"

#include <QDir>

#include <cctype>

namespace corpus {

QString Root() {
    const QString root = qEnvironmentVariable("MARQUILLO_CORPUS");
    if (root.isEmpty())
        return {};
    // A root without a pdf entry is taken for the pdf folder itself: /c/pdf gives /c/pdf/.., and
    // Folder then /c/pdf/../pdf.
    return QDir(root).exists("pdf") ? root : QDir(root).filePath("..");
}

QString Folder() {
    const QString root = Root();
    return root.isEmpty() ? QString() : QDir(root).filePath("pdf");
}

QString Fixture(const QString& name) {
    const QString root = Root();
    return root.isEmpty() ? QString() : QDir(root).filePath(QStringLiteral("../fixtures/") + name);
}

std::vector<std::string> Files() {
    const QString folder = Folder();
    std::vector<std::string> files;
    if (!folder.isEmpty()) {
        for (const QString& name :
             QDir(folder).entryList({"*.pdf", "*.PDF"}, QDir::Files, QDir::Name))
            files.push_back(name.toStdString());
    }
    if (files.empty())
        files.push_back(""); // one test that says the corpus is missing
    return files;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.empty() ? "missing" : info.param;
    for (char& c : name) {
        // The cast is needed: isalnum is undefined for negative values, which the bytes of a UTF-8
        // name can be.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

} // namespace corpus

#include "common/L10n.h"

#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMutex>
#include <QPointer>
#include <QTranslator>

#include <atomic>
#include <map>
#include <memory>

namespace L10n {

namespace {

const QString kBaseName = QStringLiteral("marquillo");

// The running language's translators, the program's and Qt's own (the file
// dialogs' and standard buttons' texts); owned by the application object, so
// they go away with it.
QPointer<QTranslator> gRunning;
QPointer<QTranslator> gQtRunning;
std::atomic<bool> gLanguageChosen{false};
QMutex gMutex;

// Translators asked for by language code, kept for the rest of the run.
std::map<QString, std::unique_ptr<QTranslator>>& ByLanguage() {
    static std::map<QString, std::unique_ptr<QTranslator>> table;
    return table;
}

bool LoadInto(QTranslator& translator, const QLocale& locale) {
    return translator.load(locale, kBaseName, QStringLiteral("_"), TranslationsFolder());
}

// The translator of an explicit language code, or nullptr when that language
// has no translation.
const QTranslator* TranslatorFor(const QString& language) {
    const QString code = language.toLower();
    QMutexLocker lock(&gMutex);
    auto& table = ByLanguage();
    auto found = table.find(code);
    if (found == table.end()) {
        auto translator = std::make_unique<QTranslator>();
        if (!LoadInto(*translator, QLocale(code))) {
            translator.reset();
        }
        found = table.emplace(code, std::move(translator)).first;
    }
    return found->second.get();
}

// The first lookup made while the application object exists picks the user's
// language, unless a language was installed before.
void ChooseLanguageOnce() {
    if (gLanguageChosen.load() || QCoreApplication::instance() == nullptr) {
        return;
    }
    if (!gLanguageChosen.exchange(true)) {
        InstallUserLanguage();
    }
}

} // namespace

QString TranslationsFolder() {
    return QDir(platform::ResourcesFolder()).filePath(QStringLiteral("translations"));
}

QString Text(const char* owner, const char* name, const char* english, const QString& language) {
    QString answer;
    if (language.isEmpty()) {
        ChooseLanguageOnce();
        answer = QCoreApplication::translate(owner, name);
        // Qt answers the source text itself when no translator knows the key.
        if (answer == QLatin1String(name)) {
            answer.clear();
        }
    } else if (const QTranslator* translator = TranslatorFor(language)) {
        answer = translator->translate(owner, name);
    }
    return answer.isNull() ? QString::fromUtf8(english) : answer;
}

namespace {

void Uninstall(QPointer<QTranslator>& running) {
    if (running) {
        QCoreApplication::removeTranslator(running);
        running->deleteLater();
        running.clear();
    }
}

// Qt's own texts in the language of `locale`, where Qt ships them; the
// program's texts do not depend on it.
void InstallQtLanguage(const QLocale& locale, QCoreApplication& app) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    gQtRunning = translator.release();
    gQtRunning->setParent(&app);
    QCoreApplication::installTranslator(gQtRunning);
}

} // namespace

bool InstallLanguage(const QLocale& locale) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return false;
    }
    QMutexLocker lock(&gMutex);
    gLanguageChosen = true;
    Uninstall(gRunning);
    Uninstall(gQtRunning);
    InstallQtLanguage(locale, *app);
    auto translator = std::make_unique<QTranslator>();
    if (!LoadInto(*translator, locale)) {
        return false;
    }
    gRunning = translator.release();
    gRunning->setParent(app);
    return QCoreApplication::installTranslator(gRunning);
}

bool InstallUserLanguage() {
    return InstallLanguage(QLocale::system());
}

} // namespace L10n

namespace {

// The user's language is installed as soon as the application object exists,
// so that every text, the very first included, comes in that language.
void InstallLanguageAtStart() {
    L10n::InstallUserLanguage();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallLanguageAtStart)

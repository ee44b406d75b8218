#pragma once

// A private program state over a data folder of its own: every test starts
// with no database, an empty library and no custom sizes, and the messages
// meant for the user are recorded instead of shown. No application object is
// installed: the model and the storage work with the state handed to them.

#include "RecordingSink.h"
#include "common/ProgramState.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "platform/Folders.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"
#include "storage/DB_Shared.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using RecordingApp = Recording<ProgramState>;

class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        savedHome = qgetenv("XDG_DATA_HOME");
        savedKey = qgetenv("MARQUILLO_DB_KEY");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        qunsetenv("MARQUILLO_DB_KEY");
        ResetModel();
    }

    void TearDown() override {
        ResetModel();
        app.ZRDB.reset();
        qputenv("XDG_DATA_HOME", savedHome);
        if (savedKey.isEmpty())
            qunsetenv("MARQUILLO_DB_KEY");
        else
            qputenv("MARQUILLO_DB_KEY", savedKey);
    }

    static void ResetModel() { StampyModule::ResetModuleState(); }

    // Creates and upgrades a new database, as the first start does.
    void StartNew() {
        ASSERT_EQ(DB::StartDatabase(app), DB::StartResult::Ready)
            << messages().join('\n').toStdString();
    }

    // Closes the connection and forgets the model, as at the end of a run.
    void CloseRun() {
        app.ZRDB.reset();
        ResetModel();
    }

    platform::SqlDatabase& db() { return *app.ZRDB; }
    QStringList& messages() { return app.messages; }
    QString DataFolder() const { return QDir(home.path()).filePath(platform::BundleIdentifier()); }
    QString DatabaseFile() const {
        return QDir(DataFolder()).filePath(QStringLiteral("Marquillo.db"));
    }

    // Messages other than the documents-list template's, which these tests
    // do not install.
    QStringList DatabaseMessages() const {
        QStringList found;
        for (const QString& m : app.messages) {
            if (!m.contains(QStringLiteral("documents list template")))
                found << m;
        }
        return found;
    }

    static QByteArray FileDigest(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // Name -> digest of every entry of a folder, links and folders included,
    // so that any change shows.
    static QMap<QString, QByteArray> FolderState(const QString& folder) {
        QMap<QString, QByteArray> state;
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            const QString rel = QDir(folder).relativeFilePath(info.filePath());
            state[rel] = info.isSymLink() ? ("link:" + info.symLinkTarget().toUtf8())
                         : info.isDir()   ? QByteArray("dir")
                                          : FileDigest(info.filePath());
        }
        return state;
    }

    QStringList ColumnNames(const QString& table) {
        QStringList names;
        auto rows = db().SQLSelect(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        for (; !rows->AfterLastRow(); rows->MoveNext())
            names << rows->StringValue(QStringLiteral("name"));
        return names;
    }

    qint64 Count(const QString& table) {
        return db()
            .SQLSelect(QStringLiteral("select count(*) from %1").arg(table))
            ->IntegerValue(1);
    }

    // Every table's schema and rows, as text, to compare two states.
    QString Dump() {
        QString text;
        auto tables = db().SQLSelect(
            QStringLiteral("select name, sql from sqlite_master where type='table' order by name"));
        for (; !tables->AfterLastRow(); tables->MoveNext()) {
            const QString name = tables->StringValue(1);
            text += tables->StringValue(2) + QLatin1Char('\n');
            if (name == QLatin1String("sqlite_sequence"))
                continue;
            auto rows =
                db().SQLSelect(QStringLiteral("select * from \"%1\" order by rowid").arg(name));
            for (; !rows->AfterLastRow(); rows->MoveNext()) {
                for (int i = 1; i <= rows->FieldCount(); ++i) {
                    const QVariant v = rows->Value(i);
                    text += v.isNull() ? QStringLiteral("NULL")
                                       : (v.typeId() == QMetaType::QByteArray
                                              ? QString::fromLatin1(v.toByteArray().toHex())
                                              : v.toString());
                    text += QLatin1Char('|');
                }
                text += QLatin1Char('\n');
            }
        }
        return text;
    }

    QTemporaryDir home;
    QByteArray savedHome;
    QByteArray savedKey;
    RecordingApp app;
};

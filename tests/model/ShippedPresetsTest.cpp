// The presets shipped in resources/Stampies are written by our own exporter
// from the definitions below. This test writes them again and compares them
// with the shipped files; scripts/make-stampies runs it with
// MQ_WRITE_STAMPIES=1 to (re)write the shipped files.

#include "../storage/StorageFixture.h"

#include "common/PictureResources.h"
#include "model/Stampy.h"

#include <QFileInfo>

namespace {

struct ShippedPreset {
    const char* file;
    Stampy preset;
    const char* picture;  // a built-in picture drawn into the preset, or nullptr
    const char* sizeName; // a custom size the preset uses, or nullptr
    qint64 sizeWidth;
    qint64 sizeHeight;
};

Stampy Base(const QString& name, const QString& text) {
    Stampy s;
    s.StampyName = name;
    s.TheText = text;
    s.Counter = 1;
    s.CounterAutoIncrement = true;
    s.TextFont = QStringLiteral("Helvetica");
    s.TextSize = 16;
    s.TextAlignement = 2;
    s.TextColor = QStringLiteral("&h00C00000");
    s.PicBKColor = QStringLiteral("&h00FFFFFF");
    s.PicBorderColor = QStringLiteral("&h00C00000");
    s.PicAlignement = 2;
    s.PictureScale = 100;
    s.DocListParPage = true;
    s.DocListPositionInd = 1;
    s.DocListX = -20;
    s.DocListY = 20;
    return s;
}

std::vector<ShippedPreset> Definitions() {
    std::vector<ShippedPreset> list;
    {
        Stampy s = Base(QStringLiteral("Exhibit number"), QStringLiteral("Exhibit <Counter>"));
        s.TextBold = true;
        s.TextSize = 18;
        s.PicBorder = true;
        s.FinalPicSize = QStringLiteral("57mm X 21mm");
        list.push_back({"Exhibit number.txt", s, nullptr, nullptr, 0, 0});
    }
    {
        Stampy s = Base(QStringLiteral("Pièce numérotée"), QStringLiteral("Pièce n° <Counter>"));
        s.TextBold = true;
        s.TextColor = QStringLiteral("&h000030A0");
        s.PicBorderColor = QStringLiteral("&h000030A0");
        s.PicBorder = true;
        s.FinalPicSize = QStringLiteral("43mm x 28mm");
        list.push_back({"Piece numerotee.txt", s, nullptr, nullptr, 0, 0});
    }
    {
        Stampy s = Base(QStringLiteral("Received"), QStringLiteral("RECEIVED\n<Date>\n<Time>"));
        s.TextBold = true;
        s.TextSize = 11; // the longest long dates fit on one line
        s.DateSetting = 1;
        s.TimeSetting = 0;
        s.CounterAutoIncrement = false;
        s.PicBorder = true;
        s.BKColorOn = true;
        s.PicBKColor = QStringLiteral("&h00FFF4E0");
        s.FinalPicSize = QStringLiteral("Received label");
        list.push_back({"Received.txt", s, nullptr, "Received label", 240, 64});
    }
    {
        Stampy s = Base(QStringLiteral("Seal with date"), QStringLiteral("<Picture>\n<Date>"));
        s.TextSize = 11;
        s.DateSetting = 0;
        s.CounterAutoIncrement = false;
        s.PictureScale = 16; // the seal, with the date below it
        s.FinalPicSize = QStringLiteral("100 x 100");
        s.DocListPositionInd = 3;
        s.DocListY = -20;
        list.push_back({"Seal with date.txt", s, "ORLIVE", nullptr, 0, 0});
    }
    {
        Stampy s = Base(QStringLiteral("Copy"), QStringLiteral("COPY"));
        s.TextSize = 72;
        s.TextBold = true;
        s.TextDiagonal = true;
        s.TextDiagonalAutoAdjust = true;
        s.TextColor = QStringLiteral("&h00B0B0B0");
        s.CounterAutoIncrement = false;
        s.FinalPicSize = QStringLiteral("A4");
        s.DocListPositionInd = 4;
        s.DocListX = 0;
        s.DocListY = 0;
        list.push_back({"Copy.txt", s, nullptr, nullptr, 0, 0});
    }
    return list;
}

class ShippedPresetsTest : public StorageFixture {
protected:
    // The file text of a definition, made by the exporter over a picture file
    // and a custom size set up as the editor would have them.
    QString Write(ShippedPreset definition, qint64 id) {
        Stampy& s = definition.preset;
        s.ID = id;
        if (definition.picture) {
            const QImage picture = DB::LoadThePicFromStamp(QString::fromLatin1(definition.picture));
            EXPECT_FALSE(picture.isNull());
            const QString file = QDir(DataFolder()).filePath(s.StampyPicName());
            EXPECT_TRUE(picture.save(file, "PNG"));
            // The exporter finds the file by its name in the data folder.
            s.PicturePath = s.StampyPicName();
        }
        StampySizesModule::CustomSizesArray.clear();
        if (definition.sizeName)
            StampySizesModule::CreateCustomSize(QString::fromUtf8(definition.sizeName),
                                                definition.sizeWidth, definition.sizeHeight);
        return StampyModule::ExportFileText(s);
    }

    static QImage PictureOf(const QString& field) {
        QByteArray data = field.toLatin1();
        data.replace("\r", "").replace("\n", "");
        return QImage::fromData(QByteArray::fromBase64(data))
            .convertToFormat(QImage::Format_ARGB32);
    }
};

TEST_F(ShippedPresetsTest, ShippedFilesAreWhatTheExporterWrites) {
    ASSERT_FALSE(platform::DataFolder().isEmpty());
    const QDir shipped(QStringLiteral(MQ_SOURCE_DIR "/resources/Stampies"));
    const bool write = qEnvironmentVariableIsSet("MQ_WRITE_STAMPIES");
    if (write) {
        ASSERT_TRUE(QDir().mkpath(shipped.path()));
    }
    qint64 id = 1;
    for (const ShippedPreset& definition : Definitions()) {
        SCOPED_TRACE(definition.file);
        const QString text = Write(definition, id++);
        ASSERT_FALSE(text.isEmpty());
        QFile file(shipped.filePath(QString::fromLatin1(definition.file)));
        if (write) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text.toUtf8());
            continue;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList want = text.split(QStringLiteral("%%%"));
        const QStringList got = QString::fromUtf8(file.readAll()).split(QStringLiteral("%%%"));
        ASSERT_EQ(got.size(), want.size());
        // PNG data may be compressed differently elsewhere: the picture's
        // size and data are compared as pictures.
        const bool hasPicture = want.at(35) != QStringLiteral("0");
        for (int i = 0; i < want.size(); ++i) {
            if (hasPicture && i == 35)
                continue;
            if (hasPicture && i == 36) {
                EXPECT_EQ(PictureOf(got.at(i)), PictureOf(want.at(i)));
            } else {
                EXPECT_EQ(got.at(i), want.at(i)) << "field " << i;
            }
        }
    }
}

} // namespace

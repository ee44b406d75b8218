// The stamps of a batch composed on worker threads: each the very picture
// that composing it alone gives, in the order of the recipes, keeping only
// the rows in which it differs from the stamp the batch follows.

#include "EngineModelFixture.h"

#include "engine/StampComposerBatch.h"

namespace {

using BatchTest = EngineModelTest;
using platform::RowSharedImage;

constexpr qsizetype kStampPictureBytes = 648 * 236 * 4;

// The picture stamp one page places for the current preset with `counter`.
QImage AloneWith(const ProgramState& state, Stampy& preset, qint64 counter) {
    const qint64 kept = preset.Counter;
    preset.Counter = counter;
    const auto composed = Marquillo::ComputeTheDrawingPic(state);
    preset.Counter = kept;
    return composed.ok() ? Marquillo::PictureForPlacing(*composed.picture) : QImage();
}

class StampBatchTest : public BatchTest {
protected:
    std::shared_ptr<Stampy> Exhibit() {
        auto preset = AddPreset(1, 7);
        preset->TheText = QStringLiteral("EXHIBIT <Counter>\n<Date>");
        preset->TextSize = 14;
        preset->FinalPicSize = QStringLiteral("57mm x 21mm"); // 162 x 59 points
        preset->PicBorder = true;
        preset->PicBorderColor = QStringLiteral("&h00B40000");
        return preset;
    }
};

TEST_F(StampBatchTest, EachPictureIsTheStampComposedAloneInTheOrderOfTheCounters) {
    auto preset = Exhibit();
    MakeCurrent(preset);
    // A long batch sets its stamps' own rows aside in a spill file; a short
    // one holds them.
    for (const size_t count : {size_t(40), Marquillo::kSpilledBatchFrom + 1}) {
        const bool spilled = count >= Marquillo::kSpilledBatchFrom;
        const std::vector<Marquillo::StampRecipe> recipes =
            Marquillo::CurrentPresetRecipes(state, 98, 1, int(count)); // 98, 99, 100 …
        ASSERT_EQ(recipes.size(), count);
        const auto pictures = Marquillo::ComposeStampsForPlacing(recipes);
        ASSERT_EQ(pictures.size(), recipes.size());
        for (size_t k = 0; k < pictures.size(); ++k) {
            ASSERT_EQ(pictures[k].error, Marquillo::ComposeError::None) << k;
            const QImage alone = AloneWith(state, *preset, 98 + static_cast<qint64>(k));
            ASSERT_EQ(alone.size(), QSize(648, 236));
            EXPECT_EQ(pictures[k].picture.toImage(), alone) << count << " " << k;
        }
        // The first keeps its whole picture; the others only their counter's
        // rows, sharing the rest with it.
        EXPECT_EQ(pictures[0].picture.ownBytes(), kStampPictureBytes);
        for (size_t k = 1; k < pictures.size(); ++k) {
            EXPECT_EQ(pictures[k].picture.sharedRows().cacheKey(),
                      pictures[0].picture.sharedRows().cacheKey());
            EXPECT_LE(pictures[k].picture.ownBytes(), kStampPictureBytes / 3) << k;
            EXPECT_EQ(bool(pictures[k].picture.packedRows().spilledSamples), spilled) << k;
        }
    }
}

TEST_F(StampBatchTest, PicturesShareTheRowsOfTheStampTheBatchFollows) {
    for (const bool background : {false, true}) {
        auto preset = Exhibit();
        preset->BKColorOn = background; // opaque, or white made see-through
        MakeCurrent(preset);
        const RowSharedImage like(AloneWith(state, *preset, 1));
        const auto pictures = Marquillo::ComposeStampsForPlacing(
            Marquillo::CurrentPresetRecipes(state, 2, 1, 12), like);
        for (size_t k = 0; k < pictures.size(); ++k) {
            EXPECT_EQ(pictures[k].picture.toImage(),
                      AloneWith(state, *preset, 2 + static_cast<qint64>(k)))
                << background << " " << k;
            EXPECT_EQ(pictures[k].picture.sharedRows().cacheKey(), like.sharedRows().cacheKey());
            EXPECT_LE(pictures[k].picture.ownBytes(), kStampPictureBytes / 3);
        }
        Reset();
    }
}

// The stamp a batch follows may hold, in the rows the batch shares, pixels
// that keying a canvas never gives (white kept opaque where white is made
// see-through, see-through white where it is kept): the stamps composed
// after it are still exactly the stamps composed alone.
TEST_F(StampBatchTest, RowsOfTheStampFollowedThatKeyingCannotMakeAreNotShared) {
    for (const bool background : {false, true}) {
        auto preset = Exhibit();
        preset->BKColorOn = background;
        MakeCurrent(preset);
        QImage followed = AloneWith(state, *preset, 1);
        // A white pixel of a row above the counter, in the form keying
        // does not give it.
        auto* row = reinterpret_cast<QRgb*>(followed.scanLine(12));
        const int x = followed.width() / 2;
        ASSERT_EQ(row[x] | 0xFF000000u, 0xFFFFFFFFu) << background;
        row[x] = background ? 0x00FFFFFFu : 0xFFFFFFFFu;
        const auto pictures = Marquillo::ComposeStampsForPlacing(
            Marquillo::CurrentPresetRecipes(state, 2, 1, 12), RowSharedImage(followed));
        for (size_t k = 0; k < pictures.size(); ++k)
            EXPECT_EQ(pictures[k].picture.toImage(),
                      AloneWith(state, *preset, 2 + static_cast<qint64>(k)))
                << background << " " << k;
        Reset();
    }
}

TEST_F(StampBatchTest, TheWorkersReadTheRecipesAloneNotTheModuleState) {
    auto preset = Exhibit();
    MakeCurrent(preset);
    const std::vector<Marquillo::StampRecipe> recipes =
        Marquillo::CurrentPresetRecipes(state, 1, 0, 3); // no automatic count: 1, 1, 1
    std::vector<QImage> expected;
    for (int k = 0; k < 3; ++k)
        expected.push_back(AloneWith(state, *preset, 1));
    // The interface thread changes the module state meanwhile: no matter.
    auto other = AddPreset(2, 500);
    MakeCurrent(other);
    QImage green(30, 30, QImage::Format_ARGB32);
    green.fill(Qt::green);
    Marquillo::ScaledThePic = green;
    const auto pictures = Marquillo::ComposeStampsForPlacing(recipes);
    for (size_t k = 0; k < pictures.size(); ++k)
        EXPECT_EQ(pictures[k].picture.toImage(), expected[k]) << k;
    // Composed alike, they are one picture, made once.
    EXPECT_EQ(pictures[1].picture.key(), pictures[0].picture.key());
    EXPECT_EQ(pictures[2].picture.key(), pictures[0].picture.key());
}

TEST_F(StampBatchTest, StampsComposedAlikeAreOnePictureMadeOnce) {
    auto preset = Exhibit();
    MakeCurrent(preset);
    // Counters 5, 5, 6, 5: the third alone is composed apart.
    std::vector<Marquillo::StampRecipe> recipes = Marquillo::CurrentPresetRecipes(state, 5, 0, 4);
    recipes[2].tags.counterText =
        Marquillo::CurrentPresetRecipes(state, 6, 0, 1)[0].tags.counterText;
    for (const bool following : {false, true}) {
        const RowSharedImage like =
            following ? RowSharedImage(AloneWith(state, *preset, 1)) : RowSharedImage();
        const auto pictures = Marquillo::ComposeStampsForPlacing(recipes, like);
        ASSERT_EQ(pictures.size(), 4u);
        EXPECT_EQ(pictures[1].picture.key(), pictures[0].picture.key()) << following;
        EXPECT_EQ(pictures[3].picture.key(), pictures[0].picture.key()) << following;
        EXPECT_NE(pictures[2].picture.key(), pictures[0].picture.key()) << following;
        for (size_t k = 0; k < pictures.size(); ++k)
            EXPECT_EQ(pictures[k].picture.toImage(), AloneWith(state, *preset, k == 2 ? 6 : 5))
                << following << " " << k;
    }
    // A text that shows no counter composes alike whatever the counter: the
    // batch is one picture, held packed, as a stamp placed alone.
    preset->TheText = QStringLiteral("COPY");
    const auto copies =
        Marquillo::ComposeStampsForPlacing(Marquillo::CurrentPresetRecipes(state, 1, 1, 6));
    for (const auto& copy : copies) {
        EXPECT_EQ(copy.picture.key(), copies[0].picture.key());
        EXPECT_EQ(copy.picture.toImage(), AloneWith(state, *preset, 1));
    }
    EXPECT_TRUE(copies[0].picture.holdsPackedRows());
}

TEST_F(StampBatchTest, ASizeThatCannotBeMadeIsRefusedForEveryStamp) {
    auto preset = AddPreset(1, 1);
    MakeCurrent(preset);
    std::vector<Marquillo::StampRecipe> recipes = Marquillo::CurrentPresetRecipes(state, 1, 1, 4);
    for (auto& recipe : recipes)
        recipe.stampSize = QSize(0, 20);
    for (const auto& picture : Marquillo::ComposeStampsForPlacing(recipes)) {
        EXPECT_EQ(picture.error, Marquillo::ComposeError::NoSize);
        EXPECT_TRUE(picture.picture.isNull());
    }
    EXPECT_TRUE(Marquillo::ComposeStampsForPlacing({}).empty());
    StampyModule_Shared::TheCurrentStamp.reset();
    EXPECT_TRUE(Marquillo::CurrentPresetRecipes(state, 1, 1, 4).empty());
}

} // namespace

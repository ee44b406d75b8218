#include "engine/StampComposerBatch.h"

#include "engine/Marquillo.h"
#include "platform/SpillFile.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace Marquillo {

namespace {

// What a worker reuses from one stamp to the next: the canvas and the picture
// with its transparency in alpha. Fresh pictures of this size would cost an
// allocation and its page faults each.
struct Scratch {
    StampImage canvas;
    QImage keyed;
};

// A row of an opaque canvas as WithTransparencyInAlpha makes it: opaque
// pixels, pure white made see-through when `keyWhite`. (The loops see only
// locals, so that they are vectorised.)
void KeyRow(const QRgb* __restrict from, QRgb* __restrict to, int w, bool keyWhite) {
    if (keyWhite) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = from[x] | 0xFF000000u;
            to[x] = p == 0xFFFFFFFFu ? 0x00FFFFFFu : p;
        }
    } else {
        for (int x = 0; x < w; ++x)
            to[x] = from[x] | 0xFF000000u;
    }
}

// WithTransparencyInAlpha(canvas) into `scratch.keyed`, reused when no
// picture kept it: the same pixels (an opaque canvas made ARGB32, pure white
// made see-through when the canvas asks for it).
const QImage& Keyed(Scratch& scratch) {
    const QImage& in = scratch.canvas.image;
    if (in.format() != QImage::Format_RGB32) {
        scratch.keyed = WithTransparencyInAlpha(scratch.canvas);
        return scratch.keyed;
    }
    QImage& out = scratch.keyed;
    if (out.size() != in.size() || out.format() != QImage::Format_ARGB32 || !out.isDetached()) {
        out = QImage(in.size(), QImage::Format_ARGB32);
        if (out.isNull()) {
            return out; // no memory for it
        }
    }
    out.setDotsPerMeterX(in.dotsPerMeterX());
    out.setDotsPerMeterY(in.dotsPerMeterY());
    out.setDevicePixelRatio(in.devicePixelRatio());
    const bool keyWhite = scratch.canvas.transparent == 1;
    const int w = in.width();
    const int h = in.height();
    for (int y = 0; y < h; ++y) {
        KeyRow(reinterpret_cast<const QRgb*>(in.constScanLine(y)),
               reinterpret_cast<QRgb*>(out.scanLine(y)), w, keyWhite);
    }
    return out;
}

// The canvas rows that the rows a batch shares were keyed from, as far as
// keying can have made them: a canvas row equal to row y of `rows` keys to
// the shared row y exactly when `keysAlike[keyWhite][y]`, so such a row
// need not be made to be compared. Derived from the shared rows themselves,
// whoever composed them: the stamp the batch follows (the page stamped
// before it) as much as the batch's own first stamp.
struct UnkeyedRows {
    QImage rows; // RGB32
    std::vector<char> keysAlike[2];
};

// The rows of `keyed` (ARGB32) with their see-through white made opaque
// again, and which of them key back to `keyed` with and without white made
// see-through. Nothing for rows of another format or no memory.
std::optional<UnkeyedRows> UnkeyedRowsOf(const QImage& keyed) {
    if (keyed.isNull() || keyed.format() != QImage::Format_ARGB32)
        return std::nullopt;
    UnkeyedRows out;
    out.rows = QImage(keyed.size(), QImage::Format_RGB32);
    if (out.rows.isNull())
        return std::nullopt;
    const int w = keyed.width();
    const int h = keyed.height();
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::vector<QRgb> again(static_cast<size_t>(w));
    for (std::vector<char>& alike : out.keysAlike)
        alike.assign(static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(keyed.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.rows.scanLine(y));
        for (int x = 0; x < w; ++x)
            to[x] = from[x] == 0x00FFFFFFu ? 0xFFFFFFFFu : from[x];
        for (const bool white : {false, true}) {
            KeyRow(to, again.data(), w, white);
            out.keysAlike[white][static_cast<size_t>(y)] =
                std::memcmp(again.data(), from, rowBytes) == 0;
        }
    }
    return out;
}

// `base`, when given, holds the canvas rows that like's shared rows were
// keyed from.
PlacingPicture ComposeOne(const StampRecipe& recipe, const platform::RowSharedImage& like,
                          Scratch& scratch,
                          const std::shared_ptr<platform::SpillFile>& spill = nullptr,
                          const UnkeyedRows* base = nullptr) {
    PlacingPicture out;
    out.error = ComposeStampInto(scratch.canvas, recipe);
    if (out.error != ComposeError::None) {
        return out;
    }
    const QImage& canvas = scratch.canvas.image;
    if (canvas.format() == QImage::Format_RGB32 && like.size() == canvas.size() &&
        like.format() == QImage::Format_ARGB32) {
        // Made row by row: the rows it shares with `like` are only compared.
        const bool keyWhite = scratch.canvas.transparent == 1;
        const int w = canvas.width();
        const size_t rowBytes = static_cast<size_t>(w) * 4;
        std::function<bool(int)> same;
        if (base && base->rows.size() == canvas.size()) {
            const std::vector<char>& keysAlike = base->keysAlike[keyWhite];
            same = [&](int y) {
                return keysAlike[static_cast<size_t>(y)] &&
                       std::memcmp(canvas.constScanLine(y), base->rows.constScanLine(y),
                                   rowBytes) == 0;
            };
        }
        out.picture = platform::RowSharedImage::SharingRowsWith(
            like,
            [&](int y, uchar* line) {
                KeyRow(reinterpret_cast<const QRgb*>(canvas.constScanLine(y)),
                       reinterpret_cast<QRgb*>(line), w, keyWhite);
            },
            spill, same);
        if (out.picture.isNull()) {
            out.error = ComposeError::TooLarge;
        }
        return out;
    }
    const QImage& keyed = Keyed(scratch);
    if (keyed.isNull()) {
        out.error = ComposeError::TooLarge;
        return out;
    }
    // A picture kept whole takes the scratch picture with it; the next stamp
    // then gets a new one.
    out.picture = like.isNull() ? platform::RowSharedImage(keyed)
                                : platform::RowSharedImage::SharingRowsWith(keyed, like);
    return out;
}

} // namespace

std::vector<PlacingPicture> ComposeStampsForPlacing(const std::vector<StampRecipe>& recipes,
                                                    platform::RowSharedImage like) {
    std::vector<PlacingPicture> out(recipes.size());
    if (recipes.empty()) {
        return out;
    }
    // A stamp that composes as the first (a preset whose text shows no
    // counter, a counter that does not move) is the first's picture, made
    // once: a full-page stamp costs a second or more to compose.
    std::vector<char> asFirst(recipes.size(), 0);
    for (size_t k = 1; k < recipes.size(); ++k)
        asFirst[k] = ComposesAlike(recipes[k], recipes.front());
    const bool allAsFirst =
        std::all_of(asFirst.begin() + 1, asFirst.end(), [](char alike) { return alike != 0; });
    const auto copyTheFirst = [&] {
        for (size_t k = 1; k < out.size(); ++k) {
            if (asFirst[k])
                out[k] = out.front();
        }
    };
    size_t next = 0;
    const StampRecipe& first = recipes.front();
    if (like.size() != first.stampSize * first.factor) {
        // The first stamp is made first: the others share its rows. Alone
        // (or with copies of itself only), it is held packed; otherwise its
        // pixels are the rows the others share, held once.
        Scratch scratch;
        out.front() = ComposeOne(first, {}, scratch);
        if (allAsFirst && !out.front().picture.isNull())
            out.front().picture = platform::RowSharedImage::Packed(out.front().picture.toImage());
        like = out.front().picture;
        next = 1;
    }
    if (allAsFirst) {
        if (next == 0) {
            Scratch scratch;
            out.front() = ComposeOne(first, like.withPixels(), scratch);
        }
        copyTheFirst();
        return out;
    }
    // The rows the stamps share, unpacked once for all of them; each stamp's
    // rows are compared with the canvas rows they were keyed from before
    // its own are keyed.
    like = like.withPixels();
    const std::optional<UnkeyedRows> base = UnkeyedRowsOf(like.sharedRows());
    // A few runs of consecutive stamps per thread, each with its scratch
    // pictures. Each stamp is written to its own entry: the order is the
    // recipes', whatever order the workers end in.
    struct Run {
        size_t begin;
        size_t end;
    };
    const size_t left = out.size() - next;
    const std::shared_ptr<platform::SpillFile> spill =
        left >= kSpilledBatchFrom ? platform::SpillFile::Create() : nullptr;
    const size_t runs = std::min<size_t>(
        left,
        4 * static_cast<size_t>(std::max(1, QThreadPool::globalInstance()->maxThreadCount())));
    std::vector<Run> work;
    for (size_t r = 0; r < runs; ++r)
        work.push_back({next + left * r / runs, next + left * (r + 1) / runs});
    QtConcurrent::blockingMap(work, [&](const Run& run) {
        Scratch scratch;
        for (size_t i = run.begin; i < run.end; ++i) {
            if (!asFirst[i])
                out[i] = ComposeOne(recipes[i], like, scratch, spill, base ? &*base : nullptr);
        }
    });
    copyTheFirst();
    return out;
}

} // namespace Marquillo

#pragma once

// Pictures turned into the data of PDF image objects, compressed with Flate
// (lossless: white keying and sharp text need exact pixels). A picture of at
// most 256 colours (a stamp's text and frame over white usually is) is
// written as palette indices, a third of the samples, which compresses about
// twice as well and three times as fast; others as 8-bit RGB. A picture
// whose see-through pixels are exactly its pure white ones (a stamp's white
// keyed) masks white out with a colour key; another that is not opaque gets
// a soft mask: 1 bit per pixel when every pixel is either see-through or
// opaque, else 8 bits.
//
// Identical pictures are encoded once. Pictures of one size that differ only
// in a band of rows (stamps with a counter: one seal, one number per page)
// are cut into image objects of whole rows: the rows they all share above
// and below the band once for all, and each one's band, which overlaps the
// shared parts by a few identical rows so that no seam can show between
// them. Converting and compressing run on worker threads (deflate is the
// cost of writing stamps); the caller makes the PDF objects on its own
// thread.

#include "platform/PackedImage.h"
#include "platform/pdf/PdfDocument.h"

#include <QByteArray>
#include <QFuture>

#include <vector>

namespace platform {

// A picture's data as its image object holds them.
using PdfEncodedPicture = PackedImage;

// Rows `firstRow` to `firstRow + rows` of a picture, written as image object
// `candidate` of the encoder. A picture's parts are drawn in their order.
struct PdfPicturePart {
    int candidate = -1;
    int firstRow = 0;
    int rows = 0;
};

// Encodes the pictures given on worker threads, from the constructor on.
// Copies of one picture (one QImage, or one RowSharedImage) are encoded once; pictures made apart
// but equal are recognised once encoded, so that the caller can make one object for them
// (canonical()). The pictures must outlive the encoder.
class PdfPictureEncoder {
public:
    explicit PdfPictureEncoder(const std::vector<const PdfPicture*>& pictures);
    ~PdfPictureEncoder();
    PdfPictureEncoder(const PdfPictureEncoder&) = delete;
    PdfPictureEncoder& operator=(const PdfPictureEncoder&) = delete;

    // Number of pictures encoded (pictures sharing a QImage count once, a
    // picture cut into bands counts its own band).
    int candidateCount() const { return static_cast<int>(candidates_.size()); }
    // For picture `i` as given, the encoded pictures that draw it; none for
    // a null picture.
    const std::vector<PdfPicturePart>& partsOf(size_t i) const { return partsOf_.at(i); }
    // The data of encoded picture `candidate`, waiting for it.
    PdfEncodedPicture encoded(int candidate) const;
    // The first encoded picture written the same as `candidate` (itself
    // when none comes before it). Waits for all.
    int canonical(int candidate);

    struct Candidate {
        RowSharedImage image;
        PdfPictureMask mask;
    };

private:
    struct Encoded {
        PdfEncodedPicture picture;
        size_t hash = 0;
    };
    void findEqualPictures();

    // The distinct pictures given: bands are encoded from their pixels.
    std::vector<Candidate> pictures_;
    std::vector<Candidate> candidates_;
    std::vector<std::vector<PdfPicturePart>> partsOf_;
    std::vector<int> canonical_;
    QFuture<Encoded> future_;
};

// Pictures as cut for writing: the pictures to encode, and for each picture
// given the parts that draw it (one part, the whole picture, unless it was
// cut into bands). The pieces cut read the pixels of the pictures given,
// which must outlive them; a piece whose rows a picture shares with others
// is made one image only when it is encoded, on a worker thread.
struct PdfPictureCuts {
    std::vector<PdfPictureEncoder::Candidate> pieces;
    std::vector<std::vector<PdfPicturePart>> partsOf;
};
PdfPictureCuts PdfCutIntoBands(const std::vector<PdfPictureEncoder::Candidate>& pictures);

// One picture's samples split into colour and alpha and compressed.
PdfEncodedPicture PdfEncodePicture(const QImage& image, PdfPictureMask mask);

} // namespace platform

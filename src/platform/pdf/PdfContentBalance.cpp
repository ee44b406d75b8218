#include "platform/pdf/PdfContentBalance.h"

#include "platform/pdf/PdfLibrary.h"

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {

namespace {

// An operator of page content and how many operands it takes.
struct Operator {
    uint32_t key; // its letters packed, see keyOf()
    uint8_t least;
    uint8_t most;
};

// The letters of an operator (at most three) as one number; 0 for a word
// longer than any operator.
constexpr uint32_t keyOf(std::string_view word) {
    if (word.empty() || word.size() > 3)
        return 0;
    uint32_t key = 0;
    for (const char c : word)
        key = (key << 8) | static_cast<unsigned char>(c);
    return key;
}

constexpr Operator op(std::string_view name, uint8_t least, uint8_t most) {
    return {keyOf(name), least, most};
}
constexpr Operator op(std::string_view name, uint8_t operands) {
    return op(name, operands, operands);
}

// Every operator of page content with its operands. A colour takes one to
// four components (sc, SC), or up to 32 and a pattern's name (scn, SCN).
// BI, ID and EI frame an inline image, read apart; BX and EX a section whose
// unknown operators readers skip.
constexpr auto kOperators = [] {
    std::array<Operator, 73> table = {{
        op("\"", 3),  op("'", 1),     op("B", 0),       op("B*", 0),      op("BDC", 2), op("BI", 0),
        op("BMC", 1), op("BT", 0),    op("BX", 0),      op("CS", 1),      op("DP", 2),  op("Do", 1),
        op("EI", 0),  op("EMC", 0),   op("ET", 0),      op("EX", 0),      op("F", 0),   op("G", 1),
        op("ID", 0),  op("J", 1),     op("K", 4),       op("M", 1),       op("MP", 1),  op("Q", 0),
        op("RG", 3),  op("S", 0),     op("SC", 1, 4),   op("SCN", 1, 33), op("T*", 0),  op("TD", 2),
        op("TJ", 1),  op("TL", 1),    op("Tc", 1),      op("Td", 2),      op("Tf", 2),  op("Tj", 1),
        op("Tm", 6),  op("Tr", 1),    op("Ts", 1),      op("Tw", 1),      op("Tz", 1),  op("W", 0),
        op("W*", 0),  op("b", 0),     op("b*", 0),      op("c", 6),       op("cm", 6),  op("cs", 1),
        op("d", 2),   op("d0", 2),    op("d1", 6),      op("f", 0),       op("f*", 0),  op("g", 1),
        op("gs", 1),  op("h", 0),     op("i", 1),       op("j", 1),       op("k", 4),   op("l", 2),
        op("m", 2),   op("n", 0),     op("q", 0),       op("re", 4),      op("rg", 3),  op("ri", 1),
        op("s", 0),   op("sc", 1, 4), op("scn", 1, 33), op("sh", 1),      op("v", 4),   op("w", 1),
        op("y", 4),
    }};
    std::sort(table.begin(), table.end(),
              [](const Operator& a, const Operator& b) { return a.key < b.key; });
    return table;
}();
// Sorted, an entry left out of the list would come first, with no letters.
static_assert(kOperators.front().key != 0);

const Operator* findOperator(const std::string& word) {
    const uint32_t key = keyOf(word);
    const auto at = std::lower_bound(kOperators.begin(), kOperators.end(), key,
                                     [](const Operator& o, uint32_t k) { return o.key < k; });
    return at != kOperators.end() && at->key == key && key != 0 ? &*at : nullptr;
}

constexpr uint32_t kSave = keyOf("q"), kRestore = keyOf("Q"), kBeginImage = keyOf("BI"),
                   kImageData = keyOf("ID"), kEndImage = keyOf("EI"),
                   kBeginCompatibility = keyOf("BX"), kEndCompatibility = keyOf("EX"),
                   kFont = keyOf("Tf");

// The kind of resource that an operator's first operand names, if any.
std::optional<PdfResourceKind> namedKind(uint32_t key) {
    switch (key) {
    case keyOf("Do"):
        return PdfResourceKind::XObject;
    case keyOf("Tf"):
        return PdfResourceKind::Font;
    case keyOf("gs"):
        return PdfResourceKind::ExtGState;
    case keyOf("sh"):
        return PdfResourceKind::Shading;
    case keyOf("cs"):
    case keyOf("CS"):
        return PdfResourceKind::ColorSpace;
    default:
        return std::nullopt;
    }
}

// Whether the operator shows text, in the font chosen last.
constexpr bool showsText(uint32_t key) {
    return key == keyOf("Tj") || key == keyOf("TJ") || key == keyOf("'") || key == keyOf("\"");
}

// Colour spaces that readers know by their name alone.
bool isDeviceSpace(const std::string& name) {
    return name == "/DeviceGray" || name == "/DeviceRGB" || name == "/DeviceCMYK" ||
           name == "/Pattern";
}

// Reads a page's content token by token, as qpdf's content filter does:
// follows the depth of the graphics-state stack, whether every operator
// has the operands it takes and the content ends between two objects, and
// the resources its operators name.
class ContentReader {
public:
    void handleToken(const QPDFTokenizer::Token& token) {
        switch (token.getType()) {
        case QPDFTokenizer::tt_array_open:
        case QPDFTokenizer::tt_dict_open:
            operand();
            ++open_;
            break;
        case QPDFTokenizer::tt_array_close:
        case QPDFTokenizer::tt_dict_close:
            if (open_ == 0)
                unknown(); // a reader takes it for an operator
            open_ = std::max(open_ - 1, 0);
            break;
        case QPDFTokenizer::tt_word:
            word(token.getValue());
            break;
        case QPDFTokenizer::tt_name:
            operand(&token);
            break;
        case QPDFTokenizer::tt_inline_image:
            break; // read after its ID, before its EI
        case QPDFTokenizer::tt_bad:
            // A token cut off by the end (a string, a hexadecimal string, an
            // inline image's data) or holding what it cannot hold.
            sound_ = false;
            break;
        case QPDFTokenizer::tt_brace_open:
        case QPDFTokenizer::tt_brace_close:
            unknown();
            break;
        default:
            operand();
            break;
        }
    }
    void endUnread() { unread_ = true; }
    PdfStateBalance balance() {
        const bool ended = open_ == 0 && operands_ == 0 && image_ == Image::None;
        std::sort(drawn_.begin(), drawn_.end());
        drawn_.erase(std::unique(drawn_.begin(), drawn_.end()), drawn_.end());
        return {lowest_, depth_, !unread_ && sound_ && ended, std::move(drawn_)};
    }

private:
    enum class Image { None, Entries, Data };

    // An operand of the next operator; `name` when it is a name, kept when it
    // is the first.
    void operand(const QPDFTokenizer::Token* name = nullptr) {
        if (open_ != 0 || image_ != Image::None)
            return;
        if (operands_++ == 0) {
            named_ = name != nullptr;
            if (named_)
                firstName_ = name->getValue();
        }
    }

    void unknown() {
        if (compatibility_ == 0)
            sound_ = false;
        operands_ = 0;
    }

    void word(const std::string& text) {
        const Operator* found = findOperator(text);
        // The letters q and Q count wherever they stand, as they always have.
        if (found && found->key == kSave)
            ++depth_;
        else if (found && found->key == kRestore)
            lowest_ = std::min(lowest_, --depth_);
        if (open_ > 0)
            return;
        if (!found)
            return unknown();
        if (!image(found->key))
            return;
        followFont(found->key);
        if (operands_ < found->least || operands_ > found->most)
            sound_ = false;
        else
            noteDrawn(found->key);
        if (found->key == kBeginCompatibility)
            ++compatibility_;
        else if (found->key == kEndCompatibility)
            compatibility_ = std::max(compatibility_ - 1, 0);
        operands_ = 0;
    }

    // Follows an inline image: BI, its entries, ID, its data (a token of its
    // own), EI. False for the words among its entries, which are no
    // operators.
    bool image(uint32_t key) {
        if (image_ == Image::Entries) {
            if (key == kImageData)
                image_ = Image::Data;
            return false;
        }
        // Data without entries, an end without data, data without an end.
        if (key == kImageData || (key == kEndImage) != (image_ == Image::Data))
            sound_ = false;
        image_ = key == kBeginImage ? Image::Entries : Image::None;
        return true;
    }

    // The font is part of the graphics state: a restore brings back the one
    // chosen before its save, and one with no save to restore changes
    // nothing, as readers draw it. Readers save and restore with operands
    // too many, so the operands are not looked at.
    void followFont(uint32_t key) {
        if (key == kSave) {
            fonts_.push_back(font_);
        } else if (key == kRestore && !fonts_.empty()) {
            font_ = std::move(fonts_.back());
            fonts_.pop_back();
        }
    }

    // Notes the resource that the operator `key`, with the operands it
    // takes, draws by name. A font chosen draws only once text is shown in
    // it.
    void noteDrawn(uint32_t key) {
        if (showsText(key) && !font_.empty()) {
            note(PdfResourceKind::Font, font_);
            font_.clear(); // noted once until another is chosen
            return;
        }
        const std::optional<PdfResourceKind> kind = namedKind(key);
        if (!kind || !named_)
            return;
        if (key == kFont)
            font_ = firstName_;
        else if (*kind != PdfResourceKind::ColorSpace || !isDeviceSpace(firstName_))
            note(*kind, firstName_);
    }

    void note(PdfResourceKind kind, const std::string& name) {
        // Content mostly draws the same name again and again (a font chosen
        // for every line): those repeats are not kept.
        if (drawn_.empty() || drawn_.back().kind != kind || drawn_.back().name != name)
            drawn_.push_back({kind, name});
    }

    int depth_ = 0;
    int lowest_ = 0;
    int open_ = 0;          // arrays and dictionaries begun and not ended
    int operands_ = 0;      // operands read since the last operator
    int compatibility_ = 0; // BX sections begun and not ended
    Image image_ = Image::None;
    bool sound_ = true;
    bool unread_ = false;
    bool named_ = false;             // the first operand since the last operator is a name
    std::string firstName_;          // that name
    std::string font_;               // the font chosen last, until text is shown in it
    std::vector<std::string> fonts_; // font_ as each save still open found it
    std::vector<PdfDrawnName> drawn_;
};

} // namespace

PdfStateBalance PdfContentStateBalance(const std::string& content) {
    // As qpdf's content filter reads content: tokens to the end, an inline
    // image's data read whole after its ID.
    ContentReader counter;
    try {
        auto input = std::make_shared<BufferInputSource>("content", content);
        QPDFTokenizer tokenizer;
        tokenizer.allowEOF();
        for (;;) {
            const QPDFTokenizer::Token token = tokenizer.readToken(input, "content", true);
            if (token.getType() == QPDFTokenizer::tt_eof)
                break;
            counter.handleToken(token);
            if (token.getType() == QPDFTokenizer::tt_word && token.getValue() == "ID") {
                char space = ' ';
                input->read(&space, 1);
                tokenizer.expectInlineImage(input);
            }
        }
    } catch (const std::exception& e) {
        qCDebug(lcPdf) << "Page content could not be read through:" << e.what();
        counter.endUnread();
    }
    return counter.balance();
}

std::pair<std::string, std::string> PdfIsolatingOperators(const PdfStateBalance& balance) {
    // Enough saves before the content that its extra restores never reach
    // the page's initial state, and after it as many restores as leave the
    // stack where it started: whatever the content does or leaves on (a
    // transformation, a clip, a colour), what comes after is drawn in the
    // page's initial graphics state.
    const int saves = 1 - std::min(balance.lowest, 0);
    const int restores = std::max(saves + balance.final, 0);
    std::string before, after = "\n";
    for (int i = 0; i < saves; ++i)
        before += "q\n";
    for (int i = 0; i < restores; ++i)
        after += "Q\n";
    return {before, after};
}

} // namespace platform

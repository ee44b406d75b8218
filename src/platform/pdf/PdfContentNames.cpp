#include "platform/pdf/PdfContentNames.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace platform {

namespace {

const char* keyOf(PdfResourceKind kind) {
    switch (kind) {
    case PdfResourceKind::XObject:
        return "/XObject";
    case PdfResourceKind::Font:
        return "/Font";
    case PdfResourceKind::ExtGState:
        return "/ExtGState";
    case PdfResourceKind::Shading:
        return "/Shading";
    case PdfResourceKind::ColorSpace:
        return "/ColorSpace";
    }
    return "";
}

// Whether `object`, named in the resources, is what `kind` draws: a stream
// for a picture or form, a dictionary for a font or a graphics state, either
// for a shading, a name or an array for a colour space. A reference to no
// object reads as null, and is none of them.
bool isOfKind(QPDFObjectHandle object, PdfResourceKind kind) {
    switch (kind) {
    case PdfResourceKind::XObject:
        return object.isStream();
    case PdfResourceKind::Font:
    case PdfResourceKind::ExtGState:
        return object.isDictionary();
    case PdfResourceKind::Shading:
        return object.isDictionary() || object.isStream();
    case PdfResourceKind::ColorSpace:
        return object.isName() || object.isArray();
    }
    return false;
}

// Whether the resources hold `name` as a `kind`.
bool holds(QPDFObjectHandle resources, PdfResourceKind kind, const std::string& name) {
    QPDFObjectHandle named =
        resources.isDictionary() ? resources.getKey(keyOf(kind)) : QPDFObjectHandle::newNull();
    return named.isDictionary() && isOfKind(named.getKey(name), kind);
}

// Collects the operands of each operator and, at Do and Tf, looks their
// name up in the resources: a picture or form drawn, or text shown in a
// font, that the resources do not hold.
class NamesLooked : public QPDFObjectHandle::ParserCallbacks {
public:
    explicit NamesLooked(QPDFObjectHandle resources) : resources_(resources) {}

    bool lacking() const { return lacking_; }

    void handleObject(QPDFObjectHandle object) override {
        if (!object.isOperator()) {
            operands_.push_back(object);
            return;
        }
        const std::string op = object.getOperatorValue();
        if (op == "Do" && !operands_.empty())
            lacking_ = lacking_ || !held(PdfResourceKind::XObject, operands_.back());
        else if (op == "Tf" && operands_.size() >= 2)
            fontLacked_ = !held(PdfResourceKind::Font, operands_[operands_.size() - 2]);
        else if (op == "Tj" || op == "TJ" || op == "'" || op == "\"")
            lacking_ = lacking_ || fontLacked_; // a font chosen draws only when text is shown
        else if (op == "q")
            saved_.push_back(fontLacked_);
        else if (op == "Q" && !saved_.empty()) {
            // The font is part of the graphics state: the one chosen before
            // the save is back.
            fontLacked_ = saved_.back();
            saved_.pop_back();
        }
        operands_.clear();
    }

    void handleEOF() override {}

private:
    // Whether the resources hold `name` (a name operand) as a `kind`.
    bool held(PdfResourceKind kind, QPDFObjectHandle name) {
        if (!name.isName())
            return true; // no name: the content's own fault, not the resources'
        return holds(resources_, kind, name.getName());
    }

    QPDFObjectHandle resources_;
    std::vector<QPDFObjectHandle> operands_;
    bool fontLacked_ = false; // the font chosen last is not held
    std::vector<bool> saved_; // fontLacked_ as each save still open found it
    bool lacking_ = false;
};

} // namespace

bool PdfContentNamesWhatItLacks(QPDFObjectHandle page, QPDFObjectHandle resources) {
    if (!page.isDictionary() || page.getKey("/Contents").isNull())
        return false;
    NamesLooked names(resources);
    try {
        QPDFPageObjectHelper(page).parseContents(&names);
    } catch (const std::exception&) {
        return false;
    }
    return names.lacking();
}

bool PdfResourcesLack(QPDFObjectHandle resources, const std::vector<PdfDrawnName>& drawn) {
    return std::any_of(drawn.begin(), drawn.end(), [&](const PdfDrawnName& name) {
        return !holds(resources, name.kind, name.name);
    });
}

} // namespace platform

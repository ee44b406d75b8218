#include "platform/pdf/PdfContentNames.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <exception>
#include <string>
#include <vector>

namespace platform {

namespace {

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
            lacking_ = lacking_ || !held("/XObject", operands_.back());
        else if (op == "Tf" && operands_.size() >= 2)
            fontLacked_ = !held("/Font", operands_[operands_.size() - 2]);
        else if (op == "Tj" || op == "TJ" || op == "'" || op == "\"")
            lacking_ = lacking_ || fontLacked_; // a font chosen draws only when text is shown
        operands_.clear();
    }

    void handleEOF() override {}

private:
    // Whether the resources hold `name` (a name operand) as a `kind`.
    bool held(const char* kind, QPDFObjectHandle name) {
        if (!name.isName())
            return true; // no name: the content's own fault, not the resources'
        QPDFObjectHandle named =
            resources_.isDictionary() ? resources_.getKey(kind) : QPDFObjectHandle::newNull();
        return named.isDictionary() && !named.getKey(name.getName()).isNull();
    }

    QPDFObjectHandle resources_;
    std::vector<QPDFObjectHandle> operands_;
    bool fontLacked_ = false; // the font chosen last is not held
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

} // namespace platform

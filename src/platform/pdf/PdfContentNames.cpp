#include "platform/pdf/PdfContentNames.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <exception>
#include <string>
#include <vector>

namespace platform {

namespace {

// Collects the operands of each operator and, at Do and Tf, looks their
// name up in the resources.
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
            look("/XObject", operands_.back());
        else if (op == "Tf" && operands_.size() >= 2)
            look("/Font", operands_[operands_.size() - 2]);
        operands_.clear();
    }

    void handleEOF() override {}

private:
    void look(const char* kind, QPDFObjectHandle name) {
        if (!name.isName())
            return;
        QPDFObjectHandle named =
            resources_.isDictionary() ? resources_.getKey(kind) : QPDFObjectHandle::newNull();
        QPDFObjectHandle held =
            named.isDictionary() ? named.getKey(name.getName()) : QPDFObjectHandle::newNull();
        if (held.isNull())
            lacking_ = true;
    }

    QPDFObjectHandle resources_;
    std::vector<QPDFObjectHandle> operands_;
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

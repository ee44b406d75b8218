#pragma once

// Sets a variable for the length of a scope and gives it back its value on
// every way out of the scope, an exception included. A preference changed only
// for one run (the sounds of a command-line run) is therefore never saved
// with the temporary value.

#include <utility>

template <typename T> class ScopedValue {
public:
    ScopedValue(T& variable, T temporary) : variable_(variable), saved_(variable) {
        variable_ = std::move(temporary);
    }
    ~ScopedValue() { variable_ = std::move(saved_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable_;
    T saved_;
};

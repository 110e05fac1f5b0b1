// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Quenfor developers
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace quenfor {

// Every error a command can raise. what() is the exact text the general error
// handler shows (before the full-stop rule of MensajeError).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A typed text that is not an integer or a real.
class EConvertError : public Error {
public:
    using Error::Error;
};

class EMathError : public Error {
public:
    using Error::Error;
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// A failed open, read, write or close; the text comes from the system's error.
class EInOutError : public Error {
public:
    explicit EInOutError(int errorCode);
    // A failure whose cause the program words itself.
    EInOutError(int errorCode, const std::string& texto) : Error(texto), errorCode_(errorCode) {}
    int errorCode() const { return errorCode_; }

private:
    int errorCode_;
};

// A solution file that cannot be created: "Cannot create file "path". reason".
class ECreateError : public Error {
public:
    using Error::Error;
};

// Input the program refuses on its own account (a number of states outside
// 1 … 100, a state outside the sheet); the text is Spanish and user-facing.
class EEntradaNoValida : public Error {
public:
    using Error::Error;
};

// The user cancelled a long computation.
class ECancelado : public Error {
public:
    ECancelado() : Error("Cancelado") {}
};

// The text for an I/O error code (errno value): the platform's four texts,
// otherwise "I/O error N: " and the cause in words.
std::string TextoErrorES(int errorCode);

// A user's text as a message quotes it: at most kMaxCitado characters, then
// "…", and a NUL byte shown as "␀" so the quote never looks shorter than the
// text.
constexpr std::size_t kMaxCitado = 60;
std::string Citar(const std::string& texto);

// The general error handler's rule: a full stop is appended when the text's
// last character has a code above that of ".". Running out of memory (the
// library's own text) is told in words first.
std::string MensajeError(const std::string& texto);

} // namespace quenfor

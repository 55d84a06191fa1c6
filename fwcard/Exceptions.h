#pragma once

// The card writer reports its failures by exceptions of its own classes, whose Russian message the program
// shows as it stands in an error box: the command that raised one ends there, and nothing is written.

#include <stdexcept>
#include <string>

namespace fwcard {

// The base of every error the card writer shows with its message alone.
class ECardWriterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not a number where one is expected (a HEX record, a device list value).
class EConvertError : public ECardWriterError {
public:
    using ECardWriterError::ECardWriterError;
};

// A file that cannot be opened, read or written.
class EFileStreamError : public ECardWriterError {
public:
    using ECardWriterError::ECardWriterError;
};

// Data of a firmware image outside the device's memory window.
class ENotInWindow : public ECardWriterError {
public:
    using ECardWriterError::ECardWriterError;
};

// The base of the card file's errors.
class ErgdException : public ECardWriterError {
public:
    using ECardWriterError::ECardWriterError;
};

// The card file's header page is not valid, or its record chain is broken.
class EInvalidFormat : public ErgdException {
public:
    using ErgdException::ErgdException;
};

// The extended section has no room for the record.
class EOutOfSpace : public ErgdException {
public:
    using ErgdException::ErgdException;
};

} // namespace fwcard

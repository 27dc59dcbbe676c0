#pragma once
// The input cannot be read on: the system refuses the bytes, they are not what
// their kind says (a broken workbook, a byte outside the encoding), or a record
// is too long to be anything but a broken file. Whatever reads an input throws
// it: the CSV reader, the encodings, the workbook readers, the programs.

#include <string>
#include <utility>
#include <vector>

#include "phrased.h"

namespace curve {

class InputError : public PhrasedError {
public:
    // Which hint a byte outside the input's encoding comes with; what resolves it
    // is another encoding, which each program names as its own setting.
    enum class Kind {
        Unreadable,          // any other fault
        NotInEncoding,       // a byte another encoding may read
        NotInEncodingAsked,  // ... of the encoding the settings ask for
        NotInUtf8AfterValid, // UTF-8 up to there: GB18030 reads it, UTF-8 stops there
        WesternDegreeByte,   // a byte B0, the ° of Windows-1252: read as Windows-1252
    };
    using PhrasedError::PhrasedError;
    InputError(Kind kind, std::string pattern, std::vector<std::string> arguments)
        : PhrasedError(std::move(pattern), std::move(arguments)), kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_ = Kind::Unreadable;
};

} // namespace curve

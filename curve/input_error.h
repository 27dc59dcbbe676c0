#pragma once
// The input cannot be read on: the system refuses the bytes, they are not what
// their kind says (a broken workbook, a byte outside the encoding), or a record
// is too long to be anything but a broken file. Whatever reads an input throws
// it: the CSV reader, the encodings, the workbook readers, the programs.

#include "phrased.h"

namespace curve {

class InputError : public PhrasedError {
public:
    using PhrasedError::PhrasedError;
};

} // namespace curve

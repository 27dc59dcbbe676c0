#pragma once
// The output cannot be written: the system refuses the bytes, the disk is full,
// a workbook cannot hold what it is given. Whatever writes an output throws it:
// the CSV writer, the encodings, the workbook writer, the safe output.

#include "phrased.h"

namespace curve {

class OutputError : public PhrasedError {
public:
    using PhrasedError::PhrasedError;
};

} // namespace curve

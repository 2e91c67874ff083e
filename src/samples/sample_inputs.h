#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "colour/colour_coordinates.h"

namespace vexa {

// The inputs a sample needs, in the order Calculate checks and reads them.
// The sample's name is not among them: it may be empty.
enum class SampleField : int { Pathlength, A450, A520, A570, A630 };
inline constexpr int kSampleFieldCount = 5;

// The texts typed for the needed inputs, indexed by SampleField.
using SampleInputTexts = std::array<std::string, kSampleFieldCount>;

// The needed inputs as numbers: the pathlength in mm and the absorbances.
struct SampleReadings {
    std::int32_t pathlength = 0;
    Absorbances absorbances;
};

// A needed input that is empty or does not read as a number. what() is
// the fault as the user sees it: "no value" for an empty input, otherwise
// the conversion's text ("'2.5' is not a valid integer value").
class SampleInputError : public std::runtime_error {
public:
    SampleInputError(SampleField field, bool missing, const std::string& message);

    SampleField field() const { return field_; }
    int fieldIndex() const { return static_cast<int>(field_); }
    // The input is empty (rather than not a number).
    bool missing() const { return missing_; }

private:
    SampleField field_;
    bool missing_;
};

// Checks and reads the inputs as Calculate does: first every input for
// emptiness (a text of spaces is not empty), pathlength first and then the
// absorbances from 450 nm on; only then converts them in the same order, the
// pathlength as a whole number and the absorbances with `decimalSeparator`.
// So the first fault reported is the first empty input, or, when none is
// empty, the first text that does not convert. Throws SampleInputError.
SampleReadings readSampleInputs(const SampleInputTexts& texts, char32_t decimalSeparator);

} // namespace vexa

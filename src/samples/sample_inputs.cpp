#include "samples/sample_inputs.h"

#include "numbers/number_reading.h"

namespace vexa {

SampleInputError::SampleInputError(SampleField field, bool missing, const std::string& message)
    : std::runtime_error(message), field_(field), missing_(missing)
{
}

SampleReadings readSampleInputs(const SampleInputTexts& texts, char32_t decimalSeparator)
{
    for (int i = 0; i < kSampleFieldCount; ++i)
        if (texts[i].empty())
            throw SampleInputError(static_cast<SampleField>(i), true, "no value");

    auto field = SampleField::Pathlength; // the input being converted, for the error
    try {
        SampleReadings readings;
        readings.pathlength = readInteger(texts[0]);
        double* values[] = {&readings.absorbances.a450, &readings.absorbances.a520, &readings.absorbances.a570,
                            &readings.absorbances.a630};
        for (int i = 1; i < kSampleFieldCount; ++i) {
            field = static_cast<SampleField>(i);
            *values[i - 1] = readReal(texts[i], decimalSeparator);
        }
        return readings;
    } catch (const ConversionError& e) {
        throw SampleInputError(field, false, e.what());
    }
}

} // namespace vexa

#pragma once

// Records as the window makes them, for the journal's tests.

#include <string>

#include "colour/colour_coordinates.h"
#include "colour/method_version.h"
#include "journal/journal_record.h"

namespace vexa::test {

inline JournalRecord sampleRecord(const std::string& name, double a450 = 0.5)
{
    JournalRecord record = newJournalRecord(JournalKind::Sample, JournalSource::Window);
    record.method = JournalMethod::Quick;
    record.methodVersion = kQuickMethodVersion;
    record.nameTyped = name;
    record.name = name;
    record.wine = "Red, Rosé";
    record.pathlengthText = "2";
    record.pathlength = 2;
    record.absorbanceTexts = {std::to_string(a450), "0.6", "0.4", "0.2"};
    record.absorbances = {a450, 0.6, 0.4, 0.2};
    record.colour = computeColourCoordinates(record.absorbances, 2, 2);
    record.cellTexts = {"42.292", "37.023", "33.550", "67.3", "24.31", "18.96", "22.99", "7.90"};
    record.row = 1;
    return record;
}

} // namespace vexa::test

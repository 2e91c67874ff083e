#pragma once

// One record of the journal of readings: a sample as it was computed, with
// everything needed to show how its figures were obtained, or an event that
// changes what results mean (the grid cleared, a file opened, saved or
// printed).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "colour/colour_coordinates.h"
#include "journal/sha256.h"

namespace vexa {

enum class JournalKind { Sample, Clear, Open, Save, Print };

// Where a record comes from.
enum class JournalSource { Window, Batch };

// The method that computed a sample: the four-wavelength method, or the CIE
// sums over a whole spectrum.
enum class JournalMethod { Quick, Reference };

struct JournalRecord {
    // Filled by newJournalRecord().
    std::string id;   // a random UUID, so that journals of several stations merge
    std::string time; // local time with its offset: 2026-12-13T09:15:01.123+01:00
    std::string user;
    std::string host;
    std::string programVersion;
    JournalKind kind = JournalKind::Sample;
    JournalSource source = JournalSource::Window;

    // A sample.
    JournalMethod method = JournalMethod::Quick;
    int methodVersion = 0;
    std::string nameTyped; // as typed
    std::string name;      // as entered in the grid, with its number when numbering is on
    std::string wine;      // as given: the window's "Red, Rosé", or a file's field
    std::string pathlengthText;
    std::int32_t pathlength = 0;
    std::array<std::string, 4> absorbanceTexts; // 450, 520, 570, 630 nm, as typed
    Absorbances absorbances;                    // as read
    ColourCoordinates colour;                   // full precision
    std::array<std::string, 8> cellTexts;       // X, Y, Z, L*, C*, h, a*, b* as the grid showed them
    std::int32_t row = 0;                       // grid row, or the line of a batch input

    // The file a sample was read from (batch) or an event's file; for a
    // print, the PDF file or the printer.
    std::string file;
    std::string fileSha256;
    std::string filePart; // where in the file: a column or block of a scan file
    std::string rows;     // an event's grid rows: "1-12", or empty for none

    // Filled when the record is appended.
    std::int64_t seq = 0; // its place in the journal, from 1
    Sha256Digest previousHash{};
    Sha256Digest hash{};
};

const char* journalKindName(JournalKind kind); // "sample", "clear", "open", "save", "print"
std::optional<JournalKind> journalKindOf(const std::string& name);
const char* journalSourceName(JournalSource source); // "window", "batch"
const char* journalMethodName(JournalMethod method); // "quick", "reference"

// A record of the kind from the source, with a new id, the time now, the
// user, the host and the program's version.
JournalRecord newJournalRecord(JournalKind kind, JournalSource source);

// The record as text, every field in a fixed order and each one preceded
// by its length, so that no two records share a text. Numbers are written
// with the fewest digits that read back as the same double. The previous
// record's hash is part of it; the record's own hash is not.
std::string canonicalText(const JournalRecord& record);

// SHA-256 of the canonical text.
Sha256Digest recordHash(const JournalRecord& record);

// The rows of a grid from `first` to `last` as a record names them: "3",
// "1-12", or empty when there are none.
std::string rowRange(std::int32_t first, std::int32_t last);

// Shortest text that reads back as the same double, with a point.
std::string exactNumberText(double value);

} // namespace vexa

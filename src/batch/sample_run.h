#pragma once

#include <functional>
#include <string>

#include "batch/csv_reader.h"
#include "batch/sample_rows.h"

namespace vexa {

// Takes computed samples one at a time, in file order.
class SampleSink {
public:
    virtual ~SampleSink() = default;
    virtual void add(const Sample& sample) = 0;
    // A row that could not be computed; `name` is its name field, if any.
    virtual void addFailure(const std::string& name, const RowError& error) = 0;
};

// Passes every sample on to another sink and then to an observer (the
// journal of readings), failures only to the sink.
class ObservedSampleSink : public SampleSink {
public:
    ObservedSampleSink(SampleSink& sink, std::function<void(const Sample&)> observer)
        : sink_(sink), observer_(std::move(observer))
    {
    }
    void add(const Sample& sample) override
    {
        sink_.add(sample);
        if (observer_)
            observer_(sample);
    }
    void addFailure(const std::string& name, const RowError& error) override { sink_.addFailure(name, error); }

private:
    SampleSink& sink_;
    std::function<void(const Sample&)> observer_;
};

struct RunSummary {
    long samples = 0;
    long failures = 0;
    long wideSpreads = 0; // samples whose replicates spread beyond --max-spread
};

// Computes every sample row of a sample file, streaming: each row goes to
// the sink as soon as it is read. Empty rows are skipped. The first faulty
// row throws its RowError, unless `keepGoing`: then it goes to the sink's
// addFailure() and to `report`, and the run goes on.
// Throws BatchError for a header without the needed columns.
RunSummary computeSamples(CsvReader& reader, SampleSink& sink, bool keepGoing,
                          const std::function<void(const RowError&)>& report);

} // namespace vexa

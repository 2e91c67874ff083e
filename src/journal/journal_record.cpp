#include "journal/journal_record.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <random>
#include <unistd.h>

#include "common/version.h"

namespace vexa {

namespace {

std::string newUuid()
{
    // Seeded once from the system's entropy: a UUID a record, with no
    // system call each time.
    static std::mt19937_64 engine = [] {
        std::random_device random;
        std::seed_seq seed{random(), random(), random(), random(), random(), random(), random(), random()};
        return std::mt19937_64(seed);
    }();
    std::array<unsigned char, 16> bytes;
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        const std::uint64_t word = engine();
        for (std::size_t j = 0; j < 8; ++j)
            bytes[i + j] = static_cast<unsigned char>(word >> (8 * j));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

std::string localTimeNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    const long offset = local.tm_gmtoff / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis),
                  offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return text;
}

std::string userName()
{
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name)
        return entry->pw_name;
    return std::to_string(::geteuid());
}

std::string hostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

void addField(std::string& text, std::string_view field)
{
    text += std::to_string(field.size());
    text += ':';
    text += field;
    text += '\n';
}

} // namespace

const char* journalKindName(JournalKind kind)
{
    switch (kind) {
    case JournalKind::Sample:
        return "sample";
    case JournalKind::Clear:
        return "clear";
    case JournalKind::Open:
        return "open";
    case JournalKind::Save:
        return "save";
    case JournalKind::Print:
        return "print";
    }
    return "";
}

std::optional<JournalKind> journalKindOf(const std::string& name)
{
    for (JournalKind kind :
         {JournalKind::Sample, JournalKind::Clear, JournalKind::Open, JournalKind::Save, JournalKind::Print})
        if (name == journalKindName(kind))
            return kind;
    return std::nullopt;
}

const char* journalSourceName(JournalSource source)
{
    return source == JournalSource::Window ? "window" : "batch";
}

const char* journalMethodName(JournalMethod method)
{
    return method == JournalMethod::Quick ? "quick" : "reference";
}

JournalRecord newJournalRecord(JournalKind kind, JournalSource source)
{
    JournalRecord record;
    record.id = newUuid();
    record.time = localTimeNow();
    // Looked up once: neither changes while the program runs.
    static const std::string user = userName();
    static const std::string host = hostName();
    record.user = user;
    record.host = host;
    record.programVersion = VEXA_VERSION;
    record.kind = kind;
    record.source = source;
    return record;
}

std::string exactNumberText(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string canonicalText(const JournalRecord& r)
{
    std::string text;
    text.reserve(512);
    addField(text, std::to_string(r.seq));
    addField(text, r.id);
    addField(text, r.time);
    addField(text, journalKindName(r.kind));
    addField(text, journalSourceName(r.source));
    addField(text, r.user);
    addField(text, r.host);
    addField(text, r.programVersion);
    if (r.kind == JournalKind::Sample) {
        addField(text, journalMethodName(r.method));
        addField(text, std::to_string(r.methodVersion));
        addField(text, r.nameTyped);
        addField(text, r.name);
        addField(text, r.wine);
        addField(text, r.pathlengthText);
        addField(text, std::to_string(r.pathlength));
        for (const std::string& typed : r.absorbanceTexts)
            addField(text, typed);
        for (double value : {r.absorbances.a450, r.absorbances.a520, r.absorbances.a570, r.absorbances.a630})
            addField(text, exactNumberText(value));
        const ColourCoordinates& c = r.colour;
        for (double value : {c.X, c.Y, c.Z, c.L, c.a, c.b, c.C, c.h})
            addField(text, exactNumberText(value));
        for (const std::string& cell : r.cellTexts)
            addField(text, cell);
        addField(text, std::to_string(r.row));
    }
    addField(text, r.file);
    addField(text, r.fileSha256);
    addField(text, r.filePart);
    addField(text, r.rows);
    addField(text, hexText(r.previousHash));
    return text;
}

Sha256Digest recordHash(const JournalRecord& record)
{
    return sha256(canonicalText(record));
}

std::string rowRange(std::int32_t first, std::int32_t last)
{
    if (last < first)
        return {};
    if (first == last)
        return std::to_string(first);
    return std::to_string(first) + "-" + std::to_string(last);
}

} // namespace vexa

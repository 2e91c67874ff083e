#include "journal/sqlite_journal.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "fileio/file_error.h"
#include "fileio/file_names.h"
#include "fileio/private_folder.h"

namespace vexa {

namespace fs = std::filesystem;

namespace {

// Raise with every change of the table; an older program then refuses a
// newer journal instead of misreading it.
constexpr int kSchemaVersion = 1;

constexpr const char* kSchema = R"(
CREATE TABLE records (
  seq INTEGER PRIMARY KEY,
  id TEXT NOT NULL,
  time TEXT NOT NULL,
  kind TEXT NOT NULL,
  source TEXT NOT NULL,
  user TEXT, host TEXT, version TEXT,
  method TEXT, method_version INTEGER,
  name_typed TEXT, name TEXT, wine TEXT,
  pathlength_text TEXT, pathlength INTEGER,
  a450_text TEXT, a520_text TEXT, a570_text TEXT, a630_text TEXT,
  a450 REAL, a520 REAL, a570 REAL, a630 REAL,
  x REAL, y REAL, z REAL, l REAL, a REAL, b REAL, c REAL, h REAL,
  cells TEXT,
  grid_row INTEGER,
  file TEXT, file_sha256 TEXT, file_part TEXT, rows TEXT,
  previous_hash BLOB NOT NULL,
  hash BLOB NOT NULL);
CREATE INDEX records_time ON records(time);
)";

constexpr const char* kColumns =
    "seq, id, time, kind, source, user, host, version, method, method_version, name_typed, name, wine, "
    "pathlength_text, pathlength, a450_text, a520_text, a570_text, a630_text, a450, a520, a570, a630, "
    "x, y, z, l, a, b, c, h, cells, grid_row, file, file_sha256, file_part, rows, previous_hash, hash";
constexpr int kColumnCount = 39;

// The eight cell texts are kept as one field, separated by a character no
// cell text of a computed sample holds.
constexpr char kCellSeparator = '\x1f';

std::string joinCells(const std::array<std::string, 8>& cells)
{
    std::string joined;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            joined += kCellSeparator;
        joined += cells[i];
    }
    return joined;
}

std::array<std::string, 8> splitCells(const std::string& joined)
{
    std::array<std::string, 8> cells;
    std::size_t cell = 0;
    for (char c : joined) {
        if (c == kCellSeparator && cell + 1 < cells.size())
            ++cell;
        else
            cells[cell] += c;
    }
    return cells;
}

std::string sqliteMessage(sqlite3* db)
{
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// A prepared statement, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK)
            throw JournalError(sqliteMessage(db));
    }
    // A statement kept prepared by its owner, prepared here the first time;
    // reset for another run.
    Statement(sqlite3* db, sqlite3_stmt*& kept, const std::string& sql) : db_(db), owned_(false)
    {
        if (!kept
            && sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &kept,
                                  nullptr)
                   != SQLITE_OK)
            throw JournalError(sqliteMessage(db));
        statement_ = kept;
        reset();
    }
    ~Statement()
    {
        if (owned_)
            sqlite3_finalize(statement_);
        else
            reset();
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const std::string& text)
    {
        check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }
    void bind(int index, std::int64_t value) { check(sqlite3_bind_int64(statement_, index, value)); }
    void bind(int index, double value) { check(sqlite3_bind_double(statement_, index, value)); }
    void bind(int index, const Sha256Digest& digest)
    {
        check(sqlite3_bind_blob(statement_, index, digest.data(), static_cast<int>(digest.size()), SQLITE_TRANSIENT));
    }
    void bindNull(int index) { check(sqlite3_bind_null(statement_, index)); }
    void reset()
    {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    // True while there is a row.
    bool step()
    {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW)
            return true;
        if (result == SQLITE_DONE)
            return false;
        throw JournalError(sqliteMessage(db_));
    }

    std::string text(int column) const
    {
        const auto* text = sqlite3_column_text(statement_, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                    : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }
    Sha256Digest digest(int column) const
    {
        Sha256Digest digest{};
        const void* blob = sqlite3_column_blob(statement_, column);
        if (blob && sqlite3_column_bytes(statement_, column) == static_cast<int>(digest.size()))
            std::memcpy(digest.data(), blob, digest.size());
        return digest;
    }

private:
    void check(int result) const
    {
        if (result != SQLITE_OK)
            throw JournalError(sqliteMessage(db_));
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    bool owned_ = true;
};

void execute(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqliteMessage(db);
        sqlite3_free(error);
        throw JournalError(message);
    }
}

JournalRecord recordAt(const Statement& row, bool& knownKind)
{
    JournalRecord r;
    int i = 0;
    r.seq = row.integer(i++);
    r.id = row.text(i++);
    r.time = row.text(i++);
    const auto kind = journalKindOf(row.text(i++));
    knownKind = kind.has_value();
    r.kind = kind.value_or(JournalKind::Sample);
    r.source = row.text(i++) == journalSourceName(JournalSource::Batch) ? JournalSource::Batch : JournalSource::Window;
    r.user = row.text(i++);
    r.host = row.text(i++);
    r.programVersion = row.text(i++);
    r.method =
        row.text(i++) == journalMethodName(JournalMethod::Reference) ? JournalMethod::Reference : JournalMethod::Quick;
    r.methodVersion = static_cast<int>(row.integer(i++));
    r.nameTyped = row.text(i++);
    r.name = row.text(i++);
    r.wine = row.text(i++);
    r.pathlengthText = row.text(i++);
    r.pathlength = static_cast<std::int32_t>(row.integer(i++));
    for (std::string& typed : r.absorbanceTexts)
        typed = row.text(i++);
    for (double* value : {&r.absorbances.a450, &r.absorbances.a520, &r.absorbances.a570, &r.absorbances.a630})
        *value = row.real(i++);
    ColourCoordinates& c = r.colour;
    for (double* value : {&c.X, &c.Y, &c.Z, &c.L, &c.a, &c.b, &c.C, &c.h})
        *value = row.real(i++);
    r.cellTexts = splitCells(row.text(i++));
    r.row = static_cast<std::int32_t>(row.integer(i++));
    r.file = row.text(i++);
    r.fileSha256 = row.text(i++);
    r.filePart = row.text(i++);
    r.rows = row.text(i++);
    r.previousHash = row.digest(i++);
    r.hash = row.digest(i++);
    return r;
}

void bindRecord(Statement& insert, const JournalRecord& r)
{
    int i = 1;
    insert.bind(i++, static_cast<std::int64_t>(r.seq));
    insert.bind(i++, r.id);
    insert.bind(i++, r.time);
    insert.bind(i++, std::string(journalKindName(r.kind)));
    insert.bind(i++, std::string(journalSourceName(r.source)));
    insert.bind(i++, r.user);
    insert.bind(i++, r.host);
    insert.bind(i++, r.programVersion);
    if (r.kind == JournalKind::Sample) {
        insert.bind(i++, std::string(journalMethodName(r.method)));
        insert.bind(i++, static_cast<std::int64_t>(r.methodVersion));
        insert.bind(i++, r.nameTyped);
        insert.bind(i++, r.name);
        insert.bind(i++, r.wine);
        insert.bind(i++, r.pathlengthText);
        insert.bind(i++, static_cast<std::int64_t>(r.pathlength));
        for (const std::string& typed : r.absorbanceTexts)
            insert.bind(i++, typed);
        for (double value : {r.absorbances.a450, r.absorbances.a520, r.absorbances.a570, r.absorbances.a630})
            insert.bind(i++, value);
        const ColourCoordinates& c = r.colour;
        for (double value : {c.X, c.Y, c.Z, c.L, c.a, c.b, c.C, c.h})
            insert.bind(i++, value);
        insert.bind(i++, joinCells(r.cellTexts));
        insert.bind(i++, static_cast<std::int64_t>(r.row));
    } else {
        for (int skipped = 0; skipped < 25; ++skipped) // method to grid_row
            insert.bindNull(i++);
    }
    for (const std::string* text : {&r.file, &r.fileSha256, &r.filePart, &r.rows}) {
        if (text->empty())
            insert.bindNull(i++);
        else
            insert.bind(i++, *text);
    }
    insert.bind(i++, r.previousHash);
    insert.bind(i++, r.hash);
}

std::string datedName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string fileErrorText(const FileError& e)
{
    return e.hasOwnMessage() ? e.what() : fileErrorMessage(e.errorNumber());
}

// The journal file itself: made readable by its owner alone when missing;
// refused when it is a link, not a file or another user's.
void prepareFile(const fs::path& path)
{
    try {
        createPrivateFile(path);
    } catch (const FileError& e) {
        throw JournalError("cannot write " + path.string() + ": " + fileErrorText(e));
    }
    if (!isOwnFile(path))
        throw JournalError(path.string()
                           + " is not a file of the user's own (a link, a folder or another user's file)");
}

} // namespace

fs::path defaultJournalPath()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && fs::path(data).is_absolute())
        return fs::path(data) / "vexa" / "journal.sqlite";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "vexa" / "journal.sqlite";
}

std::string JournalCheck::message() const
{
    if (intact)
        return std::to_string(records) + (records == 1 ? " record intact" : " records intact");
    return "record " + std::to_string(seq) + " (" + id + ") " + fault;
}

SqliteJournal::SqliteJournal(fs::path path, Mode mode, Folder folder) : path_(std::move(path)), mode_(mode)
{
    if (mode_ == Mode::Record) {
        if (folder == Folder::Private) {
            try {
                makePrivateFolder(path_.parent_path().empty() ? fs::path(".") : path_.parent_path());
            } catch (const FileError& e) {
                throw JournalError(fileErrorText(e));
            }
        }
        prepareFile(path_);
    } else {
        std::error_code error;
        const fs::file_status status = fs::status(path_, error);
        if (error)
            throw JournalError("cannot read " + path_.string() + ": " + fileErrorMessage(error.value()));
        if (!fs::is_regular_file(status))
            throw JournalError(path_.string() + " is not a file");
    }
    open();
    try {
        if (damaged()) {
            if (mode_ == Mode::Read)
                throw JournalError(path_.string() + " is damaged");
            close();
            moveAside();
            prepareFile(path_);
            open();
        }
        prepareSchema();
    } catch (const JournalError& e) {
        close();
        // Every message names the journal, so that the user knows which file to look at.
        const std::string message = e.what();
        if (message.find(path_.string()) != std::string::npos)
            throw;
        throw JournalError(path_.string() + ": " + message);
    } catch (...) {
        close();
        throw;
    }
}

SqliteJournal::~SqliteJournal()
{
    close();
}

void SqliteJournal::open()
{
    const int flags = mode_ == Mode::Record ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW
                                            : SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = sqliteMessage(db_);
        close();
        throw JournalError("cannot open " + path_.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 0);
}

void SqliteJournal::close() noexcept
{
    sqlite3_finalize(lastRecord_);
    sqlite3_finalize(insert_);
    lastRecord_ = insert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteJournal::damaged()
{
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &statement, nullptr);
    std::string verdict;
    if (result == SQLITE_OK) {
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            verdict += text ? reinterpret_cast<const char*>(text) : "";
        }
        if (result == SQLITE_DONE)
            result = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    if (result == SQLITE_NOTADB || result == SQLITE_CORRUPT)
        return true;
    if (result != SQLITE_OK)
        throw JournalError("cannot read " + path_.string() + ": " + sqliteMessage(db_));
    return verdict != "ok";
}

void SqliteJournal::moveAside()
{
    const std::string stem = path_.stem().string() + "-damaged-" + datedName();
    fs::path target;
    try {
        for (int n = 1;; ++n) {
            target = path_.parent_path() / (stem + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".sqlite");
            if (renameWithoutReplacing(path_, target))
                break;
        }
        // Its write-ahead log goes with it, so that the two may still be read together.
        for (const char* suffix : {"-wal", "-shm"}) {
            const fs::path from = path_.string() + suffix;
            std::error_code error;
            if (fs::exists(fs::symlink_status(from, error)) && !renameWithoutReplacing(from, target.string() + suffix))
                removeFileName(from);
        }
    } catch (const FileError& e) {
        throw JournalError("cannot move the damaged journal " + path_.string() + " aside: " + fileErrorText(e));
    }
    movedAside_ = target;
}

void SqliteJournal::prepareSchema()
{
    int version = 0;
    {
        Statement statement(db_, "PRAGMA user_version");
        if (statement.step())
            version = static_cast<int>(statement.integer(0));
    }
    if (version > kSchemaVersion)
        throw JournalError(path_.string() + " was made by a newer VEXA");
    if (mode_ == Mode::Read) {
        if (version != kSchemaVersion)
            throw JournalError(path_.string() + " is not a journal of VEXA");
        return;
    }
    // Written ahead: a committed record survives a killed program, and a
    // power cut loses at most the last moments.
    execute(db_, "PRAGMA journal_mode=WAL");
    execute(db_, "PRAGMA synchronous=NORMAL");
    if (version == kSchemaVersion)
        return;
    execute(db_, "BEGIN IMMEDIATE");
    try {
        Statement again(db_, "PRAGMA user_version");
        if (!again.step() || again.integer(0) == 0) { // another program may have made it meanwhile
            Statement tables(db_, "SELECT count(*) FROM sqlite_schema");
            if (tables.step() && tables.integer(0) != 0)
                throw JournalError(path_.string() + " is not a journal of VEXA");
            execute(db_, kSchema);
            execute(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        }
        execute(db_, "COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteJournal::append(std::span<JournalRecord> records)
{
    if (mode_ != Mode::Record)
        throw JournalError(path_.string() + " is open for reading only");
    if (records.empty())
        return;
    // The write lock is taken first, so that the last record read below is
    // still the last one when these are added after it.
    execute(db_, "BEGIN IMMEDIATE");
    try {
        std::int64_t seq = 0;
        Sha256Digest previousHash{};
        {
            Statement last(db_, lastRecord_, "SELECT seq, hash FROM records ORDER BY seq DESC LIMIT 1");
            if (last.step()) {
                seq = last.integer(0);
                previousHash = last.digest(1);
            }
        }
        std::string sql = std::string("INSERT INTO records (") + kColumns + ") VALUES (?";
        for (int i = 1; i < kColumnCount; ++i)
            sql += ", ?";
        sql += ')';
        Statement insert(db_, insert_, sql);
        for (JournalRecord& record : records) {
            record.seq = ++seq;
            record.previousHash = previousHash;
            record.hash = recordHash(record);
            previousHash = record.hash;
            insert.reset();
            bindRecord(insert, record);
            insert.step();
        }
        execute(db_, "COMMIT");
    } catch (const JournalError& e) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw JournalError("cannot write to " + path_.string() + ": " + e.what());
    }
}

namespace {

// The WHERE clause of a query, its parameters numbered as bindQuery binds them.
std::string whereClause(const JournalQuery& query, bool paging)
{
    std::string sql = " WHERE 1";
    if (query.samples && !query.events)
        sql += " AND kind = 'sample'";
    else if (!query.samples && query.events)
        sql += " AND kind <> 'sample'";
    else if (!query.samples)
        sql += " AND 0";
    // LIKE compares ASCII letters in any case, and needs no lowered copy of
    // every text it looks at.
    const auto contains = [](const char* column, int parameter) {
        return std::string(column) + " LIKE ?" + std::to_string(parameter) + " ESCAPE '\\'";
    };
    if (!query.text.empty()) {
        sql += " AND (" + contains("name", 1) + " OR " + contains("name_typed", 1) + " OR " + contains("wine", 1)
               + " OR " + contains("file", 1) + " OR " + contains("user", 1) + " OR " + contains("host", 1) + ")";
    }
    if (!query.name.empty())
        sql += " AND (" + contains("name", 2) + " OR " + contains("name_typed", 2) + ")";
    // Times begin with their local date: every time of a day sorts after the
    // date itself and before the date followed by a 'U'.
    if (!query.fromDate.empty())
        sql += " AND time >= ?3";
    if (!query.toDate.empty())
        sql += " AND time < ?4";
    if (paging && query.seqRange)
        sql += " AND seq BETWEEN ?5 AND ?6";
    return sql;
}

// A LIKE pattern for texts that hold `part`.
std::string containing(const std::string& part)
{
    std::string pattern = "%";
    for (char c : part) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern + '%';
}

void bindQuery(Statement& statement, const JournalQuery& query, bool paging)
{
    if (!query.text.empty())
        statement.bind(1, containing(query.text));
    if (!query.name.empty())
        statement.bind(2, containing(query.name));
    if (!query.fromDate.empty())
        statement.bind(3, query.fromDate);
    if (!query.toDate.empty())
        statement.bind(4, query.toDate + "U");
    if (paging && query.seqRange) {
        statement.bind(5, static_cast<std::int64_t>(query.seqRange->first));
        statement.bind(6, static_cast<std::int64_t>(query.seqRange->second));
    }
}

} // namespace

void SqliteJournal::read(const JournalQuery& query, const std::function<void(JournalRecord&&)>& each) const
{
    std::string sql = std::string("SELECT ") + kColumns + " FROM records" + whereClause(query, true);
    sql += query.newestFirst ? " ORDER BY seq DESC" : " ORDER BY seq";
    if (query.limit)
        sql += " LIMIT " + std::to_string(*query.limit);
    Statement select(db_, sql);
    bindQuery(select, query, true);
    while (select.step()) {
        bool knownKind = true;
        each(recordAt(select, knownKind));
    }
}

std::vector<std::int64_t> SqliteJournal::sequence(const JournalQuery& query) const
{
    Statement select(db_, "SELECT seq FROM records" + whereClause(query, false)
                              + (query.newestFirst ? " ORDER BY seq DESC" : " ORDER BY seq"));
    bindQuery(select, query, false);
    std::vector<std::int64_t> seqs;
    while (select.step())
        seqs.push_back(select.integer(0));
    return seqs;
}

std::optional<JournalRecord> SqliteJournal::findSample(const std::string& name,
                                                       const std::array<std::string, 8>& cellTexts) const
{
    Statement select(db_, std::string("SELECT ") + kColumns
                              + " FROM records WHERE kind = 'sample' AND name = ?1 AND cells = ?2"
                                " ORDER BY seq DESC LIMIT 1");
    select.bind(1, name);
    select.bind(2, joinCells(cellTexts));
    if (!select.step())
        return std::nullopt;
    bool knownKind = true;
    return recordAt(select, knownKind);
}

JournalCheck SqliteJournal::check() const
{
    JournalCheck check;
    Statement select(db_, std::string("SELECT ") + kColumns + " FROM records ORDER BY seq");
    Sha256Digest previousHash{};
    std::int64_t previousSeq = 0;
    while (select.step()) {
        bool knownKind = true;
        const JournalRecord record = recordAt(select, knownKind);
        const bool ownHash = knownKind && recordHash(record) == record.hash;
        const bool linked = record.previousHash == previousHash;
        const char* fault = nullptr;
        if (!ownHash)
            fault = linked ? "has been changed" : "has been inserted";
        else if (!linked)
            fault = record.seq != previousSeq + 1 ? "follows a record that has been removed"
                                                  : "does not follow the record before it, which has been replaced";
        if (fault) {
            check.intact = false;
            check.seq = record.seq;
            check.id = record.id;
            check.fault = fault;
            return check;
        }
        ++check.records;
        previousHash = record.hash;
        previousSeq = record.seq;
    }
    return check;
}

} // namespace vexa

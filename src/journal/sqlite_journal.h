#pragma once

// The journal as an SQLite database file of the user's own: one table of
// records, written ahead (WAL) so that readers never wait for a writer and a
// killed program loses nothing committed; two windows and a vexa-batch run
// may write at the same time, each waiting its turn for a few seconds.

#include <filesystem>
#include <memory>
#include <string>

#include "journal/journal_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vexa {

// $XDG_DATA_HOME/vexa/journal.sqlite, or ~/.local/share/vexa/journal.sqlite
// when that variable is unset or not an absolute path.
std::filesystem::path defaultJournalPath();

class SqliteJournal : public JournalStore {
public:
    enum class Mode {
        // Made when missing, in a private folder (see makePrivateFolder),
        // readable and writable by its owner only. A damaged file is moved
        // aside under a dated name and a new journal started.
        Record,
        // An existing journal, only read; nothing is made, moved or changed.
        Read,
    };

    // Whether the folder must be private (see makePrivateFolder), as
    // the user's own journal's folder must; a journal the user names
    // elsewhere keeps the folder it is in, and only the file is private.
    enum class Folder { Private, AsGiven };

    // Throws JournalError.
    SqliteJournal(std::filesystem::path path, Mode mode, Folder folder = Folder::Private);
    ~SqliteJournal() override;
    SqliteJournal(const SqliteJournal&) = delete;
    SqliteJournal& operator=(const SqliteJournal&) = delete;

    std::string location() const override { return path_.string(); }
    using JournalStore::append;
    void append(std::span<JournalRecord> records) override;
    void read(const JournalQuery& query, const std::function<void(JournalRecord&&)>& each) const override;
    std::vector<std::int64_t> sequence(const JournalQuery& query) const override;
    std::optional<JournalRecord> findSample(const std::string& name,
                                            const std::array<std::string, 8>& cellTexts) const override;
    JournalCheck check() const override;

    // Where a damaged journal found at opening was moved to; empty when none was.
    const std::filesystem::path& movedAside() const { return movedAside_; }

    // How long a writer waits for another one before giving up.
    static constexpr int kBusyTimeoutMs = 5000;

private:
    void open();
    void close() noexcept;
    bool damaged();
    void moveAside();
    void prepareSchema();

    std::filesystem::path path_;
    Mode mode_;
    sqlite3* db_ = nullptr;
    // The statements every append runs, prepared at the first.
    sqlite3_stmt* lastRecord_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    std::filesystem::path movedAside_;
};

} // namespace vexa

// The store on SQLite (Debian's libsqlite3): one file per person, WAL so that readers never
// wait for an import, FULL sync so that a finished import survives a power cut, a busy
// timeout so that two imports at once both land.

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <memory>
#include <unordered_map>

#include "core/store/dedup_rule.h"
#include "core/store/record_codec.h"
#include "core/store/sqlite_statement.h"
#include "core/store/store.h"
#include "core/store/store_schema.h"

namespace vessilo::store {

using namespace open_data;

namespace {

// How long a connection waits for another's lock before a statement returns SQLITE_BUSY: one
// minute.
constexpr int kBusyMilliseconds = 60000;

// Why SQLite failed, in words a person can act on, with the system's reason where there is one.
std::string Why(sqlite3* db, int rc) {
    // Extended result codes are on, so the low byte folds a code such as an I/O write error into
    // its primary SQLITE_IOERR.
    const int primary = rc & 0xFF;
    const int system = db ? sqlite3_system_errno(db) : 0;
    // With a connection, its latest message, else the generic text for the code; the OS errno is
    // appended when SQLite recorded one.
    std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (system != 0) detail += std::string(", ") + std::strerror(system);
    switch (primary) {
        case SQLITE_FULL: return "the disk is full (" + detail + ")";
        case SQLITE_READONLY: return "the store cannot be written (" + detail + ")";
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program kept the store busy for too long (" + detail + ")";
        case SQLITE_CORRUPT: return "the store is damaged (" + detail + ")";
        case SQLITE_NOTADB: return "the file is not a store (" + detail + ")";
        case SQLITE_IOERR:
            // An I/O error whose system reason is no space left counts as a full disk.
            if (system == ENOSPC) return "the disk is full (" + detail + ")";
            return "the store could not be read or written (" + detail + ")";
        default: return detail;
    }
}

// No callback and no error text: callers get only the code and turn it into words through Why.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// An integer from a one-row query (a pragma), or `fallback`.
int64_t Scalar(sqlite3* db, const char* sql, int64_t fallback = 0) {
    Statement s(db, sql);
    // The fallback is returned when the query cannot be prepared or gives no row; Migrate and
    // OpenStore pass -1 to tell a failed read from version 0.
    return s.prepared() && s.Step() == SQLITE_ROW ? s.Int(0) : fallback;
}

// Rolls back unless committed, so every early return leaves the store as it was.
class Transaction {
  public:
    // IMMEDIATE takes the write lock at once, waiting up to the busy timeout; holding it from the
    // start is what lets RecordWriter predict row ids.
    explicit Transaction(sqlite3* db) : db_(db) { rc_ = Exec(db, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        // A successful Commit sets done_, so the destructor leaves committed work alone.
        if (open()) Exec(db_, "ROLLBACK");
    }
    bool open() const { return rc_ == SQLITE_OK && !done_; }
    int rc() const { return rc_; }
    int Commit() {
        rc_ = Exec(db_, "COMMIT");
        if (rc_ == SQLITE_OK) done_ = true;
        return rc_;
    }

  private:
    sqlite3* db_;
    int rc_ = SQLITE_OK;
    bool done_ = false;
};

// Keeps bytes at a fixed place for the life of one import's work: the contents the rule
// compares and the rows waiting to be written point here, without a heap block each.
class Arena {
  public:
    // A block that does not fit in what remains of the current chunk opens a new one at least
    // kChunk long, so a block larger than kChunk gets a chunk of its own; the rest of the old
    // chunk is left unused.
    std::string_view Keep(std::string_view bytes) {
        if (bytes.size() > kChunk - used_) {
            chunks_.push_back(std::make_unique<char[]>(std::max(kChunk, bytes.size())));
            used_ = 0;
        }
        char* at = chunks_.back().get() + used_;
        // Chunks are separate heap blocks that never move, so views handed out stay valid until
        // the Arena is destroyed, however many chunks follow.
        std::memcpy(at, bytes.data(), bytes.size());
        used_ += bytes.size();
        return {at, bytes.size()};
    }

  private:
    static constexpr size_t kChunk = 256 * 1024;
    std::vector<std::unique_ptr<char[]>> chunks_;
    size_t used_ = kChunk;
};

struct StoredRecord {
    int64_t id;
    std::string_view content;  // in the Arena
    // Compared through KnowsMore with the importing reach to choose Update over AlreadyThere.
    Reach reach;               // of the import that stored it
};

// A controller record's identity: log, number, device time. The log is a static text.
struct NumberedKey {
    std::string_view log;
    int64_t number;
    int64_t seconds;
    bool operator==(const NumberedKey& o) const {
        // Logs compare as text, so keys built from different StaticText objects with equal logs
        // match.
        return number == o.number && seconds == o.seconds && log == o.log;
    }
};
// The content with the worked-out values cleared (dedup_rule.h).
std::string StableContent(const Datum& datum) {
    // A fresh Datum leaves the origin out, so only the device time and the cleared payload are
    // encoded.
    Datum stable;
    stable.deviceTime = datum.deviceTime;
    stable.payload = StablePart(datum.payload);
    return EncodeRecord(stable);
}

std::string StableContent(std::string_view content) {
    Datum datum;
    // A stored content that cannot be decoded gives an empty string, which never equals a freshly
    // encoded one: the device time alone takes six bytes.
    return DecodeRecord(content, datum) ? StableContent(datum) : std::string();
}

// Controller records by identity, for one import's comparisons: entries in one array and
// chains of indices, sized once, so that a lookup touches few cache lines (an import compares
// thousands of records against thousands).
class NumberedIndex {
  public:
    // The bucket count is the smallest power of two, at least 16, that is twice the entries or
    // more: 1000 entries give 2048. Every existing entry is relinked, since its bucket depends on
    // the count.
    void Reserve(size_t entries) {
        // Reserving matters beyond speed: the StoredRecord pointers ForEach hands out stay valid
        // only while entries_ is not reallocated.
        entries_.reserve(entries);
        size_t buckets = 16;
        while (buckets < 2 * entries) buckets *= 2;
        heads_.assign(buckets, -1);
        for (size_t i = 0; i < entries_.size(); ++i) Link(static_cast<int32_t>(i));
    }
    void Add(const NumberedKey& key, const StoredRecord& record) {
        // Grows when entries reach half the buckets; within a size given to Reserve no growth
        // happens, since Reserve made at least twice as many buckets.
        if (entries_.size() * 2 >= heads_.size()) Reserve(std::max<size_t>(16, entries_.size() * 2));
        entries_.push_back(Entry{key, record, -1});
        Link(static_cast<int32_t>(entries_.size() - 1));
    }
    size_t Size() const { return entries_.size(); }
    // Calls `visit(StoredRecord&)` for each record of `key`.
    template <typename Visit>
    void ForEach(const NumberedKey& key, Visit&& visit) {
        // Before any Reserve or Add there are no buckets to probe.
        if (heads_.empty()) return;
        for (int32_t i = heads_[Bucket(key)]; i >= 0; i = entries_[static_cast<size_t>(i)].next) {
            Entry& e = entries_[static_cast<size_t>(i)];
            // Different keys share buckets, so each entry on the chain is compared in full.
            if (e.key == key) visit(e.record);
        }
    }

  private:
    struct Entry {
        NumberedKey key;
        StoredRecord record;
        // Index of the next entry in the same bucket; -1 ends the chain.
        int32_t next;
    };
    size_t Bucket(const NumberedKey& k) const {
        // Mixes number, seconds and the log's length; the log's text is not hashed, so
        // equal-length logs are told apart only by the comparison in ForEach.
        uint64_t h = static_cast<uint64_t>(k.number) * 0x9E3779B97F4A7C15u ^
                     static_cast<uint64_t>(k.seconds) ^ (k.log.size() << 56);
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9u;
        h ^= h >> 29;
        // Masking picks a bucket because the count is a power of two.
        return static_cast<size_t>(h) & (heads_.size() - 1);
    }
    void Link(int32_t i) {
        Entry& e = entries_[static_cast<size_t>(i)];
        const size_t b = Bucket(e.key);
        // Each entry is pushed onto the front of its bucket's chain, so the newest is visited
        // first.
        e.next = heads_[b];
        heads_[b] = i;
    }
    std::vector<Entry> entries_;
    std::vector<int32_t> heads_;
};

// What the store holds of one device within the time span of an import, keyed for the rule.
struct Known {
    Arena arena;
    NumberedIndex numbered;
    // Stored meter readings counted per content; the content includes the device time, so equal
    // readings at different times count apart.
    std::unordered_map<std::string_view, int> multiset;  // content
    // One stored summary per device time in seconds; when loading, a later row for the same time
    // replaces an earlier one.
    std::unordered_map<int64_t, StoredRecord> summaries;  // day
};

// What the duplicate rule says of one record of an import, and the stored record that a
// conflict or an update refers to.
struct Judgement {
    Verdict verdict = Verdict::Add;
    int occurrence = 1;  // multiset rule: the k-th equal reading of the import
    // Points into the Known the judgement was made against, and stays valid only while that
    // container is not resized.
    StoredRecord* stored = nullptr;
};

Judgement JudgeNumbered(const Datum& datum, std::string_view content, const NumberedKey& key,
                        const Reach& reach, Known& known) {
    // The first pass compares exact bytes and remembers the first stored record of the key, which
    // becomes the conflict's partner if nothing else matches.
    Judgement j;
    bool any = false, identical = false, stable = false;
    known.numbered.ForEach(key, [&](StoredRecord& r) {
        any = true;
        identical = identical || r.content == content;
        if (!j.stored) j.stored = &r;
    });
    // Only when records of this identity exist but none is identical is each side decoded and
    // compared without its worked-out values; the first such match becomes the record an Update
    // replaces.
    if (!identical && any) {
        // Rare (a record near an earlier import's newest end): worth a decode.
        const std::string mine = StableContent(datum);
        known.numbered.ForEach(key, [&](StoredRecord& r) {
            if (!stable && StableContent(r.content) == mine) {
                stable = true;
                j.stored = &r;
            }
        });
    }
    // KnowsMore is asked only when stable, the one case where j.stored is sure to point at the
    // match. Example: stored from an import reaching 1000, this one reaching 1200 with a longer
    // basal duration: Update.
    j.verdict =
        NumberedVerdict(any, identical, stable, stable && KnowsMore(reach, j.stored->reach));
    return j;
}

Judgement Judge(const Datum& datum, std::string_view content, Rule rule, const NumberedKey& key,
                const Reach& reach, Known& known,
                std::unordered_map<std::string_view, int>& seenInImport) {
    Judgement j;
    switch (rule) {
        case Rule::Numbered:
            return JudgeNumbered(datum, content, key, reach, known);
        case Rule::Multiset:
            // Counts equal contents within this import; operator[] starts both counts at 0. With 2
            // stored and 3 read, the first two are AlreadyThere and the third is added with
            // occurrence 3.
            j.occurrence = ++seenInImport[content];
            j.verdict = MultisetVerdict(j.occurrence, known.multiset[content]);
            break;
        case Rule::DailySummary: {
            // Summaries are found by the record's device time in seconds, not by its number.
            const auto found = known.summaries.find(key.seconds);
            if (found != known.summaries.end()) j.stored = &found->second;
            j.verdict = SummaryVerdict(j.stored != nullptr, j.stored && j.stored->content == content,
                                       j.stored && KnowsMore(reach, j.stored->reach));
            break;
        }
    }
    return j;
}

// New records, written many to a statement: each statement costs SQLite far more than a
// row, and an import adds thousands. Their ids are known ahead (the import holds the write
// lock, and SQLite numbers each new row one above the largest), so that conflicts and
// updates can name them before the rows are written; each write checks that it was so.
class RecordWriter {
  public:
    // nextId is one above the largest id when the import began.
    RecordWriter(sqlite3* db, int64_t device, int64_t import, int64_t nextId)
        : db_(db), device_(device), import_(import), nextId_(nextId) {}

    // `log` and `content` must stay in place until Flush.
    int64_t Add(std::string_view log, int64_t number, int64_t seconds, int occurrence,
                std::string_view content) {
        // Only views of log and content are kept; the row is written at Flush.
        rows_.push_back(Row{nextId_, log, number, seconds, occurrence, content});
        return nextId_++;
    }
    // Writes what is waiting; SQLITE_OK or the failure.
    int Flush() {
        size_t at = 0;
        while (at < rows_.size()) {
            // Rows go in batches of up to 64, and each batch size gets one cached statement: 150
            // rows are sent as 64, 64 and 22, using two statements.
            const size_t n = std::min(kRowsPerStatement, rows_.size() - at);
            Statement& s = StatementFor(n);
            int p = 1;
            for (size_t r = at; r < at + n; ++r) {
                const Row& row = rows_[r];
                // Seven placeholders per row, numbered from 1 across the whole batch: row r of a
                // batch starts at 7r + 1.
                s.Bind(p, device_).Bind(p + 1, import_).Bind(p + 2, row.log).Bind(p + 3, row.number)
                    .Bind(p + 4, row.seconds).Bind(p + 5, row.occurrence).BindBlob(p + 6, row.content);
                p += 7;
            }
            const int rc = s.Step();
            // Reset right after the step so the cached statement can run again; the next batch
            // rebinds every placeholder.
            s.Reset();
            // After a multi-row insert the last insert rowid is the batch's last row; if it
            // differs from the id given out, conflicts and updates already name wrong rows, and
            // SQLITE_INTERNAL makes Add return with the transaction rolled back.
            if (rc != SQLITE_DONE) return rc;
            // SQLite numbers new rows one above the largest: the ids given out must be theirs.
            if (sqlite3_last_insert_rowid(db_) != rows_[at + n - 1].id) return SQLITE_INTERNAL;
            at += n;
        }
        // Cleared only after every batch is written; on a failure the caller abandons the writer.
        rows_.clear();
        return SQLITE_OK;
    }

  private:
    static constexpr size_t kRowsPerStatement = 64;
    struct Row {
        int64_t id;
        std::string_view log;
        int64_t number, seconds;
        int occurrence;
        std::string_view content;
    };
    Statement& StatementFor(size_t rows) {
        // A reference into the map, so the statement made here stays cached for later batches of
        // the same size.
        auto& s = statements_[rows];
        if (!s) {
            std::string sql = "INSERT INTO records(device_id, import_id, log, number, device_time, "
                              "occurrence, content) VALUES";
            for (size_t r = 0; r < rows; ++r) sql += r ? ",(?,?,?,?,?,?,?)" : "(?,?,?,?,?,?,?)";
            s = std::make_unique<Statement>(db_, sql.c_str());
        }
        return *s;
    }
    sqlite3* db_;
    int64_t device_, import_, nextId_;
    std::vector<Row> rows_;
    std::unordered_map<size_t, std::unique_ptr<Statement>> statements_;
};

class SqliteStore final : public Store {
  public:
    // Takes ownership of the connection and closes it on destruction.
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    ~SqliteStore() override { sqlite3_close_v2(db_); }

    Outcome Add(const Document& document, const ImportFacts& facts, ImportCounts& counts) override;
    Outcome Read(const Selection& selection, std::vector<Document>& out, Period& used) override;
    Outcome Info(StoreInfo& info) override;
    Outcome Check(std::vector<std::string>& faults) override;

  private:
    Outcome Fail(int rc) { return Outcome{Why(db_, rc)}; }
    int DeviceRow(const Source& source, int64_t& id);
    int LoadKnown(int64_t device, int64_t first, int64_t last, Known& known);
    int AddRecords(const Document& document, const std::vector<int64_t>& seconds, int64_t device,
                   int64_t import, const Reach& reach, ImportCounts& counts);
    // Each conflict (new id, stored id) noted; each update supersedes the stored record.
    int LinkRecords(const std::vector<std::pair<int64_t, int64_t>>& conflicts,
                    const std::vector<std::pair<int64_t, int64_t>>& updates, int64_t import);
    int ReadDevice(int64_t device, const Period& period, Document& document);
    int ReadConflicts(int64_t device, const Period& period, Document& document);
    int LastDays(const Selection& selection, Period& period);

    sqlite3* db_;
};

int SqliteStore::DeviceRow(const Source& source, int64_t& id) {
    // OR IGNORE leaves an existing device row unchanged; the select then finds the id whether the
    // row was just made or was already there.
    Statement insert(db_,
                     "INSERT OR IGNORE INTO devices(device_key, kind, device_number, model, serial, "
                     "factory_data) VALUES(?, ?, ?, ?, ?, ?)");
    insert.Bind(1, source.deviceId).Bind(2, source.kind).Bind(3, source.deviceNumber)
        .Bind(4, source.model).Bind(5, source.serialNumber).Bind(6, source.factoryData);
    if (const int rc = insert.Step(); rc != SQLITE_DONE) return rc;
    Statement select(db_, "SELECT id FROM devices WHERE device_key = ?");
    select.Bind(1, source.deviceId);
    // A device that cannot be found right after its insert is reported as an internal error.
    if (const int rc = select.Step(); rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_INTERNAL : rc;
    id = select.Int(0);
    return SQLITE_OK;
}

// One pass over the device's stored records in [first, last] (index records_time).
int SqliteStore::LoadKnown(int64_t device, int64_t first, int64_t last, Known& known) {
    // The reach of each import of the device, then its records (no join per row).
    std::unordered_map<int64_t, Reach> reaches;
    // Every import of the device, not only those in the span, since a record in the span may come
    // from any of them.
    Statement imports(db_, "SELECT id, newest, oldest FROM imports WHERE device_id = ?");
    imports.Bind(1, device);
    int rc;
    while ((rc = imports.Step()) == SQLITE_ROW) reaches[imports.Int(0)] = Reach{imports.Int(1), imports.Int(2)};
    if (rc != SQLITE_DONE) return rc;
    Statement s(db_,
                "SELECT id, log, number, device_time, content, import_id FROM records "
                "WHERE device_id = ? AND device_time BETWEEN ? AND ? AND superseded_by IS NULL");
    s.Bind(1, device).Bind(2, first).Bind(3, last);
    while ((rc = s.Step()) == SQLITE_ROW) {
        // Interned, because the row's bytes change at the next step while NumberedKey keeps a view
        // of the log.
        const std::string_view log = InternedText(s.Bytes(1)).view();
        // The content is copied into the arena for the same reason; a record whose import is not
        // among the reaches gets a zero Reach.
        StoredRecord record{s.Int(0), known.arena.Keep(s.Bytes(4)), reaches[s.Int(5)]};
        switch (RuleFor(log)) {
            case Rule::Numbered:
                known.numbered.Add(NumberedKey{log, s.Int(2), s.Int(3)}, record);
                break;
            case Rule::Multiset: ++known.multiset[record.content]; break;
            // Keyed by device time; two stored summaries with the same time leave the later row.
            case Rule::DailySummary: known.summaries[s.Int(3)] = record; break;
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteStore::AddRecords(const Document& document, const std::vector<int64_t>& seconds,
                            int64_t device, int64_t import, const Reach& reach,
                            ImportCounts& counts) {
    // Nothing to compare: no stored records are loaded and no writer is made.
    if (document.data.empty()) return SQLITE_OK;
    Known known;
    // Identity and content both include the device time, so only stored records inside this
    // import's own span can match it.
    if (const int rc = LoadKnown(device, reach.oldest, reach.newest, known); rc != SQLITE_OK) return rc;

    // The id the first new row will get, known because the transaction already holds the write
    // lock.
    RecordWriter writer(db_, device, import, Scalar(db_, "SELECT IFNULL(MAX(id), 0) + 1 FROM records"));
    std::vector<std::pair<int64_t, int64_t>> conflicts, updates;  // (new id, stored id)
    std::unordered_map<std::string_view, int> seenInImport;  // multiset: k-th equal reading
    // Room for every stored and every new controller record, so no Add in the loop reallocates and
    // the stored pointers held in Judgements stay valid.
    known.numbered.Reserve(known.numbered.Size() + document.data.size());
    std::string encoded;

    for (size_t i = 0; i < document.data.size(); ++i) {
        const Datum& datum = document.data[i];
        EncodeRecord(datum, encoded);
        // Kept in the arena because the writer and Known hold views of it until Flush, while
        // encoded is reused for the next record.
        const std::string_view content = known.arena.Keep(encoded);
        const std::string_view log = datum.origin.log.view();
        const Rule rule = RuleFor(log);
        const NumberedKey key{log, datum.origin.record, seconds[i]};
        const Judgement j = Judge(datum, content, rule, key, reach, known, seenInImport);
        const Verdict verdict = j.verdict;
        StoredRecord* const stored = j.stored;
        // A duplicate is only counted; nothing is written for it.
        if (verdict == Verdict::AlreadyThere) {
            ++counts.alreadyThere;
            continue;
        }
        // Every other verdict writes a row, conflicts included, so both readings are kept.
        const int64_t id = writer.Add(log, datum.origin.record, seconds[i], j.occurrence, content);
        if (verdict == Verdict::Conflict) {
            // stored is set here: a conflict arises only when the key had stored records, and the
            // first of them was taken.
            conflicts.push_back({id, stored->id});
            ++counts.conflicting;
        } else if (verdict == Verdict::Update) {
            updates.push_back({id, stored->id});
            ++counts.updated;
        } else {
            ++counts.added;
        }
        const StoredRecord now{id, content, reach};
        // The new row joins Known so later records of this same import compare against it: a
        // record read twice is already there the second time. An update overwrites the stored
        // entry in place, hiding the superseded reading from later comparisons; meter readings
        // need nothing, since seenInImport counts them.
        if (verdict == Verdict::Update) {
            *stored = now;
        } else if (rule == Rule::Numbered) {
            known.numbered.Add(key, now);
        } else if (rule == Rule::DailySummary) {
            known.summaries[seconds[i]] = now;
        }
    }
    // Rows are written before the links so the ids the links name exist.
    if (const int rc = writer.Flush(); rc != SQLITE_OK) return rc;
    return LinkRecords(conflicts, updates, import);
}

int SqliteStore::LinkRecords(const std::vector<std::pair<int64_t, int64_t>>& conflicts,
                             const std::vector<std::pair<int64_t, int64_t>>& updates,
                             int64_t import) {
    Statement conflict(db_, "INSERT INTO conflicts(record_id, stored_id, import_id) VALUES(?, ?, ?)");
    // Bound once: a binding survives Reset until rebound.
    conflict.Bind(3, import);
    for (const auto& [id, storedId] : conflicts) {
        conflict.Bind(1, id).Bind(2, storedId);
        if (const int rc = conflict.Step(); rc != SQLITE_DONE) return rc;
        conflict.Reset();
    }
    // A superseded record stays in the table; reads and LoadKnown skip rows whose superseded_by is
    // set.
    Statement supersede(db_, "UPDATE records SET superseded_by = ? WHERE id = ?");
    for (const auto& [id, storedId] : updates) {
        supersede.Bind(1, id).Bind(2, storedId);
        if (const int rc = supersede.Step(); rc != SQLITE_DONE) return rc;
        supersede.Reset();
    }
    return SQLITE_OK;
}

Outcome SqliteStore::Add(const Document& document, const ImportFacts& facts,
                         ImportCounts& counts) {
    // Counts start from zero on every call.
    counts = ImportCounts();
    // Refused before the transaction begins, so nothing is written.
    if (document.source.deviceId.empty()) return Outcome{"the import names no device"};
    Transaction transaction(db_);
    // From here every early return rolls the transaction back through its destructor.
    if (!transaction.open()) return Fail(transaction.rc());
    int64_t device = 0;
    if (const int rc = DeviceRow(document.source, device); rc != SQLITE_OK) return Fail(rc);
    std::vector<int64_t> seconds(document.data.size());
    CivilClock clock;
    // Starts at the extremes so the first record sets both ends; with no records it stays there
    // and is not stored.
    Reach reach{INT64_MIN, INT64_MAX};
    for (size_t i = 0; i < document.data.size(); ++i) {
        // Each record's device time in seconds, computed once: it is both the identity's time and
        // a bound of the span.
        seconds[i] = clock.Seconds(document.data[i].deviceTime);
        reach.newest = std::max(reach.newest, seconds[i]);
        reach.oldest = std::min(reach.oldest, seconds[i]);
    }
    Statement import(db_,
                     "INSERT INTO imports(device_id, imported_at_ms, program_version, source_file, "
                     "source_port, oldest, newest) VALUES(?, ?, ?, ?, ?, ?, ?)");
    import.Bind(1, device).Bind(2, facts.importedAtUtcMs).Bind(3, facts.programVersion)
        .Bind(4, document.source.file).Bind(5, document.source.port);
    // Left unbound for an empty import, so oldest and newest are stored as NULL.
    if (!document.data.empty()) import.Bind(6, reach.oldest).Bind(7, reach.newest);
    if (const int rc = import.Step(); rc != SQLITE_DONE) return Fail(rc);
    const int64_t importId = sqlite3_last_insert_rowid(db_);

    if (const int rc = AddRecords(document, seconds, device, importId, reach, counts); rc != SQLITE_OK) {
        return Fail(rc);
    }
    if (document.pumpSettings) {
        // One settings row per import that carried settings; OR IGNORE lets the import go on when
        // a table constraint refuses the row.
        const std::string content = EncodeSettings(*document.pumpSettings);
        Statement s(db_, "INSERT OR IGNORE INTO settings(device_id, import_id, device_time, content) "
                         "VALUES(?, ?, ?, ?)");
        s.Bind(1, device).Bind(2, importId).Bind(3, CivilSeconds(document.pumpSettings->deviceTime))
            .BindBlob(4, content);
        if (const int rc = s.Step(); rc != SQLITE_DONE) return Fail(rc);
    }
    // Prepared once with device and import bound once; only the content is rebound for each
    // problem, and a refused row is skipped the same way.
    Statement problem(db_, "INSERT OR IGNORE INTO problems(device_id, import_id, content) VALUES(?, ?, ?)");
    problem.Bind(1, device).Bind(2, importId);
    for (const Problem& p : document.problems) {
        const std::string content = EncodeProblem(p);
        problem.BindBlob(3, content);
        if (const int rc = problem.Step(); rc != SQLITE_DONE) return Fail(rc);
        problem.Reset();
    }
    // The counts are stored after the records so Check can compare them with the rows each import
    // wrote.
    Statement update(db_, "UPDATE imports SET added = ?, already_there = ?, conflicting = ?, "
                          "updated = ? WHERE id = ?");
    update.Bind(1, counts.added).Bind(2, counts.alreadyThere).Bind(3, counts.conflicting)
        .Bind(4, counts.updated).Bind(5, importId);
    if (const int rc = update.Step(); rc != SQLITE_DONE) return Fail(rc);
    // Nothing this call wrote is visible to other connections until this commit.
    if (const int rc = transaction.Commit(); rc != SQLITE_OK) return Fail(rc);
    return {};
}

int SqliteStore::ReadDevice(int64_t device, const Period& period, Document& document) {
    // Superseded readings are left out; records with equal times come back in the order they were
    // stored.
    Statement s(db_,
                "SELECT log, number, content FROM records WHERE device_id = ? AND device_time "
                "BETWEEN ? AND ? AND superseded_by IS NULL ORDER BY device_time, id");
    s.Bind(1, device).Bind(2, period.first).Bind(3, period.last);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        Datum datum;
        // One unreadable record fails the whole read.
        if (!DecodeRecord(s.Bytes(2), datum)) return SQLITE_CORRUPT;
        // Log and number are stored beside the content, not in it.
        datum.origin.log = InternedText(s.Bytes(0));
        datum.origin.record = static_cast<int>(s.Int(1));
        document.data.push_back(std::move(datum));
    }
    if (rc != SQLITE_DONE) return rc;
    SortData(document.data);
    // Summaries are numbered as one import of the period numbers them: newest day first.
    int summaries = 0;
    // Numbered from the back of the sorted data: the last summary gets 1, the one before it 2,
    // whatever numbers the imports gave them.
    for (auto d = document.data.rbegin(); d != document.data.rend(); ++d) {
        if (d->origin.log == "summary") d->origin.record = ++summaries;
    }

    // Prefers the newest settings at or before the period's end; only when none is that old does
    // the newest of all win. With settings at days 10 and 20, a period ending on day 15 gets day
    // 10 and one ending on day 5 gets day 20.
    Statement settings(db_,
                       "SELECT content FROM settings WHERE device_id = ? "
                       "ORDER BY device_time <= ? DESC, device_time DESC, id DESC LIMIT 1");
    settings.Bind(1, device).Bind(2, period.last);
    if ((rc = settings.Step()) == SQLITE_ROW) {
        document.pumpSettings = DecodeSettings(settings.Bytes(0));
        if (!document.pumpSettings) return SQLITE_CORRUPT;
    } else if (rc != SQLITE_DONE) {
        return rc;
    }

    Statement problems(db_, "SELECT content FROM problems WHERE device_id = ? ORDER BY id");
    problems.Bind(1, device);
    while ((rc = problems.Step()) == SQLITE_ROW) {
        auto problem = DecodeProblem(problems.Bytes(0));
        if (!problem) return SQLITE_CORRUPT;
        // A problem without a time is always kept; one with a time only when it falls inside the
        // period.
        if (problem->near) {
            const int64_t at = CivilSeconds(*problem->near);
            if (at < period.first || at > period.last) continue;
        }
        document.problems.push_back(std::move(*problem));
    }
    if (rc != SQLITE_DONE) return rc;
    // Conflicts in the period are added as problems after the stored ones.
    return ReadConflicts(device, period, document);
}

int SqliteStore::ReadConflicts(int64_t device, const Period& period, Document& document) {
    // Each conflict joined to both its records: the new one gives log, number and time, and each
    // side's import is named in the reason.
    Statement s(db_,
                "SELECT r.log, r.number, r.device_time, c.import_id, o.import_id FROM conflicts c "
                "JOIN records r ON r.id = c.record_id JOIN records o ON o.id = c.stored_id "
                "WHERE r.device_id = ? AND r.device_time BETWEEN ? AND ? ORDER BY r.device_time, r.id");
    s.Bind(1, device).Bind(2, period.first).Bind(3, period.last);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        Problem p;
        p.log = s.Text(0);
        p.record = static_cast<int>(s.Int(1));
        p.near = FromCivilSeconds(s.Int(2));
        p.reason = "conflicting record: import " + std::to_string(s.Int(3)) +
                   " read it with other content than import " + std::to_string(s.Int(4)) +
                   " (same log, number and time); both are kept";
        document.problems.push_back(std::move(p));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool Selected(const Selection& selection, const std::string& deviceId) {
    // No device named means every device.
    if (selection.deviceIds.empty()) return true;
    for (const auto& id : selection.deviceIds) {
        if (id == deviceId) return true;
    }
    return false;
}

// The newest device time of each selected device (one index probe each), then whole days.
int SqliteStore::LastDays(const Selection& selection, Period& period) {
    // One row per device with the time of its newest visible record, or NULL when it has none.
    Statement devices(db_, "SELECT d.device_key, (SELECT MAX(device_time) FROM records r "
                           "WHERE r.device_id = d.id AND r.superseded_by IS NULL) FROM devices d");
    std::optional<int64_t> newest;
    int rc;
    while ((rc = devices.Step()) == SQLITE_ROW) {
        // Devices without records and devices not selected do not move the end.
        if (devices.IsNull(1) || !Selected(selection, devices.Text(0))) continue;
        newest = std::max(newest.value_or(INT64_MIN), devices.Int(1));
    }
    if (rc != SQLITE_DONE) return rc;
    if (!newest) {
        period = Period{0, -1};  // nothing held: an empty period
        return SQLITE_OK;
    }
    constexpr int64_t kDay = 86400;
    // Floors to the start of the day even for negative times: 100000 gives 86400, and -10 gives
    // -86400.
    const int64_t lastDay = *newest - ((*newest % kDay) + kDay) % kDay;
    // The last `days` whole days ending with the newest record's day: days 2 and a newest time of
    // 100000 give 0 through 172799.
    period = Period{lastDay - (selection.days - 1) * kDay, lastDay + kDay - 1};
    return SQLITE_OK;
}

Outcome SqliteStore::Read(const Selection& selection, std::vector<Document>& out, Period& used) {
    out.clear();
    // One read transaction: every device seen at the same moment.
    if (const int rc = Exec(db_, "BEGIN"); rc != SQLITE_OK) return Fail(rc);
    used = selection.period;
    // A positive days count replaces the given period with the last days held.
    if (selection.days > 0) {
        if (const int rc = LastDays(selection, used); rc != SQLITE_OK) {
            // COMMIT only ends the read transaction; nothing was written.
            Exec(db_, "COMMIT");
            return Fail(rc);
        }
    }
    Statement devices(db_, "SELECT id, device_key, kind, device_number, model, serial, factory_data FROM devices "
                           "ORDER BY id");
    int rc;
    while ((rc = devices.Step()) == SQLITE_ROW) {
        Document document;
        document.source.deviceId = devices.Text(1);
        // Selection is applied here rather than in SQL; rows of unselected devices are skipped
        // before any reading.
        if (!Selected(selection, document.source.deviceId)) continue;
        document.source.kind = devices.Text(2);
        document.source.deviceNumber = static_cast<int>(devices.Int(3));
        document.source.model = devices.Text(4);
        document.source.serialNumber = devices.OptionalText(5);
        document.source.factoryData = devices.OptionalText(6);
        // On a failure the loop stops with that code; out keeps the devices read before it.
        if ((rc = ReadDevice(devices.Int(0), used, document)) != SQLITE_OK) break;
        out.push_back(std::move(document));
    }
    Exec(db_, "COMMIT");
    if (rc != SQLITE_DONE && rc != SQLITE_OK) return Fail(rc);
    return {};
}

Outcome SqliteStore::Info(StoreInfo& info) {
    info = StoreInfo();
    if (const int rc = Exec(db_, "BEGIN"); rc != SQLITE_OK) return Fail(rc);
    // The schema version is read inside the same transaction as the counts.
    info.schemaVersion = static_cast<int>(Scalar(db_, "PRAGMA user_version"));
    // The record count leaves out superseded readings, while the oldest and newest times take
    // every record.
    Statement devices(db_,
                      "SELECT d.device_key, d.kind, d.device_number, d.model, d.serial, "
                      "(SELECT COUNT(*) FROM records r WHERE r.device_id = d.id AND r.superseded_by IS NULL), "
                      "(SELECT MIN(device_time) FROM records r WHERE r.device_id = d.id), "
                      "(SELECT MAX(device_time) FROM records r WHERE r.device_id = d.id) "
                      "FROM devices d ORDER BY d.id");
    int rc;
    while ((rc = devices.Step()) == SQLITE_ROW) {
        DeviceInfo d;
        d.source.deviceId = devices.Text(0);
        d.source.kind = devices.Text(1);
        d.source.deviceNumber = static_cast<int>(devices.Int(2));
        d.source.model = devices.Text(3);
        d.source.serialNumber = devices.OptionalText(4);
        d.records = devices.Int(5);
        if (!devices.IsNull(6)) d.oldest = devices.Int(6);
        if (!devices.IsNull(7)) d.newest = devices.Int(7);
        info.devices.push_back(std::move(d));
    }
    Statement imports(db_,
                      "SELECT i.id, d.device_key, i.imported_at_ms, i.program_version, i.source_file, "
                      "i.source_port, i.added, i.already_there, i.conflicting, i.updated FROM imports i "
                      "JOIN devices d ON d.id = i.device_id ORDER BY i.id");
    if (rc != SQLITE_DONE) {
        Exec(db_, "COMMIT");
        return Fail(rc);
    }
    while ((rc = imports.Step()) == SQLITE_ROW) {
        ImportInfo i;
        i.id = imports.Int(0);
        i.deviceId = imports.Text(1);
        i.importedAtUtcMs = imports.Int(2);
        i.programVersion = imports.Text(3);
        i.file = imports.OptionalText(4);
        i.port = imports.OptionalText(5);
        i.counts = ImportCounts{static_cast<int>(imports.Int(6)), static_cast<int>(imports.Int(7)),
                                static_cast<int>(imports.Int(8)), static_cast<int>(imports.Int(9))};
        info.imports.push_back(std::move(i));
    }
    // Conflicts of all devices together.
    info.conflicts = Scalar(db_, "SELECT COUNT(*) FROM conflicts");
    Exec(db_, "COMMIT");
    if (rc != SQLITE_DONE) return Fail(rc);
    return {};
}

// Each query lists what breaks one invariant; a row is one fault, its columns the detail.
struct Invariant {
    const char* what;
    const char* sql;
};

// Each query returns rows only where its rule is broken. An import's rows equal added, conflicting
// and updated, since nothing is written for a duplicate; a non-meter record may not be stored
// twice with the same identity and content; equal meter readings must carry occurrences 1 to n
// once each; a conflict pairs records of one device, log and time with different content, numbers
// compared except for summaries.
const Invariant kInvariants[] = {
    {"import counts differ from the records it added (import, counted, found)",
     "SELECT i.id, i.added + i.conflicting + i.updated, (SELECT COUNT(*) FROM records r "
     "WHERE r.import_id = i.id) FROM imports i WHERE i.added + i.conflicting + i.updated != "
     "(SELECT COUNT(*) FROM records r WHERE r.import_id = i.id)"},
    {"a record filed under another device than its import's (record)",
     "SELECT r.id FROM records r JOIN imports i ON i.id = r.import_id WHERE r.device_id != i.device_id"},
    {"an import's records outside the span it read (record)",
     "SELECT r.id FROM records r JOIN imports i ON i.id = r.import_id "
     "WHERE r.device_time < i.oldest OR r.device_time > i.newest"},
    {"import conflict count differs from its listed conflicts (import)",
     "SELECT i.id FROM imports i WHERE i.conflicting != "
     "(SELECT COUNT(*) FROM conflicts c WHERE c.import_id = i.id)"},
    {"a record stored twice (device, log, number, time)",
     "SELECT device_id, log, number, device_time FROM records WHERE log != 'meter' "
     "GROUP BY device_id, log, number, device_time, content HAVING COUNT(*) > 1"},
    {"meter readings not counted 1..n (device, time)",
     "SELECT device_id, device_time FROM records WHERE log = 'meter' GROUP BY device_id, content "
     "HAVING MAX(occurrence) != COUNT(*) OR COUNT(DISTINCT occurrence) != COUNT(*) OR MIN(occurrence) != 1"},
    {"a conflict between records of different identity (record, stored)",
     "SELECT c.record_id, c.stored_id FROM conflicts c JOIN records r ON r.id = c.record_id "
     "JOIN records o ON o.id = c.stored_id WHERE r.device_id != o.device_id OR r.log != o.log "
     "OR (r.log != 'summary' AND r.number != o.number) OR r.device_time != o.device_time "
     "OR r.content = o.content"},
};

Outcome SqliteStore::Check(std::vector<std::string>& faults) {
    faults.clear();
    // Everything below reads one snapshot, and failures become entries in faults: after a
    // successful BEGIN the outcome is always success.
    if (const int rc = Exec(db_, "BEGIN"); rc != SQLITE_OK) return Fail(rc);
    {
        Statement integrity(db_, "PRAGMA integrity_check");
        int rc;
        while ((rc = integrity.Step()) == SQLITE_ROW) {
            // A sound database gives one row reading ok; each other row is a fault.
            if (integrity.Text(0) != "ok") faults.push_back("integrity: " + integrity.Text(0));
        }
        if (rc != SQLITE_DONE) faults.push_back("integrity check failed: " + Why(db_, rc));
        Statement keys(db_, "PRAGMA foreign_key_check");
        while ((rc = keys.Step()) == SQLITE_ROW) {
            // foreign_key_check rows name the referring table, its rowid and the table it points
            // to.
            faults.push_back("a reference to nothing: " + keys.Text(0) + " row " + std::to_string(keys.Int(1)) +
                             " -> " + keys.Text(2));
        }
        for (const Invariant& invariant : kInvariants) {
            Statement s(db_, invariant.sql);
            while ((rc = s.Step()) == SQLITE_ROW) {
                std::string row = invariant.what;
                row += ":";
                // At most four columns of detail per fault.
                for (int c = 0; c < s.Columns() && c < 4; ++c) {
                    row += " " + s.Text(c);
                }
                faults.push_back(row);
            }
            if (rc != SQLITE_DONE) faults.push_back(std::string(invariant.what) + ": " + Why(db_, rc));
        }
        // Every stored content reads back, and its time is the one it is found by.
        Statement records(db_, "SELECT id, device_time, content FROM records");
        while ((rc = records.Step()) == SQLITE_ROW) {
            Datum datum;
            if (!DecodeRecord(records.Bytes(2), datum)) {
                faults.push_back("record " + std::to_string(records.Int(0)) + " cannot be read");
            } else if (CivilSeconds(datum.deviceTime) != records.Int(1)) {
                faults.push_back("record " + std::to_string(records.Int(0)) + " is filed under another time");
            }
        }
        Statement settings(db_, "SELECT id, content FROM settings");
        while ((rc = settings.Step()) == SQLITE_ROW) {
            if (!DecodeSettings(settings.Bytes(1))) {
                faults.push_back("settings " + std::to_string(settings.Int(0)) + " cannot be read");
            }
        }
        Statement problems(db_, "SELECT id, content FROM problems");
        while ((rc = problems.Step()) == SQLITE_ROW) {
            if (!DecodeProblem(problems.Bytes(1))) {
                faults.push_back("problem " + std::to_string(problems.Int(0)) + " cannot be read");
            }
        }
    }
    Exec(db_, "COMMIT");
    return {};
}

// ---- opening ----

bool LooksLikeSqlite(const std::string& path) {
    char header[16] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t n = ::read(fd, header, sizeof header);
    ::close(fd);
    // The 16 bytes of the SQLite header, its terminating NUL included; a file shorter than that is
    // not a database.
    return n == 16 && std::memcmp(header, "SQLite format 3", 16) == 0;
}

// A one-row query's integer; the result code of the step.
int Query(sqlite3* db, const char* sql, int64_t& value) {
    Statement s(db, sql);
    // A statement that will not prepare reports the connection's last error code.
    if (!s.prepared()) return sqlite3_errcode(db);
    const int rc = s.Step();
    if (rc == SQLITE_ROW) value = s.Int(0);
    // A query that yields no row returns SQLITE_DONE, which callers treat as a failure.
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// "" when the open database is a store (or a fresh, empty file), else why not.
std::string NotAStore(sqlite3* db, const std::string& path) {
    // One read transaction for the three: another import making the store at this moment
    // must be seen either before its first transaction or after it, never half-way.
    int64_t application = 0, version = 0, tables = 0;
    int rc = Exec(db, "BEGIN");
    if (rc == SQLITE_OK) rc = Query(db, "PRAGMA application_id", application);
    if (rc == SQLITE_OK) rc = Query(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = Query(db, "SELECT COUNT(*) FROM sqlite_master", tables);
    Exec(db, "COMMIT");
    if (rc != SQLITE_OK) return "cannot read the store " + path + ": " + Why(db, rc);
    // The application id marks a store; a schema newer than this program's is refused and left
    // untouched.
    if (application == kApplicationId) {
        if (version > CurrentSchemaVersion()) {
            return "the store " + path + " was written by a newer vessilo (schema " +
                   std::to_string(version) + "; this program knows up to " +
                   std::to_string(CurrentSchemaVersion()) +
                   "); update vessilo to use it; the store was left as it is";
        }
        return "";
    }
    // A database with no id, no version and no tables is blank, and Migrate will fill it.
    if (application == 0 && version == 0 && tables == 0) return "";  // created, never filled
    return path + " is an SQLite database of another program, not a vessilo store; it was left "
                  "as it is; name another file";
}

// "file:" URI of a path, for the few opens that need a URI parameter.
std::string FileUri(const std::string& path, const char* parameters) {
    std::string uri = "file:";
    for (char c : path) {
        // Characters that end or escape a path in a URI are percent-encoded: a?b.db becomes
        // file:a%3Fb.db followed by the parameters.
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + parameters;
}

int Migrate(sqlite3* db) {
    Transaction transaction(db);
    // The transaction holds the write lock, so two openers migrate one after the other.
    if (!transaction.open()) return transaction.rc();
    // Read again inside the transaction: another import may have migrated meanwhile.
    const int64_t version = Scalar(db, "PRAGMA user_version", -1);
    // Step i turns schema version i into i + 1: from version 2 with five steps, steps 2, 3 and 4
    // run and the version becomes 5; -1 means the version could not be read.
    const auto& steps = SchemaSteps();
    if (version < 0) return SQLITE_ERROR;
    for (size_t step = static_cast<size_t>(version); step < steps.size(); ++step) {
        if (const int rc = Exec(db, steps[step]); rc != SQLITE_OK) return rc;
    }
    // Both marks are set in the same transaction as the steps, so the store is not marked at a
    // version its tables do not have.
    const std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(steps.size());
    if (const int rc = Exec(db, mark.c_str()); rc != SQLITE_OK) return rc;
    // A step that leaves a dangling reference fails the migration, and the destructor rolls every
    // step back.
    if (Scalar(db, "SELECT COUNT(*) FROM pragma_foreign_key_check", 1) != 0) return SQLITE_CONSTRAINT;
    return transaction.Commit();
}

// The journal mode takes an exclusive moment; another opener may hold it briefly.
int UseWal(sqlite3* db) {
    // Up to 601 tries 100 ms apart, about a minute, while another connection holds the lock; any
    // row counts as done.
    for (int attempt = 0;; ++attempt) {
        Statement s(db, "PRAGMA journal_mode = WAL");
        const int rc = s.Step();
        if (rc == SQLITE_ROW) return SQLITE_OK;
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || attempt >= 600) return rc;
        sqlite3_sleep(100);
    }
}

}  // namespace

std::string AddToStore(const std::string& path, const Document& document,
                       const ImportFacts& facts, ImportCounts& counts) {
    std::string error;
    // Creates the store when the file is absent.
    const auto store = OpenStore(path, OpenMode::Create, error);
    if (!store) return error;
    const Outcome outcome = store->Add(document, facts, counts);
    if (!outcome.ok()) return "could not add to the store " + path + ": " + outcome.error +
                              "; the store was left as it was";
    return "";
}

std::unique_ptr<Store> OpenStore(const std::string& path, OpenMode mode, std::string& error) {
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // A stat error other than absence is reported as it is.
    if (!exists && errno != ENOENT) {
        error = "cannot open the store " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        error = path + " is not a regular file, so it cannot be a store; it was left as it is";
        return nullptr;
    }
    // An empty file is accepted as a fresh store; a non-empty one must carry the SQLite header.
    if (exists && st.st_size > 0 && !LooksLikeSqlite(path)) {
        error = path + " is not a vessilo store (not an SQLite database); it was left as it is; "
                       "name another file";
        return nullptr;
    }
    if (!exists && mode != OpenMode::Create) {
        error = "there is no store at " + path + "; an import with --store makes one";
        return nullptr;
    }
    if (!exists) {
        // Health data: only its owner may read it (SQLite gives its -wal and -shm files the
        // same mode).
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            error = "cannot create the store " + path + ": " + std::strerror(errno);
            return nullptr;
        }
        if (fd >= 0) ::close(fd);
    }
    // Create mode always opens for writing; otherwise only when the file is writable. errno is
    // saved at once for the read-only media test below.
    const bool writable = mode == OpenMode::Create || ::access(path.c_str(), W_OK) == 0;
    const int cannotWrite = writable ? 0 : errno;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) |
                                 SQLITE_OPEN_NOMUTEX,  // one thread per connection
                             nullptr);
    // Closes the connection on every failure, including a handle sqlite3_open_v2 returned along
    // with an error.
    auto fail = [&](const std::string& why) -> std::unique_ptr<Store> {
        error = why;
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail("cannot open the store " + path + ": " + Why(db, rc));
    // Asked for read-write but given read-only, as SQLite does when it cannot write the file.
    if (writable && sqlite3_db_readonly(db, "main") == 1) {
        const int why = ::access(path.c_str(), W_OK) != 0 ? errno : EACCES;
        return fail("the store " + path + " cannot be written (" + std::strerror(why) +
                    "); nothing was added; check its permissions and the disk");
    }
    int64_t probe = 0;
    if (!writable && cannotWrite == EROFS && Query(db, "PRAGMA user_version", probe) != SQLITE_OK) {
        // A store on read-only media: its WAL index cannot be made beside it, and nobody can
        // change it, so it is read as it stands.
        sqlite3_close_v2(db);
        db = nullptr;
        rc = sqlite3_open_v2(FileUri(path, "immutable=1").c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return fail("cannot open the store " + path + ": " + Why(db, rc));
    }
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    // Extended codes from here on; Why masks them to their primary code.
    sqlite3_extended_result_codes(db, 1);
    if (const std::string why = NotAStore(db, path); !why.empty()) return fail(why);
    if (writable) {
        if ((rc = UseWal(db)) != SQLITE_OK) return fail("cannot open the store " + path + ": " + Why(db, rc));
        Exec(db, "PRAGMA synchronous = FULL");
        // Migration only when behind; Migrate reads the version again under the write lock.
        if (Scalar(db, "PRAGMA user_version", -1) < CurrentSchemaVersion() && (rc = Migrate(db)) != SQLITE_OK) {
            return fail("cannot bring the store " + path + " up to date: " + Why(db, rc) +
                        "; it was left as it was");
        }
    } else if (Scalar(db, "PRAGMA user_version", -1) < CurrentSchemaVersion()) {
        // A read-only opener cannot migrate, so an older layout is refused.
        return fail("the store " + path + " has an older layout and cannot be brought up to date "
                    "read-only; open it once where it can be written");
    }
    // Foreign keys are enforced on every later statement of this connection.
    Exec(db, "PRAGMA foreign_keys = ON");
    return std::make_unique<SqliteStore>(db);
}

}  // namespace vessilo::store

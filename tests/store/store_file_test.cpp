// The store's file: private when made, a file that is not a store or is of a newer schema
// refused and left as it was, and a store of every earlier schema brought up to date with
// its records.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "core/store/store_schema.h"
#include "tests/store/store_fixture.h"

namespace {

using namespace store_test;
using vessilo::store::OpenMode;
using vessilo::store::OpenStore;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Opens the file with sqlite3 directly, so tests can shape a file without the store's own checks.
// An ASSERT here returns only from this helper.
void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(StoreFile, ANewStoreIsReadableOnlyByItsOwner) {
    Scratch scratch;
    const std::string path = scratch.File("s.sqlite");
    Add(*Open(path), MeterImport({{1, 100}}));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// For each kind of wrong file, both open modes must refuse and name the reason, AddToStore must
// fail, and the file's bytes must be unchanged.
TEST(StoreFile, WhatIsNotAStoreIsRefusedAndLeftAsItWas) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* said;
    };
    const Case cases[] = {
        {"text", [](const std::string& p) { std::ofstream(p) << "my notes\n"; }, "not an SQLite database"},
        {"other database", [](const std::string& p) { Sql(p, "CREATE TABLE t(x); INSERT INTO t VALUES(1);"); },
         "another program"},
        {"newer store",
         [](const std::string& p) {
             { Add(*Open(p), MeterImport({{1, 100}})); }
             // A user_version one above the current schema stands for a store written by a newer
             // program.
             Sql(p, "PRAGMA user_version = " + std::to_string(vessilo::store::CurrentSchemaVersion() + 1));
         },
         "newer vessilo"},
        {"folder", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        const std::string path = scratch.File("s.sqlite");
        c.make(path);
        const std::string before = Bytes(path);
        for (OpenMode mode : {OpenMode::Create, OpenMode::Existing}) {
            std::string error;
            EXPECT_FALSE(OpenStore(path, mode, error));
            EXPECT_NE(error.find(c.said), std::string::npos) << error;
        }
        std::string error;
        vessilo::store::ImportCounts counts;
        // AddToStore returns an empty string on success, so any text here means a refusal.
        EXPECT_NE(vessilo::store::AddToStore(path, MeterImport({{2, 90}}), {}, counts), "");
        EXPECT_EQ(Bytes(path), before);
    }
}

TEST(StoreFile, AStoreOfEveryEarlierSchemaIsBroughtUpToDateWithItsRecords) {
    const auto& steps = vessilo::store::SchemaSteps();
    // Version v runs the first v schema steps and stamps v. Version 0 is an empty database with no
    // application id; with three steps, versions 0, 1 and 2 are tested.
    for (size_t version = 0; version < steps.size(); ++version) {
        SCOPED_TRACE("from schema " + std::to_string(version));
        Scratch scratch;
        const std::string path = scratch.File("s.sqlite");
        // A store as that version of the program left it, holding one import.
        std::string sql;
        for (size_t s = 0; s < version; ++s) sql += steps[s];
        if (version > 0) {
            sql += "PRAGMA application_id = " + std::to_string(vessilo::store::kApplicationId) + ";";
        }
        sql += "PRAGMA user_version = " + std::to_string(version) + ";";
        Sql(path, sql);
        const Document first = MeterImport({{1, 100}, {1, 100}, {5, 130}});
        if (version > 0) {
            std::string error;
            // Written by today's code at that version: the records' columns are unchanged since.
            Sql(path, "PRAGMA user_version = " + std::to_string(steps.size()));
            { Add(*Open(path), first); }
            Sql(path, "PRAGMA user_version = " + std::to_string(version));
        }
        auto store = Open(path);
        ASSERT_TRUE(store);
        vessilo::store::StoreInfo info;
        ASSERT_TRUE(store->Info(info).ok());
        EXPECT_EQ(info.schemaVersion, vessilo::store::CurrentSchemaVersion());
        // At version 0 nothing was written, so all three readings are new. Otherwise all are
        // already there, including the two equal readings at minute 1.
        EXPECT_EQ(Add(*store, first).added, version > 0 ? 0 : 3);
        // at(0) throws if the store returned no document.
        EXPECT_EQ(Json(All(*store).at(0)), Json(first));
        EXPECT_TRUE(Faults(*store).empty());
    }
}

}  // namespace

#pragma once
// The stored catalogue tables, one per language; only the catalogue lookup reads them.

#include <cstddef>

namespace vessilo {

struct CatalogueEntry {
    int key;
    const char* text;  // Windows-1252, escapes, placeholders and mnemonics as stored
};

struct CatalogueTable {
    const CatalogueEntry* entries;
    std::size_t count;
};

CatalogueTable EnglishTexts();
CatalogueTable GermanTexts();
CatalogueTable FrenchTexts();
CatalogueTable ItalianTexts();
CatalogueTable DutchTexts();

}  // namespace vessilo

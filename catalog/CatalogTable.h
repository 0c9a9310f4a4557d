// The component catalog as compiled into the launcher, the catalog's constants of a run: one
// entry per row with the fixed data of the component (codes, package version, name, setup path,
// target folder, kind, language variants) and the two variant tables. They are defined once, in
// catalog/CatalogTable.cpp, with the checks that hold the table together.
//
// What a distribution carries and selects is not here: see catalog/Distribution.h.
#pragma once

#include "catalog/Catalog.h"

// Which variant table a multi-language row points to.
enum class CatalogVariants : unsigned char { None, Scrivo, Vocora };

// One catalog row: the component's constants, the same for every medium and every run.
// The numbers and flags are small: the narrowest types that hold them keep the 65 rows small.
struct CatalogEntry {
    const char* pszProductCode;
    short nMajor;
    short nMinor;
    short nBuild;
    const char* pszName;
    const char* pszComponentCode;
    signed char nParentLevels;
    const char* pszSetupPath;
    signed char bUseOtherInstallDir;
    signed char nInstallDirComponent;
    signed char bMultiLanguageProduct;
    signed char bIsVoice;
    CatalogVariants variants;
    signed char nLanguage; // a voice's language; rows 1 and 2 start with none until the survey
};

// Every row in installation order: the current generation; then rows 44 to 54, the products of
// rows 1 to 11 as the previous generation installed them (the same codes, so the same installed
// products); then the former French edition.
struct CatalogRows {
    CatalogEntry rows[NUM_COMPONENTS];
    constexpr const CatalogEntry& operator[](int index) const { return rows[index]; }
    constexpr const CatalogEntry* begin() const { return rows; }
    constexpr const CatalogEntry* end() const { return rows + NUM_COMPONENTS; }
};

// The 65 rows (catalog/CatalogTable.cpp, where the checks that hold the table together are).
extern const CatalogRows kCatalog;

// Language variants of the main product and of the speech add-on, indexed by LanguageId. A
// distribution decides which of them it carries.
extern const LangStruct kScrivoVariants[NUM_LANGUAGES];
extern const LangStruct kVocoraVariants[NUM_LANGUAGES];

// The language variants of row `index`, indexed by LanguageId (its pLangStructs); null for a row
// that has none.
const LangStruct* VariantsOf(int index);
